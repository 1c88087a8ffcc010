#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "core/cues.h"
#include "core/settings.h"
#include "shell/cue_speaker.h"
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

QUrl BuiltIn(const QString& name) { return QUrl(QStringLiteral("qrc:/resources/cues/") + name); }
QUrl InFolder(const QString& name) { return QUrl::fromLocalFile(QDir(SoundFolder()).filePath(name)); }

// The device's own player, which finds each cue's sound and its volume, with a speaker that
// records what it is given instead of sounding it.
class TSpeaker : public TMediaCuePlayer {
 public:
  QList<TCueSound> heard;

 protected:
  void Sound(const TCueSound& sound) override { heard << sound; }
};

// Makes a TSpeaker the program's cue player for as long as it lives.
class TListen {
 public:
  TListen() {
    auto speaker = std::make_unique<TSpeaker>();
    FSpeaker = speaker.get();
    SetCuePlayer(std::move(speaker));
  }
  ~TListen() { SetCuePlayer(std::make_unique<TMediaCuePlayer>()); }
  const QList<TCueSound>& Heard() const { return FSpeaker->heard; }

 private:
  TSpeaker* FSpeaker;  // owned by the cue player slot
};

// What a screen playing every cue once would make the speaker get, each at the volume gain.
QList<TCueSound> EveryCue(const std::function<QUrl(const QString&)>& source, float volume) {
  QList<TCueSound> sounds;
  for (const QString& name : kCueFiles) sounds << TCueSound{source(name), volume};
  return sounds;
}

// Puts in seconds how long a WAV file's samples last; answers what is wrong where the bytes are
// no plain PCM WAV (an empty file, a pointer file in place of the sound, text).
QString WavFault(const QByteArray& wav, double* seconds) {
  if (wav.size() < 44 || !wav.startsWith("RIFF") || wav.mid(8, 8) != "WAVEfmt ") return QStringLiteral("no WAV header");
  QDataStream in(wav.mid(20, 24));
  in.setByteOrder(QDataStream::LittleEndian);
  quint16 format = 0, channels = 0, blockAlign = 0, bits = 0;
  quint32 rate = 0, byteRate = 0, dataBytes = 0;
  char data[4];
  in >> format >> channels >> rate >> byteRate >> blockAlign >> bits;
  in.readRawData(data, 4);
  in >> dataBytes;
  if (format != 1 || QByteArray(data, 4) != "data") return QStringLiteral("not plain PCM");
  if (qsizetype(44 + dataBytes) != wav.size())
    return QStringLiteral("data size %1 in a file of %2").arg(dataBytes).arg(wav.size());
  *seconds = double(dataBytes) / byteRate;
  return {};
}
}  // namespace

Q_DECLARE_METATYPE(TCueVolume)

// How a failed comparison names a sound.
static char* toString(const TCueSound& sound) {
  return QTest::toString(QStringLiteral("%1 at %2").arg(sound.source.toString()).arg(sound.volume));
}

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
  void init() {
    EmptySoundFolder();
    SetCueVolume(TCueVolume::Full);
  }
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

  // A fresh device has no sound folder: every cue sounds the program's own copy, each a short
  // plain WAV, and the set counts as complete.
  void freshDeviceHearsTheProgramsOwnCues() {
    TListen listen;
    for (const QString& name : kCueFiles) PlayCue(name);
    QCOMPARE(listen.Heard(), EveryCue(BuiltIn, 1.0F));
    QVERIFY(SoundFilesPresent());
    for (const QString& name : kCueFiles) {
      QFile file(QLatin1Char(':') + BuiltIn(name).path());
      QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
      double seconds = 0;
      const QString fault = WavFault(file.readAll(), &seconds);
      QVERIFY2(fault.isEmpty(), qPrintable(name + QStringLiteral(": ") + fault));
      QVERIFY2(seconds >= 0.1 && seconds <= 1.0, qPrintable(QStringLiteral("%1 lasts %2 s").arg(name).arg(seconds)));
    }
  }

  // The audio back end plays the program's own copy through to its end, as it does a file.
  void builtInCuePlaysForItsLength() {
    QElapsedTimer clock;
    clock.start();
    TMediaCuePlayer().Play(Cue::Work);  // 460 ms
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(elapsed >= 350, qPrintable(QStringLiteral("returned after %1 ms, before the sound ended").arg(elapsed)));
    QVERIFY2(elapsed < 4000, qPrintable(QStringLiteral("held the screen for %1 ms").arg(elapsed)));
  }

  // The plant's files win, each cue on its own: one the download missed sounds the program's
  // copy while the others sound theirs.
  void filesInTheSoundFolderWin() {
    for (const QString& name : kCueFiles)
      if (name != Cue::Pass2) WriteCue(name, 100);
    TListen listen;
    for (const QString& name : kCueFiles) PlayCue(name);
    QList<TCueSound> expected = EveryCue(InFolder, 1.0F);
    expected[kCueFiles.indexOf(Cue::Pass2)].source = BuiltIn(Cue::Pass2);
    QCOMPARE(listen.Heard(), expected);
    QVERIFY(SoundFilesPresent());
  }

  // The volume chosen reaches the speaker with every cue, from the folder or built in; off
  // sounds nothing at all.
  void volumeAppliesToEveryCue_data() {
    QTest::addColumn<TCueVolume>("volume");
    QTest::addColumn<float>("gain");  // negative: nothing sounds
    QTest::newRow("off") << TCueVolume::Off << -1.0F;
    QTest::newRow("low") << TCueVolume::Low << 0.2F;
    QTest::newRow("medium") << TCueVolume::Medium << 0.5F;
    QTest::newRow("full") << TCueVolume::Full << 1.0F;
  }
  void volumeAppliesToEveryCue() {
    QFETCH(TCueVolume, volume);
    QFETCH(float, gain);
    WriteCue(Cue::Dding);
    SetCueVolume(volume);
    TListen listen;
    for (const QString& name : kCueFiles) PlayCue(name);
    QList<TCueSound> expected;
    if (gain >= 0) {
      expected = EveryCue(BuiltIn, gain);
      expected[kCueFiles.indexOf(Cue::Dding)].source = InFolder(Cue::Dding);
    }
    QCOMPARE(listen.Heard(), expected);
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
