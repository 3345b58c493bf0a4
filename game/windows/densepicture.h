#pragma once

#include <QImage>
#include <QPoint>
#include <QString>

#include <memory>

class QPainter;

namespace vorbix {

// One of the game's pictures together with the same picture drawn for denser
// screens, at 2 and 3 of its pixels to each of its pixels. The picture of
// scale 1 is the picture as the game's design gives it; the denser ones are
// read from their files the first time a screen asks for them. Copies share
// the decoded pictures.
class DensePicture {
public:
    DensePicture() = default;
    // A picture that has no denser art: drawn smoothly enlarged where a screen
    // is denser.
    DensePicture(QImage picture); // NOLINT(google-explicit-constructor): a picture is a DensePicture
    // A picture whose art of scale 2 and 3 lies in these files (resources).
    DensePicture(QImage picture, QString scale2, QString scale3);

    const QImage& image() const;
    QSize size() const { return image().size(); }
    bool isNull() const { return image().isNull(); }

    // The art for a screen of `density` device pixels to the picture's pixel:
    // the picture itself up to 1, else the art of the next scale up (2, then
    // 3), or the largest there is. Null where a file cannot be read; then
    // the art of the scale below is used.
    QImage art(double density) const;

    // Draws the picture with its top-left corner at `at` in the painter's
    // coordinates, `layoutScale` of them to each of its pixels, clipped as
    // the painter is. At one device pixel to its pixel the picture is drawn
    // unscaled, pixel for pixel; on a denser screen, from the art for that
    // density, reduced smoothly to the size it takes there.
    void draw(QPainter& painter, QPoint at, double layoutScale) const;
    // What draw() puts on a device of `ratio` device pixels to its pixel at
    // `layoutScale`: the picture itself at one device pixel to its pixel,
    // else the art brought to the picture's size there, with that ratio.
    QImage shown(double layoutScale, qreal ratio) const;

    // The same picture: the same picture of scale 1.
    friend bool operator==(const DensePicture& a, const DensePicture& b) { return a.image() == b.image(); }
    friend bool operator!=(const DensePicture& a, const DensePicture& b) { return !(a == b); }

private:
    struct Data;
    std::shared_ptr<Data> d_;
};

} // namespace vorbix
