#include "desktopscale.h"

#include <QFont>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace vorbix {

namespace {

constexpr double designDotsPerInch = 96.0;
constexpr double designPoints = 8.0;
constexpr double pointsPerInch = 72.0;
constexpr double step = 0.25;

} // namespace

double desktopLayoutScale(double logicalDotsPerInch, const QFont& defaultFont)
{
    const double dpi = logicalDotsPerInch > 0 ? logicalDotsPerInch : designDotsPerInch;
    // A font given in pixels has as many points as those pixels cover.
    double points = defaultFont.pointSizeF();
    if (points <= 0 && defaultFont.pixelSize() > 0) points = defaultFont.pixelSize() * pointsPerInch / dpi;
    if (!(points > 0)) points = designPoints;
    const double exact = (dpi / designDotsPerInch) * (points / designPoints);
    // A little slack, so that a product like 1.5 that lands just below its
    // step in floating point keeps that step.
    return std::max(1.0, std::floor(exact / step + 1e-9) * step);
}

double desktopLayoutScale()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return desktopLayoutScale(screen ? screen->logicalDotsPerInchY() : designDotsPerInch, QGuiApplication::font());
}

} // namespace vorbix
