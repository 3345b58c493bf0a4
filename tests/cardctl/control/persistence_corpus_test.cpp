// Stored data that is cut short, damaged or made up: loading it never
// crashes, never reads outside what it was given, and leaves a card that can
// be painted and saved. Built with AddressSanitizer (see CMakeLists.txt), so
// an over-read or a use after free in the load, the paint or the save fails
// the run.

#include "tests/cardctl/support/cardtestkit.h"

#include "cardctl/control/cardsctrl.h"
#include "cardctl/server/qvcardsids.h"

#include "platform/automation/picture.h"

#include <random>

using namespace cardtest;
using namespace platform;
using namespace qvcards;

// Qt and the platform keep a few objects for the life of the process; only
// memory errors are of interest here.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

namespace {

// Loads `bytes` into a new card, then paints and saves it.
void loadPaintSave(const QByteArray& bytes)
{
    const ComPtr<IUnknown> card = makeComObject<CQvCardsCtrl>().query<IUnknown>();
    const auto persist = card.query<IPersistStreamInit>();
    persist->Load(createMemoryStream(bytes).get());
    const QImage image = drawControl(card.get(), QRect(0, 0, 71, 95));
    ASSERT_FALSE(image.isNull());
    const ComPtr<IStream> out = createMemoryStream();
    EXPECT_EQ(persist->Save(out.get(), true), S_OK);
}

QByteArray validStream()
{
    const ComPtr<IUnknown> card = makeComObject<CQvCardsCtrl>().query<IUnknown>();
    card.query<IPersistStreamInit>()->InitNew();
    const auto dispatch = card.query<IDispatch>();
    // Small pictures, so that every one of the stream's lengths can be tried.
    QImage icon(4, 4, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    QImage back(6, 5, QImage::Format_RGB32);
    back.fill(Qt::blue);
    putProperty(dispatch.get(), DISPID_Value, Variant::fromI2(0));
    putProperty(dispatch.get(), DISPID_CardBack, Variant::fromI2(13));
    putProperty(dispatch.get(), DISPID_CustomBack, Variant::fromUnknown(createBitmapPicture(back).get()));
    putProperty(dispatch.get(), DISPID_MouseIcon, Variant::fromUnknown(createIconPicture(icon).get()));
    const ComPtr<IStream> out = createMemoryStream();
    card.query<IPersistStreamInit>()->Save(out.get(), true);
    return streamBytes(out.get());
}

} // namespace

TEST(CardPersistenceCorpus, EveryTruncationOfAValidStream_loadsPaintsAndSaves)
{
    const QByteArray valid = validStream();
    ASSERT_GT(valid.size(), 100);
    for (qsizetype length = 0; length <= valid.size(); ++length) {
        SCOPED_TRACE(length);
        loadPaintSave(valid.left(length));
    }
}

TEST(CardPersistenceCorpus, DamagedAndRandomStreams_loadPaintsAndSaves)
{
    const QByteArray valid = validStream();
    std::mt19937 random(20240611); // seeded: the same corpus every run
    std::uniform_int_distribution<int> byte(0, 255);

    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        // A few bytes of a valid stream changed: mostly lengths, flags and
        // values that no longer fit together.
        QByteArray damaged = valid;
        const int changes = 1 + round % 8;
        for (int i = 0; i < changes; ++i)
            damaged[std::uniform_int_distribution<qsizetype>(0, valid.size() - 1)(random)] = char(byte(random));
        loadPaintSave(damaged);

        // Noise of any length, and noise behind a valid header.
        QByteArray noise(std::uniform_int_distribution<int>(0, 400)(random), '\0');
        for (char& c : noise) c = char(byte(random));
        loadPaintSave(noise);
        loadPaintSave(valid.left(30) + noise);
    }
}

TEST(CardPersistenceCorpus, PictureLengthsBeyondTheData_areRefusedBeforeAnythingIsRead)
{
    const QByteArray valid = validStream();
    const qsizetype lengthAt = valid.indexOf(QByteArray("lt\0\0", 4)) + 4;
    ASSERT_GT(lengthAt, 4);
    for (const std::uint32_t length : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x04000001u, std::uint32_t(valid.size())}) {
        SCOPED_TRACE(length);
        QByteArray damaged = valid;
        for (int i = 0; i < 4; ++i) damaged[lengthAt + i] = char((length >> (8 * i)) & 0xFF);
        loadPaintSave(damaged);
    }
}
