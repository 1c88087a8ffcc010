/*
 * Renders a fixed table of tone sequences into complete WAV files in memory. Each cue's tones are
 * joined into one run of 16-bit samples, which is then wrapped in a header sized from the sample
 * count. Both steps use the same sample rate, so pitch and length play back as the table gives
 * them.
 */
#include "sound_cues.h"

#include <QDataStream>
#include <QIODevice>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int kSampleRate = 22050;

enum class TWave { Sine, Square };

struct TTone
{
    double hz;         // 0: silence
    int ms;
    TWave wave = TWave::Sine;
};

struct TCue
{
    const char *name;
    std::vector<TTone> tones;
};

// Success rises, a scan is one bright blip, warnings sit in the middle, failures fall or buzz.
const std::vector<TCue> kCues = {
    {"1_work.wav", {{1046.5, 110}, {1318.5, 110}, {1568.0, 240}}},                  // commit: major chime
    {"2_dding.wav", {{1760.0, 70}, {2637.0, 150}}},                                  // scan: "dding"
    {"3_warn.wav", {{880.0, 150}, {0, 60}, {880.0, 150}}},                           // warning: two beeps
    {"4_pass1.wav", {{659.3, 100}, {987.8, 160}}},                                   // pass: up a fifth
    {"5_pass2.wav", {{987.8, 90}, {1318.5, 90}, {1975.5, 160}}},                     // pass: up two steps
    {"6_bad.wav", {{220.0, 380, TWave::Square}}},                                    // local check: buzz
    {"7_ng1.wav", {{587.3, 150}, {440.0, 150}, {293.7, 250}}},                       // failure: falling
    {"8_ng2.wav", {{330.0, 140, TWave::Square}, {0, 50}, {330.0, 140, TWave::Square}, {0, 50},
                   {330.0, 140, TWave::Square}}},                                    // mismatch: triple buzz
};

std::vector<qint16> Samples(const std::vector<TTone> &tones)
{
    std::vector<qint16> samples;
    for (const TTone &tone : tones) {
        // Multiplying first keeps the precision; the division then drops the fraction, so 110 ms
        // gives 2425 samples.
        const int count = kSampleRate * tone.ms / 1000;
        const int fade = kSampleRate * 6 / 1000; // soft edges, no clicks
        for (int i = 0; i < count; ++i) {
            double value = 0;
            if (tone.hz > 0) {
                const double phase = std::sin(2 * std::numbers::pi * tone.hz * i / kSampleRate);
                value = tone.wave == TWave::Sine ? phase : (phase >= 0 ? 0.6 : -0.6);
                // The gain climbs from 0 to 1 over the first 132 samples and falls likewise at the
                // end; at i = 66 it is 0.5. Tones under 264 samples never reach full level.
                value *= std::min({1.0, double(i) / fade, double(count - i) / fade});
            }
            // Half scale keeps the peak at 16384, within qint16.
            samples.push_back(qint16(std::lround(value * 0.5 * 32767)));
        }
    }
    return samples;
}

QByteArray Wav(const std::vector<qint16> &samples)
{
    const quint32 dataBytes = quint32(samples.size() * sizeof(qint16));
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    // QDataStream defaults to big-endian, while RIFF numbers are little-endian, so this must come
    // before the first number.
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // Counts what follows this field: 36 more header bytes plus the samples. 4850 samples make
    // 9700 data bytes and 9736 here.
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVE", 4);
    out.writeRawData("fmt ", 4);
    out << quint32(16) << quint16(1) << quint16(1)            // PCM, mono
        << quint32(kSampleRate) << quint32(kSampleRate * 2)   // byte rate
        << quint16(2) << quint16(16);                          // block align, bits
    out.writeRawData("data", 4);
    out << dataBytes;
    for (const qint16 sample : samples)
        out << sample;
    return wav;
}

} // namespace

QList<TCueFile> SynthesiseCues()
{
    QList<TCueFile> files;
    for (const TCue &cue : kCues)
        files << TCueFile{QString::fromLatin1(cue.name), Wav(Samples(cue.tones))};
    return files;
}
