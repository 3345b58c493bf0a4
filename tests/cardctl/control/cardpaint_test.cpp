// The card control's paint, pixel for pixel against the card sheet and mask
// files: the card size, stretching, Autosize, the custom back, the corner
// colour, dense screens and the metafile form.

#include "tests/cardctl/support/cardreference.h"

#include "cardctl/control/cardsctrl.h"
#include "cardctl/server/qvcardsids.h"

#include "platform/automation/picture.h"
#include "platform/control/olecontrol.h"
#include "platform/graphics/layoutscale.h"
#include "platform/graphics/metafile/metafilerecorder.h"
#include "platform/graphics/syscolors.h"

#include <algorithm>

using namespace cardtest;
using namespace platform;
using namespace qvcards;
using cardmodel::CardCell;

namespace {

ComPtr<IUnknown> newCard()
{
    return makeComObject<CQvCardsCtrl>().query<IUnknown>();
}

// A layout scale for the length of a test.
struct LayoutScaleScope {
    explicit LayoutScaleScope(double scale) { setLayoutScale(scale); }
    ~LayoutScaleScope() { setLayoutScale(1.0); }
};

constexpr QRgb buttonFace = 0xFFC0C0C0u; // the classic value of the ambient colour the site offers
constexpr QRgb ground = 0xFF00FF00u;     // where nothing was drawn
const QSize cardSize(71, 95);
const CardCell plainBlueBack{963, 397};

class CardPaint : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetSystemColors();
        ASSERT_TRUE(reference.loaded()) << "the card sheet and mask files are missing";
    }
    void TearDown() override { resetSystemColors(); }

    static void setCard(HostedCard& host, std::int16_t suit, std::int16_t value, std::int16_t back)
    {
        ASSERT_EQ(host.put(DISPID_Suit, Variant::fromI2(suit)), S_OK);
        ASSERT_EQ(host.put(DISPID_Value, Variant::fromI2(value)), S_OK);
        ASSERT_EQ(host.put(DISPID_CardBack, Variant::fromI2(back)), S_OK);
    }

    CardReference reference;
};

} // namespace

TEST_F(CardPaint, CardSize_reproducesTheSheetCell_withTheCornerColourAtTheTwelveMaskPositions)
{
    const struct {
        std::int16_t suit, value, back;
        CardCell cell;
    } cases[] = {
        {0, 1, 0, {1, 1}},      // Ace of clubs
        {2, 10, 0, {667, 199}}, // Ten of hearts
        {3, 13, 0, {889, 298}}, // King of spades
        {3, 0, 5, {371, 397}},  // the roses back; the suit plays no part
        {0, 0, 13, {963, 397}}, // the custom slot without a picture: the plain blue back
        {1, 7, 13, {445, 100}}, // a face ignores the back
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "suit " << c.suit << ", value " << c.value << ", back " << c.back);
        HostedCard host(newCard);
        setCard(host, c.suit, c.value, c.back);
        const QImage image = drawControl(host.card.get(), QRect(QPoint(0, 0), cardSize));
        EXPECT_TRUE(pixelsMatch(image, QRect(QPoint(0, 0), cardSize), reference.card(cardSize, c.cell, buttonFace)));
        for (const QPoint& corner : maskCorners)
            EXPECT_EQ(image.pixel(corner), buttonFace) << corner.x() << "," << corner.y();
        EXPECT_TRUE(host.site->posRectRequests.empty()) << "a card-sized control was asked to resize";
    }
}

