#pragma once

#include <QRect>

namespace platform {

// The scale at which this process lays out what its windows give in twips
// (1/1440 inch, 15 to a pixel at 96 pixels per inch) and what a control gives
// in pixels: one pixel of a layout is `layoutScale()` pixels of the window
// system. It is 1 until the host sets it, once, before it builds a window; a
// host that follows the desktop's text size sets it larger, so that its
// windows grow as a unit, controls and pictures with them. Held for the whole
// process, as a desktop's text size is, and read on the user-interface
// thread only.
double layoutScale();
// Values below 1 or not finite count as 1.
void setLayoutScale(double scale);

// A length in twips, in the window system's pixels at the layout scale,
// rounded to the nearest pixel.
int pixelsFromTwips(int twips);
// A rectangle in twips, in pixels at the layout scale. Its edges are rounded,
// not its width and height, so that rectangles that meet at one scale meet
// at every scale, and a size stays within a pixel of its exact value.
QRect pixelsFromTwips(const QRect& twips);
// A rectangle given in pixels of the layout (15 twips each), at the layout
// scale, with its edges rounded as above.
QRect scaledRect(const QRect& layoutPixels);
// A length in pixels of the layout, at the layout scale, rounded.
int scaledPixels(int layoutPixels);

// A font size a layout gives in points, at the layout scale on a screen of
// `logicalDotsPerInch`: points already grow with the screen's dots per inch
// (they are 1/72 inch of it), so only the rest of the scale is applied.
double scaledPoints(double designPoints, double logicalDotsPerInch);

} // namespace platform
