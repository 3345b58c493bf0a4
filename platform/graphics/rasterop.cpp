/*
 * Combines rows of RGB32 pixels under a ternary raster operation: combineRow does nothing for a
 * non-positive count or a null source the code needs, then runs either the per-pixel truth-table
 * loop or a dedicated loop picked by the table byte, with any other code falling back to the truth
 * table.
 */
#include "platform/graphics/rasterop.h"

namespace platform {

namespace {

void combineGeneral(RasterOp rop, QRgb pattern, const QRgb* source, QRgb* destination, int count)
{
    // A null source reaches here only for codes that ignore S, so the 0 given in its place never
    // changes a result.
    for (int i = 0; i < count; ++i) destination[i] = applyRop(rop, pattern, source ? source[i] : 0, destination[i]);
}

} // namespace

void combineRow(RasterOp rop, QRgb pattern, const QRgb* source, QRgb* destination, int count, RopEvaluation evaluation)
{
    if (count <= 0) return;
    // Leaves the destination untouched rather than reading through a null source.
    if (ropUsesSource(rop) && !source) return;
    if (evaluation == RopEvaluation::TruthTable) {
        combineGeneral(rop, pattern, source, destination, count);
        return;
    }
    // Only the table byte decides the result, so the fast paths match on it and
    // accept any encoding hint in the low word.
    switch (ropTable(rop)) {
    case ropTable(SRCCOPY):
        // Each fast loop ORs in opaqueAlpha so its result matches applyRop's, which forces the
        // alpha byte to 0xFF.
        for (int i = 0; i < count; ++i) destination[i] = source[i] | opaqueAlpha;
        break;
    case ropTable(SRCAND):
        for (int i = 0; i < count; ++i) destination[i] = (destination[i] & source[i]) | opaqueAlpha;
        break;
    case ropTable(SRCINVERT):
        for (int i = 0; i < count; ++i) destination[i] = (destination[i] ^ source[i]) | opaqueAlpha;
        break;
    case ropTable(DSna):
        for (int i = 0; i < count; ++i) destination[i] = (destination[i] & ~source[i]) | opaqueAlpha;
        break;
    case ropTable(DPSao):
        for (int i = 0; i < count; ++i) destination[i] = (destination[i] | (pattern & source[i])) | opaqueAlpha;
        break;
    default: combineGeneral(rop, pattern, source, destination, count); break;
    }
}

} // namespace platform