TEST_F(CardPaint, Autosize_resizesOnlyBeyondTheTolerance_andDrawsTheCardSizeInTheSamePass)
{
    ASSERT_EQ(screenDotsPerInch().width(), 96.0) << "the extents below are for 96 pixels per inch";
    const struct {
        QSize control;
        bool autosize;
        bool resized;
        QSize drawn;
    } cases[] = {
        {{74, 98}, true, false, {74, 98}},      // both 3 off: stretched, not resized
        {{68, 92}, true, false, {68, 92}},      // 3 off the other way
        {{75, 95}, true, true, cardSize},       // 4 wider
        {{71, 91}, true, true, cardSize},       // 4 lower
        {{142, 190}, false, false, {142, 190}}, // Autosize off: double size, corners doubled
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.control.width() << " x " << c.control.height());
        HostedCard host(newCard);
        setCard(host, 1, 12, 0); // Queen of diamonds
        ASSERT_EQ(host.put(DISPID_Autosize, Variant::fromBool(c.autosize)), S_OK);
        const QRect bounds(QPoint(5, 7), c.control);
        const QImage image = drawControl(host.card.get(), bounds, QSize(160, 210), ground);

        if (c.resized) {
            ASSERT_EQ(host.site->posRectRequests.size(), 1u);
            EXPECT_EQ(host.site->posRectRequests.front().size(), cardSize);
            QSize extent;
            host.object()->GetExtent(&extent);
            EXPECT_EQ(extent, QSize(1879, 2514));
        } else {
            EXPECT_TRUE(host.site->posRectRequests.empty());
        }
        if (c.drawn.width() >= 71 && c.drawn.height() >= 95) {
            EXPECT_TRUE(
                pixelsMatch(image, QRect(bounds.topLeft(), c.drawn), reference.card(c.drawn, {815, 100}, buttonFace)));
        }
        // Nothing beyond what this paint draws.
        EXPECT_EQ(image.pixel(bounds.left() + c.drawn.width(), bounds.top()), ground);
        EXPECT_EQ(image.pixel(bounds.left(), bounds.top() + c.drawn.height()), ground);
        EXPECT_EQ(image.pixel(bounds.left() - 1, bounds.top()), ground);
    }
}

TEST_F(CardPaint, BitmapCustomBack_isStretchedOverTheWholeCard_withCornersInTheCornerColour)
{
    // 100 x 50, every pixel different: across, the card shrinks it and the
    // dropped pixels are ANDed into the kept ones; down, it repeats them.
    QImage picture(100, 50, QImage::Format_RGB32);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) picture.setPixel(x, y, qRgb(x * 2, y * 5, (x * 7 + y * 3) & 0xFF));
    HostedCard host(newCard);
    setCard(host, 0, 0, 13);
    ASSERT_EQ(host.put(DISPID_CustomBack, Variant::fromUnknown(createBitmapPicture(picture).get())), S_OK);

    const QImage image = drawControl(host.card.get(), QRect(QPoint(0, 0), cardSize));
    const auto expected = [&](int x, int y) -> QRgb {
        if (reference.maskWhite(x, y)) return buttonFace;
        QRgb value = 0xFFFFFFFFu;
        for (int sx = x * 100 / 71; sx < std::max(x * 100 / 71 + 1, (x + 1) * 100 / 71); ++sx)
            value &= picture.pixel(sx, y * 50 / 95);
        return value;
    };
    EXPECT_TRUE(pixelsMatch(image, QRect(QPoint(0, 0), cardSize), expected));
}

TEST_F(CardPaint, CustomSlotWithoutABitmap_showsThePlainBlueBack)
{
    const auto drawing = recordMetafile(QSize(20, 20), [](QPainter& p) { p.fillRect(0, 0, 20, 20, Qt::red); });
    ASSERT_TRUE(drawing);
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::red);

    // No picture and an empty one can be set; an icon or a metafile only
    // arrive through stored data, which loading takes as it is.
    const struct {
        const char* what;
        ComPtr<IPicture> picture;
        bool throughStoredData;
    } cases[] = {
        {"no picture", nullptr, false},
        {"an empty picture", createEmptyPicture(), false},
        {"an icon", createIconPicture(icon), true},
        {"a metafile", createMetafilePicture(*drawing), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HostedCard host(newCard);
        setCard(host, 0, 0, 13);
        if (c.throughStoredData) {
            // The stored form of this card, its custom back swapped for the picture.
            HostedCard source(newCard);
            setCard(source, 0, 0, 13);
            ASSERT_EQ(source.put(DISPID_CustomBack, Variant()), S_OK); // no picture: the one byte 0xFF
            const ComPtr<IStream> saved = createMemoryStream();
            ASSERT_EQ(source.persist()->Save(saved.get(), true), S_OK);
            QByteArray bytes = streamBytes(saved.get());
            ASSERT_EQ(bytes.right(2), QByteArray("\xFF\xFF", 2));
            bytes.chop(2);
            bytes.append('\0').append(guidBytes(CLSID_StdPicture));
            const ComPtr<IStream> pictureStream = createMemoryStream();
            ASSERT_EQ(c.picture.query<IPersistStream>()->Save(pictureStream.get(), false), S_OK);
            bytes.append(streamBytes(pictureStream.get())).append('\xFF');
            ASSERT_EQ(host.persist()->Load(createMemoryStream(bytes).get()), S_OK);
            Variant held = host.get(DISPID_CustomBack);
            ASSERT_TRUE(held.unknown());
            std::int16_t type = 0;
            ComPtr<IUnknown>(held.unknown()).query<IPicture>()->get_Type(&type);
            ASSERT_NE(type, PICTYPE_BITMAP);
        } else {
            ASSERT_EQ(host.put(DISPID_CustomBack, Variant::fromUnknown(c.picture.get())), S_OK);
        }
        const QImage image = drawControl(host.card.get(), QRect(QPoint(0, 0), cardSize));
        EXPECT_TRUE(
            pixelsMatch(image, QRect(QPoint(0, 0), cardSize), reference.card(cardSize, plainBlueBack, buttonFace)));
    }
}

