/*
 * Sends Qt's log messages to an appended file, flushing after each line. The signal handler only
 * raises an atomic flag, and the next message reopens the file under the mutex before writing. The
 * escaping helpers are separate: callers apply them to values before logging.
 */
#include "server_log.h"

#include <QFile>
#include <QMutex>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>

namespace {

QMutex logMutex;
std::unique_ptr<QFile> logFile;
std::atomic<bool> reopenLog{false};

void OnHangUp(int) { reopenLog = true; }

void WriteLogLine(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  const QByteArray line = qFormatLogMessage(type, context, message).toUtf8() + '\n';
  const QMutexLocker lock(&logMutex);
  // Reading and clearing are one step, so a signal arriving during the reopening is kept for the
  // next line.
  if (reopenLog.exchange(false)) {
    logFile->close();
    logFile->open(QIODevice::WriteOnly | QIODevice::Append);
  }
  if (!logFile->isOpen() || logFile->write(line) != line.size())
    std::fputs(line.constData(), stderr);  // not lost while the file cannot be written
  logFile->flush();
}

}  // namespace

QString LogText(const QString& text) {
  QString escaped;
  escaped.reserve(text.size());
  for (const QChar c : text) {
    const char16_t code = c.unicode();
    if (code == u'\\')
      escaped += QStringLiteral("\\\\");
    else if (code < 0x20 || (code >= 0x7f && code < 0xa0) || code == 0x2028 || code == 0x2029)
      escaped += QStringLiteral("\\u%1").arg(int(code), 4, 16, QLatin1Char('0'));
    else
      escaped += c;
  }
  return escaped;
}

QString LogValue(const QString& value) {
  if (value.size() <= kLogValueChars) return LogText(value);
  // Cutting before escaping never splits an escape, but the result can exceed the limit.
  return LogText(value.left(kLogValueChars)) + QStringLiteral("... (%1 characters)").arg(value.size());
}

bool LogToFile(const QString& path) {
  auto file = std::make_unique<QFile>(path);
  if (!file->open(QIODevice::WriteOnly | QIODevice::Append)) return false;
  // Must precede installing the handler, which dereferences logFile unchecked.
  logFile = std::move(file);
  std::signal(SIGHUP, OnHangUp);
  qInstallMessageHandler(WriteLogLine);
  return true;
}
