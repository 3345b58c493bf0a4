#include "platform/graphics/blit.h"
#include "platform/graphics/maskedblit.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace platform;

namespace {

// One card face composed the way a paint does it: fill with the corner colour,
// AND the stretched mask in, XOR the stretched picture over it; 71 by 95
// source pixels onto a 74 by 98 control.
void composeCard(benchmark::State& state, RopEvaluation evaluation)
{
    std::mt19937 random(1);
    Bitmap mask(72, 97), sheet(71, 95), work(74, 98);
    for (int y = 0; y < 95; ++y)
        for (int x = 0; x < 71; ++x) {
            mask.setPixel(x, y, (x + y < 2) ? 0xFFFFFFFF : 0xFF000000);
            sheet.setPixel(x, y, random());
        }
    Surface source, target;
    target.selectBitmap(&work);
    for (auto _ : state) {
        fillRect(target, work.rect(), Brush(0xFFC0C0C0));
        source.selectBitmap(&mask);
        stretchBlt(target, 0, 0, 74, 98, &source, 0, 0, 71, 95, SRCAND, evaluation);
        source.selectBitmap(&sheet);
        stretchBlt(target, 0, 0, 74, 98, &source, 0, 0, 71, 95, SRCINVERT, evaluation);
        benchmark::DoNotOptimize(work.constScanLine(0));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 74 * 98);
}

// The same card in one mask-keyed pass, the way the card control paints.
void composeCardInOnePass(benchmark::State& state)
{
    std::mt19937 random(1);
    Bitmap mask(72, 97), sheet(71, 95);
    for (int y = 0; y < 95; ++y)
        for (int x = 0; x < 71; ++x) {
            mask.setPixel(x, y, (x + y < 2) ? 0xFFFFFFFF : 0xFF000000);
            sheet.setPixel(x, y, random());
        }
    const QRect card(0, 0, 71, 95);
    const MaskPixels maskPixels(mask, card);
    for (auto _ : state) {
        Bitmap work = Bitmap::forOverwrite(74, 98);
        composeMaskAndInvert(work, 0xFFC0C0C0, mask, card, sheet, card, &maskPixels);
        benchmark::DoNotOptimize(work.constScanLine(0));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 74 * 98);
}

} // namespace

BENCHMARK(composeCardInOnePass);
BENCHMARK_CAPTURE(composeCard, fast, RopEvaluation::Fast);
BENCHMARK_CAPTURE(composeCard, truth_table, RopEvaluation::TruthTable);
