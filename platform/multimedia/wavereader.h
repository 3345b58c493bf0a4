#pragma once

#include "platform/multimedia/pcmsound.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// Wave files are short cues: a larger file is refused rather than read whole
// into memory.
inline constexpr qint64 maxWaveFileBytes = qint64(32) << 20;

// Reads and decodes a RIFF/WAVE file (PCM of 8 to 32 bits, float, and the
// compressed forms SDL knows). Returns nothing for a path that is no regular
// file, a file that cannot be read, is too large, is no wave file or is
// damaged beyond use. A chunk that claims more bytes than the file holds is
// cut to what is there, so a bad length never over-reads and never makes the
// decoder allocate the claimed size. Never waits on a pipe or device file.
std::optional<PcmSound> readWaveFile(const QString& path);

// The same for a wave file's bytes already in memory; `name` only labels the
// log messages. Bytes beyond maxWaveFileBytes are refused.
std::optional<PcmSound> readWave(QByteArray bytes, const QString& name = {});

} // namespace platform
