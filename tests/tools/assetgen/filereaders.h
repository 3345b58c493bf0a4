#pragma once

// Small strict readers for the generated files, independent of the
// generator's writers, so a test catches a writer that drifts from the
// formats.

#include <QByteArray>
#include <QRgb>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace assetgen_test {

QByteArray readAll(const QString& path);

// An uncompressed Windows bitmap of 4, 8 or 24 bits per pixel with a 40-byte
// info header. `pixels` holds palette indices for 4 and 8 bits, RGB values
// for 24, top row first.
struct Bmp {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::vector<QRgb> palette;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};
// Fails (nullopt, with the reason in `error`) on anything it does not expect:
// wrong magic, sizes that disagree, compression, short data.
std::optional<Bmp> parseBmp(const QByteArray& bytes, std::string* error = nullptr);

struct IcoEntry {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
};
std::optional<std::vector<IcoEntry>> parseIco(const QByteArray& bytes, std::string* error = nullptr);

// A RIFF/WAVE file with a PCM "fmt " chunk and a "data" chunk.
struct Wav {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<std::int16_t> samples;
    double seconds() const { return sampleRate ? static_cast<double>(samples.size()) / channels / sampleRate : 0; }
};
std::optional<Wav> parseWav(const QByteArray& bytes, std::string* error = nullptr);

} // namespace assetgen_test
