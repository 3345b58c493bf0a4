#pragma once

#include "platform/multimedia/multimediaplayer.h"
#include "tests/platform/multimedia/fakeaudiooutput.h"
#include "tests/platform/multimedia/fakesteadyclock.h"
#include "tests/platform/multimedia/wavefixtures.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <ostream>

// Readable QStrings (and lists of them) in the failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace testing_support {

// A player on a fake device and a fake clock, with a folder for wave files.
class PlayerTestRig : public ::testing::Test {
protected:
    PlayerTestRig()
    {
        auto output = std::make_unique<FakeAudioOutput>(clock);
        device = output.get();
        player = std::make_unique<platform::MultimediaPlayer>(std::move(output), clock);
    }

    // Writes a wave file of `shape` (or the given bytes) into the folder.
    QString writeWave(const QString& name, const WaveShape& shape = {}) { return write(name, waveFile(shape)); }
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(writeFile(path, bytes)) << path.toStdString();
        return path;
    }

    // What the game does for a cue: Close, FileName, Open, Play.
    void playCue(const QString& path)
    {
        player->setCommand(QStringLiteral("Close"));
        player->setFileName(path);
        player->setCommand(QStringLiteral("Open"));
        player->setCommand(QStringLiteral("Play"));
    }

    QTemporaryDir folder;
    FakeSteadyClock clock;
    FakeAudioOutput* device = nullptr;
    std::unique_ptr<platform::MultimediaPlayer> player;
};

} // namespace testing_support
