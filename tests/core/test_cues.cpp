#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

#include "core/cues.h"
#include "core/settings.h"
#include "support/cue_recorder.h"

namespace {
// A mono 16-bit PCM WAV of a quiet 440 Hz tone, written byte for byte: 44-byte header, then
// the samples.
QByteArray ToneWav(int milliseconds) {
  constexpr quint32 kRate = 8000;
  const quint32 samples = kRate * milliseconds / 1000;
  const quint32 dataBytes = samples * 2;
  QByteArray wav;
  QDataStream out(&wav, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  out.writeRawData("RIFF", 4);
  out << quint32(36 + dataBytes);
  out.writeRawData("WAVEfmt ", 8);
  out << quint32(16) << quint16(1) << quint16(1) << kRate << quint32(kRate * 2) << quint16(2) << quint16(16);
  out.writeRawData("data", 4);
  out << dataBytes;
  for (quint32 i = 0; i < samples; ++i) out << qint16((i / 9) % 2 ? 800 : -800);
  return wav;
}

void WriteCue(const QString& name, int milliseconds = 200) {
  QDir().mkpath(SoundFolder());
  QFile file(QDir(SoundFolder()).filePath(name));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(ToneWav(milliseconds));
}

void EmptySoundFolder() { QDir(SoundFolder()).removeRecursively(); }
}  // namespace

class TestCues : public QObject {
  Q_OBJECT
 private slots:
  // The first player of the process starts the audio back end, which takes a while; do that
  // here so that the cases below see the time of the sound alone.
  void initTestCase() {
    EmptySoundFolder();
    WriteCue(Cue::Warn, 50);
    TMediaCuePlayer().Play(Cue::Warn);
  }
  void init() { EmptySoundFolder(); }
  void cleanupTestCase() { EmptySoundFolder(); }

  void missingFileIsSkippedAtOnce() {
    QElapsedTimer clock;
    clock.start();
    TMediaCuePlayer().Play(Cue::Ng1);
    QVERIFY2(clock.elapsed() < 1000, "a missing cue held the screen");
  }

  // The cue holds its caller until the sound has ended, the UI keeps running meanwhile, and it
  // comes back with the sound, not at the safety bound, also where there is no audio device (the
  // back end then renders to nowhere in real time).
  void playingLastsTheSoundAndKeepsTheEventLoopRunning() {
    WriteCue(Cue::Dding, 400);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(50);
    QElapsedTimer clock;
    clock.start();
    TMediaCuePlayer().Play(Cue::Dding);
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(elapsed >= 300, qPrintable(QStringLiteral("returned after %1 ms, before the sound ended").arg(elapsed)));
    QVERIFY2(elapsed < 4000, qPrintable(QStringLiteral("held the screen for %1 ms").arg(elapsed)));
    QVERIFY2(ticks >= 2, "events were not handled while the cue played");
  }

  void brokenFileDoesNotHoldTheScreen() {
    QDir().mkpath(SoundFolder());
    QFile file(QDir(SoundFolder()).filePath(Cue::Bad));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("this is not a sound");
    file.close();
    QElapsedTimer clock;
    clock.start();
    TMediaCuePlayer().Play(Cue::Bad);
    QVERIFY2(clock.elapsed() < 3000, "a broken cue file held the screen");
  }

  void oneMissingFileMakesTheSetIncompleteButOthersStillPlay() {
    for (const QString& name : kCueFiles) WriteCue(name, 100);
    QVERIFY(SoundFilesPresent());
    QVERIFY(QFile::remove(QDir(SoundFolder()).filePath(Cue::Pass2)));
    QVERIFY(!SoundFilesPresent());

    bool timerFired = false;
    QTimer::singleShot(0, this, [&] { timerFired = true; });
    TMediaCuePlayer().Play(Cue::Work);
    QVERIFY2(timerFired, "the remaining cue did not play");
  }

  void playCueGoesThroughTheInstalledPlayer() {
    {
      TRecordCues cues;
      PlayCue(Cue::Dding);
      PlayCue(Cue::Ng1);
      QCOMPARE(cues.Played(), (QStringList{Cue::Dding, Cue::Ng1}));
    }
    QVERIFY(dynamic_cast<TMediaCuePlayer*>(&CuePlayer()));
  }
};

QTEST_MAIN(TestCues)
#include "test_cues.moc"
