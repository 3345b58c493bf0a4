#include "platform/multimedia/sdlaudiomodule.h"

#include "platform/multimedia/multimedialog.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace platform {

namespace {

QString libraryBesideThisOne()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&libraryBesideThisOne), &info) == 0 || !info.dli_fname) return {};
    const QString self = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QDir(self).filePath(QStringLiteral("libplatform_sdlaudio.so"));
}

bool convertible(const PcmFormat& format)
{
    return format.channels >= 1 && format.channels <= 8 && format.sampleRate >= 1 && format.sampleRate <= 384000;
}

// The sdlaudio library's entry point: a new SDL audio output, owned by the
// caller.
constexpr char createSymbol[] = "platform_sdlaudio_create";
using Create = AudioOutput* (*)();

} // namespace

QFunctionPointer resolveInSdlAudioLibrary(const char* symbol)
{
    static QLibrary library(libraryBesideThisOne());
    if (library.fileName().isEmpty()) return nullptr;
    return library.resolve(symbol);
}

SdlAudioModule::SdlAudioModule() : SdlAudioModule(libraryBesideThisOne()) {}

SdlAudioModule::SdlAudioModule(const QString& libraryPath) : libraryPath_(libraryPath) {}

SdlAudioModule::~SdlAudioModule()
{
    // The device goes before its code; the library itself stays loaded, as
    // SDL may keep threads and handlers of the process's audio system.
    device_.reset();
}

bool SdlAudioModule::isUsable()
{
    return !failed_;
}

bool SdlAudioModule::open(const PcmFormat& format)
{
    stop();
    formatOpen_ = false;
    if (failed_ || !convertible(format)) return false;
    if (device_ && !device_->open(format)) return false; // started: SDL decides

    format_ = format;
    formatOpen_ = true;
    return true;
}

bool SdlAudioModule::start()
{
    if (device_) return true;
    if (failed_) return false;
    failed_ = true;
    if (libraryPath_.isEmpty() || !QFileInfo(libraryPath_).isAbsolute()) {
        qCInfo(lcMultimedia) << "no audio library, sounds stay silent";
        return false;
    }
    library_.setFileName(libraryPath_);
    const auto create = reinterpret_cast<Create>(library_.resolve(createSymbol));
    if (!create) {
        qCInfo(lcMultimedia) << "audio library not loaded, sounds stay silent:" << library_.errorString();
        return false;
    }
    std::unique_ptr<AudioOutput> device(create());
    if (!device || !device->isUsable()) return false;
    device_ = std::move(device);
    failed_ = false;
    return true;
}

bool SdlAudioModule::play(const QByteArray& samples)
{
    stop();
    if (!formatOpen_) return false;
    const bool starting = !device_;
    if (!start()) return false;
    // A device started just now has not seen the open format yet.
    if (starting && !device_->open(format_)) return false;
    return device_->play(samples);
}

void SdlAudioModule::stop()
{
    if (device_) device_->stop();
}

bool SdlAudioModule::isPlaying() const
{
    return device_ && device_->isPlaying();
}

} // namespace platform
