#pragma once
// The eight sound cues of the handheld, synthesised here so that the download server needs no
// recorded media.

#include <QByteArray>
#include <QList>
#include <QString>

struct TCueFile
{
    QString name;      // "1_work.wav" ... "8_ng2.wav"
    QByteArray wav;    // 16-bit mono PCM WAV
};

QList<TCueFile> SynthesiseCues();
