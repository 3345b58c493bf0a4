/*
 * Checks raster-operation codes against a reference built directly from each code's truth-table
 * byte. It first tests that the named codes mean their Boolean formulas, then that bitBlt and
 * combineRow give the reference result on both the Fast and the TruthTable evaluation, and last
 * which of pattern, source and destination each code reads. The reference leaves alpha out of the
 * table, so every check expects an opaque result whatever alpha the inputs carried.
 */
#include "platform/graphics/blit.h"
#include "platform/graphics/rasterop.h"

#include "pixelcheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

using namespace platform;
using graphicstest::pixelsMatch;

namespace {

// The reference: each of the 24 colour bits looked up on its own in the code's
// truth table, at bit number P*4 + S*2 + D.
QRgb truthTablePixel(RasterOp rop, QRgb p, QRgb s, QRgb d)
{
    // The truth table is the third byte of the code, and the low word plays no part. For
    // 0x00B8074A the byte is 0xB8 (10111000). With P=1, S=0, D=0 the index is 4, bit 4 is set, and
    // the output bit is 1, which is P, as S ? D : P says.
    const unsigned table = (rop >> 16) & 0xFF;
    // Alpha is set here and never computed, so every reference pixel is opaque.
    QRgb out = 0xFF000000u;
    for (int bit = 0; bit < 24; ++bit) {
        const unsigned index = ((p >> bit) & 1) * 4 + ((s >> bit) & 1) * 2 + ((d >> bit) & 1);
        if ((table >> index) & 1) out |= 1u << bit;
    }
    return out;
}

// The meaning works on whole 32-bit pixels and may set or clear alpha freely, because the
// comparison forces alpha to 0xFF.
struct RopCase {
    const char* name;
    RasterOp rop;
    std::function<QRgb(QRgb p, QRgb s, QRgb d)> meaning;
};

const std::vector<RopCase> codes = {
    {"SRCCOPY", SRCCOPY, [](QRgb, QRgb s, QRgb) { return s; }},
    {"SRCAND", SRCAND, [](QRgb, QRgb s, QRgb d) { return s & d; }},
    {"SRCINVERT", SRCINVERT, [](QRgb, QRgb s, QRgb d) { return s ^ d; }},
    {"DSna", DSna, [](QRgb, QRgb s, QRgb d) { return d & ~s; }},
    {"DPSao", DPSao, [](QRgb p, QRgb s, QRgb d) { return d | (p & s); }},
    {"BLACKNESS", BLACKNESS, [](QRgb, QRgb, QRgb) { return 0u; }},
    {"WHITENESS", WHITENESS, [](QRgb, QRgb, QRgb) { return 0xFFFFFFFFu; }},
    {"DSTINVERT", DSTINVERT, [](QRgb, QRgb, QRgb d) { return ~d; }},
    {"MERGEPAINT", MERGEPAINT, [](QRgb, QRgb s, QRgb d) { return ~s | d; }},
    {"PATINVERT", PATINVERT, [](QRgb p, QRgb, QRgb d) { return p ^ d; }},
    {"S ? D : P", 0x00B8074A, [](QRgb p, QRgb s, QRgb d) { return (s & d) | (~s & p); }},
};

// Source and destination rows that together with a black, a white and a
// 0xF0F0F0 pattern give every (P, S, D) bit combination: the first four pixels
// per whole pixel, the fifth within each byte (P 11110000, S 11001100,
// D 10101010). The source's last pixel carries a zero alpha byte, which no
// result may keep.
const std::vector<QRgb> sourceRow = {0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFCCCCCC, 0x00123456};
const std::vector<QRgb> destinationRow = {0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFFAAAAAA, 0xFFFEDCBA};
const std::vector<QRgb> patterns = {0xFF000000, 0xFFFFFFFF, 0xFFF0F0F0};

Bitmap rowBitmap(const std::vector<QRgb>& row)
{
    Bitmap bitmap(int(row.size()), 1);
    // Written directly, so the alpha byte stays as given.
    std::copy(row.begin(), row.end(), bitmap.scanLine(0));
    return bitmap;
}

} // namespace

