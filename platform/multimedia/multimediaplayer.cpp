#include "platform/multimedia/multimediaplayer.h"

#include "platform/multimedia/multimedialog.h"
#include "platform/multimedia/sdlaudiomodule.h"
#include "platform/multimedia/wavereader.h"

#include <algorithm>
#include <exception>

namespace platform {

MultimediaPlayer::MultimediaPlayer(QObject* parent)
    : MultimediaPlayer(std::make_unique<SdlAudioModule>(), systemSteadyClock(), parent)
{
}

MultimediaPlayer::MultimediaPlayer(std::unique_ptr<AudioOutput> output, SteadyClock& clock, QObject* parent)
    : QObject(parent), output_(std::move(output)), clock_(&clock)
{
}

MultimediaPlayer::~MultimediaPlayer()
{
    close();
}

void MultimediaPlayer::setCommand(const QString& command)
{
    command_ = command;
    const QString name = command.trimmed();
    // A command is a property write in the program that sends it and must
    // never end that program: nothing escapes from here.
    try {
        if (name.compare(QLatin1String("Open"), Qt::CaseInsensitive) == 0) open();
        else if (name.compare(QLatin1String("Play"), Qt::CaseInsensitive) == 0) play();
        else if (name.compare(QLatin1String("Close"), Qt::CaseInsensitive) == 0) close();
        else qCDebug(lcMultimedia) << "command ignored:" << command;
    } catch (const std::exception& error) {
        qCWarning(lcMultimedia) << "command" << name << "failed:" << error.what();
        close();
    } catch (...) {
        qCWarning(lcMultimedia) << "command" << name << "failed";
        close();
    }
}

void MultimediaPlayer::open()
{
    close();
    if (!deviceType_.isEmpty() && deviceType_.compare(QLatin1String("WaveAudio"), Qt::CaseInsensitive) != 0) {
        qCDebug(lcMultimedia) << "device type" << deviceType_ << "is not wave audio, nothing opened";
        return;
    }
    if (fileName_.isEmpty()) return;
    // Without a device there is no use in reading the file.
    if (!output_ || !output_->isUsable()) return;

    // The program names its files the way the platform's player reads them,
    // with '\' between folder and file; two separators in a row read as one.
    QString path = fileName_;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    std::optional<PcmSound> sound = readWaveFile(path);
    if (!sound) return;
    if (!output_->open(sound->format)) return;

    length_ = sound->lengthMs();
    samples_ = std::move(sound->samples);
    isOpen_ = true;
    qCDebug(lcMultimedia) << "opened" << path << length_ << "ms";
}

void MultimediaPlayer::play()
{
    if (!isOpen_) return;
    playFailed_ = !output_->play(samples_);
    playStart_ = clock_->now();
}

void MultimediaPlayer::close()
{
    if (output_ && isOpen_) output_->stop();
    samples_.clear();
    length_ = 0;
    isOpen_ = false;
    playStart_.reset();
    playFailed_ = false;
}

qint32 MultimediaPlayer::position() const
{
    if (!isOpen_ || !playStart_) return 0;
    if (playFailed_) return length_;
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(clock_->now() - *playStart_);
    return static_cast<qint32>(std::clamp<qint64>(elapsed.count(), 0, length_));
}

qint32 MultimediaPlayer::length() const
{
    return length_;
}

} // namespace platform
