// The platform of the benchmarks that show screens: headless unless another is chosen.
#pragma once

#include <QString>
#include <QtGlobal>

// Call before the application is made. The headless platform says that it cannot pass size hints
// for every screen shown; the figures stay readable without it.
inline void UseHeadlessPlatform() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static const QtMessageHandler standardOutput =
      qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (!message.contains(QLatin1String("propagateSizeHints"))) standardOutput(type, context, message);
      });
}