TEST(RasterOp, NamedCodesMeanTheirFormulas)
{
    for (const RopCase& c : codes) {
        for (const QRgb p : patterns) {
            for (std::size_t i = 0; i < sourceRow.size(); ++i) {
                const QRgb s = sourceRow[i], d = destinationRow[i];
                // The OR is needed because formulas such as ~d or a constant 0xFFFFFFFF touch all
                // 32 bits, while the reference fills only the 24 colour bits.
                EXPECT_EQ(truthTablePixel(c.rop, p, s, d), c.meaning(p, s, d) | 0xFF000000u)
                    << c.name << " pixel " << i << " pattern " << std::hex << p;
            }
        }
    }
}

TEST(RasterOp, BitBlt_matchesTheTruthTable_onEveryInputCombination_onBothPaths)
{
    Bitmap sourceBitmap = rowBitmap(sourceRow);
    Surface source;
    source.selectBitmap(&sourceBitmap);
    for (const RopCase& c : codes) {
        for (const RopEvaluation evaluation : {RopEvaluation::Fast, RopEvaluation::TruthTable}) {
            for (const QRgb p : patterns) {
                SCOPED_TRACE(::testing::Message() << c.name << (evaluation == RopEvaluation::Fast ? " fast" : " table")
                                                  << " pattern " << std::hex << p);
                // A fresh destination is needed for each case, because each blit overwrites it and
                // every expectation is computed from the unchanged destinationRow.
                Bitmap target = rowBitmap(destinationRow);
                Surface work;
                work.selectBitmap(&target);
                work.selectBrush(Brush(p));
                // The whole row is blitted, with source pixel x landing on destination pixel x and
                // the selected brush colour serving as the pattern.
                ASSERT_TRUE(bitBlt(work, 0, 0, int(sourceRow.size()), 1, &source, 0, 0, c.rop, evaluation));
                EXPECT_TRUE(pixelsMatch(
                    target, [&](int x, int) { return truthTablePixel(c.rop, p, sourceRow[x], destinationRow[x]); }));
            }
        }
    }
}

TEST(RasterOp, FastPathsAgreeWithTruthTable_onRandomRows_forEveryTableByte)
{
    // A fixed seed gives the same rows, low words and patterns on every run, so a failure can be
    // repeated.
    std::mt19937 random(20240611);
    std::vector<QRgb> source(37), destination(37);
    // Alpha bytes are random too, so forcing an opaque result is exercised on every pixel.
    for (auto& v : source) v = random();
    for (auto& v : destination) v = random();
    for (unsigned table = 0; table < 256; ++table) {
        // The fast paths are chosen by the table byte alone, whatever the low word.
        const RasterOp rop = table << 16 | (random() & 0xFFFF);
        const QRgb pattern = random();
        std::vector<QRgb> fast = destination, general = destination;
        combineRow(rop, pattern, source.data(), fast.data(), int(fast.size()), RopEvaluation::Fast);
        combineRow(rop, pattern, source.data(), general.data(), int(general.size()), RopEvaluation::TruthTable);
        // ASSERT stops at the first code where the two paths differ, instead of reporting every
        // later code as well.
        ASSERT_EQ(fast, general) << "code 0x" << std::hex << rop;
        for (std::size_t i = 0; i < fast.size(); ++i)
            ASSERT_EQ(fast[i], truthTablePixel(rop, pattern, source[i], destination[i]))
                << "code 0x" << std::hex << rop << " pixel " << std::dec << i;
    }
}

TEST(RasterOp, KnowsWhichInputsACodeReads)
{
    struct Case {
        RasterOp rop;
        bool pattern, source, destination;
    };
    // Each case records whether the code's result depends on P, S and D. BLACKNESS depends on none
    // of them and DPSao on all three.
    for (const Case& c :
         {Case{SRCCOPY, false, true, false}, Case{PATINVERT, true, false, true}, Case{BLACKNESS, false, false, false},
          Case{DSTINVERT, false, false, true}, Case{DPSao, true, true, true}, Case{PATCOPY, true, false, false}}) {
        EXPECT_EQ(ropUsesPattern(c.rop), c.pattern) << std::hex << c.rop;
        EXPECT_EQ(ropUsesSource(c.rop), c.source) << std::hex << c.rop;
        EXPECT_EQ(ropUsesDestination(c.rop), c.destination) << std::hex << c.rop;
    }
}
