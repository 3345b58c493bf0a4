#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace assetgen {

inline constexpr int soundSampleRate = 22050;

struct Sound {
    QString fileName;
    std::vector<std::int16_t> samples; // mono, soundSampleRate per second
};

// The table's seven cues, synthesised: START.WAV (chips on the table),
// DEAL.WAV (a card snapping onto the cloth), PULL.WAV (a card slid down),
// NOTIFY.WAV (a soft blip), WIN.WAV (a rising arpeggio), LOSE.WAV (a
// falling, fading figure) and MSG.WAV (a soft chime). All are levelled to one
// loudness, the loss a little below the rest, with peaks below -3 dBFS; each
// fades in and out so it starts and ends on silence.
std::vector<Sound> synthesiseSounds();

// A 16-bit PCM mono RIFF/WAVE file image.
QByteArray encodeWav(const std::vector<std::int16_t>& samples, int sampleRate);

} // namespace assetgen
