#pragma once

#include "platform/graphics/metafile/metafile.h"

#include <QPaintDevice>

#include <functional>
#include <memory>
#include <optional>

class QPainter;

namespace platform {

class MetafileEngine;

// A paint device that records what a QPainter draws on it as a metafile, the
// way Qt's SVG generator records into SVG. It has the frame's size in pixels,
// at 96 dots per inch.
//
// What the records cover (solid pens and brushes, rectangles, lines,
// polylines, polygons, ellipses, images, text runs, under translations and
// scales, within a rectangular clip) is recorded as it is; anything else
// (paths and arcs, points, gradients and patterns, dashed pens, rotations,
// clips of other shapes, a font that the records cannot name) is drawn on
// the spot into an image of the part of the frame it covers, recorded as an
// image record. Opacity is folded into the colours; composition modes other
// than source-over are drawn as source-over.
//
// Every record passes MetafileChecker as it is made. A drawing that would
// outgrow a metafile's budgets gives no metafile at all.
class MetafileRecorder : public QPaintDevice {
public:
    explicit MetafileRecorder(QSize frame);
    ~MetafileRecorder() override;

    QPaintEngine* paintEngine() const override;

    // The drawing so far; nothing once it outgrew the budgets, or for a frame
    // no bitmap may have.
    std::optional<Metafile> metafile() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize frame_;
    std::unique_ptr<MetafileEngine> engine_;
};

// What `draw` paints on a frame of `frame` pixels, as a metafile.
std::optional<Metafile> recordMetafile(QSize frame, const std::function<void(QPainter&)>& draw);

} // namespace platform
