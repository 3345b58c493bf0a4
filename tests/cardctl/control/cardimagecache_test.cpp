// The card sheet decoded cell by cell: each cell's picture is exactly that
// part of the sheet, decoded once, and only the cells asked for are decoded.

#include "tests/cardctl/support/cardreference.h"

#include "cardctl/control/cardimagecache.h"

#include "platform/graphics/bmpcodec.h"

using namespace cardtest;
using namespace platform;

namespace {

cardimages::CardSheet sheetFromFile()
{
    QByteArray bytes = readFile(QStringLiteral(CARD_SHEET_FILE));
    QSize size;
    EXPECT_EQ(inspectBmp(bytes, size), BmpError::None);
    return cardimages::CardSheet(std::move(bytes), size);
}

TEST(CardSheet, DecodesEachCellOnFirstUse_exactlyAsTheSheetHasIt)
{
    const CardReference reference;
    ASSERT_TRUE(reference.loaded());
    cardimages::CardSheet sheet = sheetFromFile();
    ASSERT_EQ(sheet.size(), reference.sheet.size());
    EXPECT_EQ(sheet.decodedCells(), 0u);

    // Ace of clubs, king of spades, a back, the Joker.
    const cardmodel::CardCell cells[] = {cardmodel::cardCell(0, 1, 0), cardmodel::cardCell(3, 13, 0),
                                         cardmodel::cardCell(0, 0, 5), cardmodel::cardCell(0, 99, 0)};
    std::size_t decoded = 0;
    for (const cardmodel::CardCell cell : cells) {
        SCOPED_TRACE(testing::Message() << cell.left << "," << cell.top);
        const Bitmap* picture = sheet.picture(cell);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(sheet.decodedCells(), ++decoded);
        EXPECT_EQ(sheet.picture(cell), picture); // the same pixels again, nothing decoded
        EXPECT_EQ(sheet.decodedCells(), decoded);
        ASSERT_EQ(picture->size(), QSize(cardmodel::cardWidth, cardmodel::cardHeight));
        EXPECT_TRUE(pixelsMatch(picture->image(), picture->rect(),
                                [&](int x, int y) { return reference.sheet.pixel(cell.left + x, cell.top + y); }));
    }
}

TEST(CardSheet, CellOffTheSheetOrUndecodable_givesNoPicture)
{
    cardimages::CardSheet sheet = sheetFromFile();
    EXPECT_EQ(sheet.picture({static_cast<std::int16_t>(sheet.size().width() - 70), 0}), nullptr);
    EXPECT_EQ(sheet.picture({0, static_cast<std::int16_t>(sheet.size().height() - 94)}), nullptr);
    EXPECT_EQ(sheet.picture({-1, 0}), nullptr);

    // A colour table cut to one entry: the cell's other colours index past it.
    QByteArray bytes = readFile(QStringLiteral(CARD_SHEET_FILE));
    const int coloursUsed = 14 + 32;
    bytes[coloursUsed] = 1;
    QSize size;
    ASSERT_EQ(inspectBmp(bytes, size), BmpError::None);
    cardimages::CardSheet damaged(std::move(bytes), size);
    EXPECT_EQ(damaged.picture(cardmodel::cardCell(0, 1, 0)), nullptr);
    EXPECT_EQ(damaged.decodedCells(), 0u);
}

} // namespace