TEST_F(CardPaint, CornerColour_isTheAmbientColourTranslated_notBackColor)
{
    setSystemColor(COLOR_BTNFACE, 0xFF123456u);
    const struct {
        const char* what;
        std::optional<OLE_COLOR> ambient;
        QRgb corner;
    } cases[] = {
        {"a system-colour reference, at its current value", 0x8000000Fu, 0xFF123456u},
        {"a plain colour (0x00BBGGRR)", 0x00336699u, 0xFF996633u},
        {"no ambient colour: the window colour", std::nullopt, systemColor(COLOR_WINDOW)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HostedCard host(newCard);
        host.site->ambientBackColor = c.ambient;
        ASSERT_EQ(host.put(DISPID_BACKCOLOR, Variant::fromI4(0x000000FF)), S_OK); // red; plays no part
        const QImage image = drawControl(host.card.get(), QRect(QPoint(0, 0), cardSize));
        EXPECT_TRUE(pixelsMatch(image, QRect(QPoint(0, 0), cardSize), reference.card(cardSize, {1, 397}, c.corner)));
    }
}

// On a screen of two or three device pixels to the pixel the card is drawn
// from the art made for that density, pixel for pixel, with the same raster
// rules as at its own: the mask's white corners take the corner colour, the
// sheet shows everywhere else, a bitmap custom back is stretched over the
// whole card under the mask.
TEST_F(CardPaint, DenseScreen_drawsTheArtOfItsDensityPixelForPixel_underTheRasterRules)
{
    const Bitmap customBack = readBitmapFile(QStringLiteral(CUSTOM_BACK_FILE));
    ASSERT_FALSE(customBack.isNull());
    const struct {
        const char* what;
        std::int16_t suit, value, back;
        CardCell cell;
        bool custom;
    } cases[] = {
        {"Ace of hearts", 2, 1, 0, {1, 199}, false},
        {"King of spades", 3, 13, 0, {889, 298}, false},
        {"the roses back", 0, 0, 5, {371, 397}, false},
        {"the custom slot without a picture", 0, 0, 13, plainBlueBack, false},
        {"the custom back picture", 0, 0, 13, {}, true},
    };
    for (int scale : {2, 3}) {
        const DenseCardReference dense(scale);
        ASSERT_TRUE(dense.loaded()) << "the card sheet and mask of scale " << scale << " are missing";
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << " at " << scale << " device pixels to the pixel");
            HostedCard host(newCard);
            setCard(host, c.suit, c.value, c.back);
            if (c.custom) {
                ASSERT_EQ(
                    host.put(DISPID_CustomBack, Variant::fromUnknown(createBitmapPicture(customBack.image()).get())),
                    S_OK);
            }
            const QImage image = drawControl(host.card.get(), QRect(QPoint(0, 0), cardSize), cardSize, ground, scale);
            ASSERT_EQ(image.size(), dense.size());
            EXPECT_TRUE(pixelsMatch(image, image.rect(),
                                    c.custom ? dense.picture(customBack, buttonFace) : dense.card(c.cell, buttonFace)));
            EXPECT_TRUE(host.site->posRectRequests.empty());
        }
    }
}

