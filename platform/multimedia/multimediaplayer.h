#pragma once

#include "platform/multimedia/audiooutput.h"
#include "platform/multimedia/steadyclock.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace platform {

// Our stand-in for the platform's multimedia control, for wave audio: a hidden
// object with the properties a program sets and the commands it sends, which
// plays one sound at a time through an audio output.
//
// Commands (the `Command` property, case does not matter, others are ignored):
// - "Open" reads and decodes the wave file `FileName` (a '\' in it is read as
//   a path separator) and makes the device ready for it; nothing plays yet.
//   It first cuts off and forgets a sound opened before.
// - "Play" starts the open sound from its beginning, cutting itself off if it
//   still plays, and returns at once.
// - "Close" cuts off the sound and forgets it.
//
// The two status values `Position` and `Length`, in milliseconds, become
// equal when the sound has played to its end; with nothing open (no Open yet,
// a missing, unreadable or undecodable file, an output known to have no
// device, after Close) both are 0, and a Play the device refuses counts as
// played to the end, so a program that waits for them to meet never waits in
// vain. (The SDL output starts its device at the first Play, so a machine
// without audio shows as a refused Play, not at Open.)
// The position is measured on a steady clock from the moment of Play and is
// capped at the length; it never depends on the device's progress, so a
// stalled device cannot hold a waiting program beyond the sound's length.
//
// No command throws, waits for the sound, shows anything or reports an error:
// a sound that cannot be played plays nothing. Diagnostics go to the logging
// category "platform.multimedia", below its default threshold.
//
// `Notify`, `Wait` and `Shareable` are kept as set and change nothing here: on
// the platform's control they ask for a completion event, for the next command
// to finish before it returns, and for a device shared with other programs;
// every command of ours finishes before it returns and posts no event, and the
// device is our own.
class MultimediaPlayer : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Notify READ notify WRITE setNotify)
    Q_PROPERTY(bool Wait READ wait WRITE setWait)
    Q_PROPERTY(bool Shareable READ shareable WRITE setShareable)
    Q_PROPERTY(QString DeviceType READ deviceType WRITE setDeviceType)
    Q_PROPERTY(QString FileName READ fileName WRITE setFileName)
    Q_PROPERTY(QString Command READ command WRITE setCommand)
    Q_PROPERTY(qint32 Position READ position)
    Q_PROPERTY(qint32 Length READ length)

public:
    // Plays through SDL2 audio (SdlAudioModule), on the system's steady clock.
    explicit MultimediaPlayer(QObject* parent = nullptr);
    // Plays through `output` (owned) on `clock` (not owned, must outlive the
    // player).
    MultimediaPlayer(std::unique_ptr<AudioOutput> output, SteadyClock& clock, QObject* parent = nullptr);
    ~MultimediaPlayer() override;

    bool notify() const { return notify_; }
    void setNotify(bool on) { notify_ = on; }
    bool wait() const { return wait_; }
    void setWait(bool on) { wait_ = on; }
    bool shareable() const { return shareable_; }
    void setShareable(bool on) { shareable_ = on; }

    // "WaveAudio" (any case), or empty to let the file decide, which for us is
    // wave audio too; with any other device type Open opens nothing.
    QString deviceType() const { return deviceType_; }
    void setDeviceType(const QString& type) { deviceType_ = type; }
    QString fileName() const { return fileName_; }
    void setFileName(const QString& path) { fileName_ = path; }

    // The command last sent, as it was written.
    QString command() const { return command_; }
    void setCommand(const QString& command);

    qint32 position() const;
    qint32 length() const;

    // The clock the position is measured on; a wait for the end of a sound
    // sleeps on the same clock.
    SteadyClock& clock() const { return *clock_; }

private:
    void open();
    void play();
    void close();

    std::unique_ptr<AudioOutput> output_;
    SteadyClock* clock_;

    bool notify_ = false;
    bool wait_ = false;
    bool shareable_ = false;
    QString deviceType_;
    QString fileName_;
    QString command_;

    // The open sound; empty samples and a length of 0 while nothing is open.
    QByteArray samples_;
    qint32 length_ = 0;
    bool isOpen_ = false;
    std::optional<SteadyClock::time_point> playStart_;
    bool playFailed_ = false; // a refused Play counts as played to the end
};

} // namespace platform
