#pragma once

#include "platform/multimedia/audiooutput.h"

#include <QLibrary>
#include <QString>

#include <memory>

namespace platform {

// The SDL2 audio output, loaded from its own library (libplatform_sdlaudio)
// the first time a sound is played, so that a program pays for SDL and the
// audio system only once it makes a sound, not on its way to its first frame.
//
// Until then it takes every format SDL converts from (any of the four sample
// types, 1 to 8 channels, 1 Hz to 384 kHz) and calls itself usable; the first
// play() loads the library, starts the device and hands the sound over. When
// the library cannot be loaded or the device cannot be started, that play()
// fails, and from then on the output says it is not usable and plays nothing.
class SdlAudioModule final : public AudioOutput {
public:
    // The library beside this one, where it is built and installed.
    SdlAudioModule();
    // The library at `libraryPath`, which must be absolute; any other path is
    // treated as missing.
    explicit SdlAudioModule(const QString& libraryPath);
    ~SdlAudioModule() override;

    SdlAudioModule(const SdlAudioModule&) = delete;
    SdlAudioModule& operator=(const SdlAudioModule&) = delete;

    bool isUsable() override;
    bool open(const PcmFormat& format) override;
    bool play(const QByteArray& samples) override;
    void stop() override;
    bool isPlaying() const override;

    // Whether the library is loaded and its device started.
    bool isStarted() const { return device_ != nullptr; }

private:
    bool start();

    QString libraryPath_;
    QLibrary library_;
    std::unique_ptr<AudioOutput> device_;
    bool failed_ = false;
    PcmFormat format_;
    bool formatOpen_ = false;
};

// A function of the sdlaudio library beside this one, which is loaded on the
// first call; null when the library or the function is not there.
QFunctionPointer resolveInSdlAudioLibrary(const char* symbol);

} // namespace platform