// What a pixel-doubled card cannot have: detail finer than a card pixel.
// Twice as dense, many 2 x 2 blocks of the King hold more than one colour
// (the rounded strokes of the index and the signs, the portrait's diagonals);
// the card of scale 1 doubled has none. The same at three times.
TEST_F(CardPaint, TwiceAsDense_isNoCardOfScaleOneEnlarged_itsBlocksHoldFinerDetail)
{
    HostedCard host(newCard);
    setCard(host, 3, 13, 0); // King of spades
    const QImage single = drawControl(host.card.get(), QRect(QPoint(0, 0), cardSize), cardSize, ground, 1.0);
    for (int scale : {2, 3}) {
        SCOPED_TRACE(scale);
        const QImage dense = drawControl(host.card.get(), QRect(QPoint(0, 0), cardSize), cardSize, ground, scale);
        ASSERT_EQ(dense.size(), cardSize * scale);
        int mixedBlocks = 0;
        int differing = 0;
        for (int by = 0; by < cardSize.height(); ++by)
            for (int bx = 0; bx < cardSize.width(); ++bx) {
                const QRgb first = dense.pixel(bx * scale, by * scale);
                bool mixed = false;
                for (int y = 0; y < scale; ++y)
                    for (int x = 0; x < scale; ++x) {
                        const QRgb p = dense.pixel(bx * scale + x, by * scale + y);
                        mixed = mixed || p != first;
                        differing += p != single.pixel(bx, by);
                    }
                mixedBlocks += mixed;
            }
        const int blocks = cardSize.width() * cardSize.height();
        EXPECT_GT(mixedBlocks, blocks / 20) << mixedBlocks << " of " << blocks << " blocks hold finer detail";
        EXPECT_GT(differing, blocks * scale * scale / 100) << differing << " pixels differ from the card enlarged";
    }
}

// At 1.5 device pixels to the pixel (a common laptop setting) the card is the
// art of scale 2 reduced smoothly: every stroke one card pixel wide carries
// the same ink, 1.5 device pixels' worth, however it falls on the device's
// pixels. Measured on the black outline, one card pixel wide on every side,
// in rows and columns where the card's ground is white inside it: a card of
// scale 1 enlarged without smoothing gives one side two pixels and the other
// one.
TEST_F(CardPaint, OneAndAHalfAsDense_strokesAreSmooth_noStrokeAlternatesBetweenOneAndTwoPixels)
{
    HostedCard host(newCard);
    setCard(host, 3, 13, 0); // King of spades
    const qreal ratio = 1.5;
    const QImage image = drawControl(host.card.get(), QRect(QPoint(0, 0), cardSize), cardSize, ground, ratio);
    ASSERT_EQ(image.size(), QSize(107, 143));
    const auto ink = [&](int x, int y) { return (255 - qGray(image.pixel(x, y))) / 255.0; };
    // The ink of the outline across it: the three device pixels from the
    // card's edge inwards cover the card pixel of the outline and half of the
    // white one inside it.
    const auto across = [&](bool vertical, int along, bool far) {
        double sum = 0;
        for (int i = 0; i < 3; ++i) {
            const int at = far ? (vertical ? image.width() : image.height()) - 1 - i : i;
            sum += vertical ? ink(at, along) : ink(along, at);
        }
        return sum;
    };
    double least = 10, most = 0;
    const auto check = [&](const char* side, double sum, int along) {
        least = std::min(least, sum);
        most = std::max(most, sum);
        EXPECT_NEAR(sum, 1.5, 0.3) << side << " outline at " << along;
    };
    for (int y = 38; y < 105; ++y) check("left", across(true, y, false), y); // card rows 25 to 70
    for (int y = 8; y < 105; ++y) check("right", across(true, y, true), y);  // card rows 5 to 70
    for (int x = 23; x < 83; ++x) check("top", across(false, x, false), x);  // card columns 15 to 55
    for (int x = 23; x < 83; ++x) check("bottom", across(false, x, true), x);
    EXPECT_LT(most - least, 0.35) << "the outline is between " << least << " and " << most << " pixels wide";
}

// A host that lays its windows out larger (a desktop with larger text) lays
// out the card's 71 x 95 pixels at its scale too: a control of that size keeps
// it under Autosize and shows the card drawn for that density; one of the
// size of scale 1 is asked to grow to it.
TEST_F(CardPaint, LaidOutLarger_theCardSizeGrowsWithTheScale_andIsDrawnForIt)
{
    const struct {
        double layout;
        QSize control;
        bool resized;
    } cases[] = {
        {2.0, {142, 190}, false},
        {2.0, {71, 95}, true},
        {1.5, {107, 143}, false},
        {1.5, {106, 142}, false}, // edges rounded elsewhere: within the tolerance
    };
    const DenseCardReference dense(2);
    ASSERT_TRUE(dense.loaded());
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.layout << ", " << c.control.width() << " x "
                                        << c.control.height());
        const LayoutScaleScope scope(c.layout);
        HostedCard host(newCard);
        setCard(host, 0, 7, 0); // Seven of clubs
        const QImage image = drawControl(host.card.get(), QRect(QPoint(0, 0), c.control), c.control, ground, 1.0);
        if (c.resized) {
            ASSERT_EQ(host.site->posRectRequests.size(), 1u);
            EXPECT_EQ(host.site->posRectRequests.front().size(), QSize(142, 190));
            continue;
        }
        EXPECT_TRUE(host.site->posRectRequests.empty());
        if (c.layout == 2.0) {
            EXPECT_TRUE(pixelsMatch(image, image.rect(), dense.card({445, 1}, buttonFace)));
        }
        // Reduced from the art of scale 2: its corners still the corner colour.
        EXPECT_EQ(image.pixel(0, 0), buttonFace);
        EXPECT_EQ(image.pixel(c.control.width() - 1, c.control.height() - 1), buttonFace);
        EXPECT_EQ(qGray(image.pixel(c.control.width() / 2, 0)), 0) << "the outline at the top";
    }
}

TEST_F(CardPaint, Metafile_holdsTheSameCardAsTheScreen_andSavedAndLoadedDrawsTheSame)
{
    HostedCard host(newCard);
    setCard(host, 3, 11, 0); // Jack of spades
    MetafileRecorder recorder(cardSize);
    {
        QPainter p(&recorder);
        const auto view = host.card.query<IViewObject>();
        ASSERT_EQ(view->Draw(DVASPECT_CONTENT, p, QRect(QPoint(0, 0), cardSize), true), S_OK);
    }
    ASSERT_TRUE(recorder.metafile());
    const auto picture = createMetafilePicture(*recorder.metafile());
    ASSERT_TRUE(picture);
    const auto replayed = [&](IPicture* p) {
        QImage image(cardSize, QImage::Format_RGB32);
        image.fill(ground);
        QPainter painter(&image);
        p->Render(painter, image.rect());
        return image;
    };
    EXPECT_TRUE(pixelsMatch(replayed(picture.get()), QRect(QPoint(0, 0), cardSize),
                            reference.card(cardSize, {741, 298}, buttonFace)));

    // Saved and loaded again, as a host keeps it in its own stored data.
    const ComPtr<IStream> stream = createMemoryStream();
    ASSERT_EQ(picture.query<IPersistStream>()->Save(stream.get(), true), S_OK);
    const ComPtr<IPicture> back = createEmptyPicture();
    ASSERT_EQ(back.query<IPersistStream>()->Load(createMemoryStream(streamBytes(stream.get())).get()), S_OK);
    std::int16_t type = PICTYPE_NONE;
    back->get_Type(&type);
    EXPECT_EQ(type, PICTYPE_METAFILE);
    EXPECT_EQ(replayed(back.get()), replayed(picture.get()));
}

TEST_F(CardPaint, StoredValuesOutOfRange_drawInsideTheSheet)
{
    // Value 200, Suit -5, CardBack 77, written straight into stored data.
    HostedCard source(newCard);
    const ComPtr<IStream> saved = createMemoryStream();
    ASSERT_EQ(source.persist()->Save(saved.get(), true), S_OK);
    QByteArray bytes = streamBytes(saved.get());
    const int cardBackAt = 4 + 8 + 4 + 4 + 1 + 1;
    const auto put16 = [&](int at, std::int16_t v) {
        bytes[at] = char(v & 0xFF);
        bytes[at + 1] = char((v >> 8) & 0xFF);
    };
    put16(cardBackAt, 77);
    put16(cardBackAt + 2, 200);
    put16(cardBackAt + 4, -5);

    HostedCard host(newCard, false);
    ASSERT_EQ(host.persist()->Load(createMemoryStream(bytes).get()), S_OK);
    EXPECT_EQ(host.get(DISPID_Value).i2(), 200);
    const QImage image = drawControl(host.card.get(), QRect(QPoint(0, 0), cardSize));
    // The Joker of the top row, which no valid value selects.
    EXPECT_TRUE(pixelsMatch(image, QRect(QPoint(0, 0), cardSize), reference.card(cardSize, {963, 1}, buttonFace)));
}
