#include "tablepictures.h"

#include "noise.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

constexpr double viewCentreX = 310;
constexpr double viewCentreY = 226;

QRgb rgb(double r, double g, double b)
{
    auto c = [](double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); };
    return qRgb(c(r), c(g), c(b));
}

// Soft light over the visible part of the table: 1 in the middle, a little
// darker towards the edges.
double lamp(double x, double y, double strength)
{
    const double dx = (x - viewCentreX) / 420.0;
    const double dy = (y - viewCentreY) / 340.0;
    return 1.0 - strength * std::min(1.0, dx * dx + dy * dy);
}

double mix(double a, double b, double t)
{
    return a + (b - a) * t;
}

double smoothstep(double e0, double e1, double x)
{
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

} // namespace

QImage drawTableCloth(int scale)
{
    const int n = scale;
    QImage img(tableWidth * n, tableHeight * n, QImage::Format_RGB32);
    const Noise mottle(101);
    const Noise fibre(102);
    const Noise grain(103);
    for (int py = 0; py < img.height(); ++py) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(py));
        const double y = double(py) / n;
        for (int px = 0; px < img.width(); ++px) {
            const double x = double(px) / n;
            // Felt: broad, faint mottling, short fibres lying every which
            // way, and a nap as fine as the pixels.
            const double broad = mottle.fbm(x / 160.0, y / 160.0, 3);
            const double fibres = fibre.fbm(x / 3.0, y / 3.0, 2);
            const double nap = grain.white(px, py) - 0.5;
            const double weave = 0.5 * (((px + py) & 1) ? 1 : -1) * 0.4;
            const double k = lamp(x, y, 0.28) * (1.0 + 0.07 * broad + 0.07 * fibres + 0.09 * nap + 0.01 * weave);
            line[px] = rgb(14 * k, 104 * k, 50 * k);
        }
    }
    return img;
}

QImage drawTableBrick(int scale)
{
    const int n = scale;
    QImage img(tableWidth * n, tableHeight * n, QImage::Format_RGB32);
    constexpr int brickW = 80;
    constexpr int brickH = 26;
    constexpr int mortar = 4;
    // Pits as many to the inch at every scale, each a pixel.
    const double pitThreshold = n == 1 ? 0.985 : 1.0 - 0.015 / (n * n);
    const Noise surface(201);
    const Noise speck(202);
    const Noise mortarNoise(203);
    const Noise dirt(204);
    for (int py = 0; py < img.height(); ++py) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(py));
        const double y = double(py) / n;
        const int course = static_cast<int>(std::floor(y / brickH));
        const double inCourseY = y - course * brickH;
        for (int px = 0; px < img.width(); ++px) {
            const double x = double(px) / n;
            const double shifted = x + (course % 2 ? brickW / 2 : 0) + 7;
            const int brick = static_cast<int>(std::floor(shifted / brickW));
            const double inBrickX = shifted - brick * brickW;
            const double light = lamp(x, y, 0.35);
            const double stain = dirt.fbm(x / 220.0, y / 220.0, 3);
            // Mortar edges wander a pixel so the joints look hand-laid.
            const double wobble = mortarNoise.gradient(x / 9.0, y / 9.0);
            const bool mortarRow = inCourseY < mortar + (wobble > 0.35 ? 1 : 0);
            const bool mortarCol = inBrickX < mortar + (wobble < -0.35 ? 1 : 0);
            if (mortarRow || mortarCol) {
                const double m = 0.85 + 0.3 * mortarNoise.white(px, py) + 0.1 * mortarNoise.fbm(x / 4.0, y / 4.0, 2);
                line[px] = rgb(62 * m * light, 56 * m * light, 52 * m * light);
                continue;
            }
            // Each brick its own shade of red, with a rough fired surface,
            // dark specks, and edges rounded into shadow at the bottom and
            // right and caught by light at the top and left.
            Random tint(static_cast<std::uint64_t>(course * 131 + brick * 7 + 1000));
            const double shade = tint.range(0.78, 1.12);
            const double hueShift = tint.range(-12, 12);
            const double rough = surface.fbm(x / 5.0, y / 5.0, 3);
            const double pits = speck.white(px, py) > pitThreshold ? 0.55 : 1.0;
            const double fromTop = inCourseY - mortar;
            const double fromBottom = brickH - 1 - inCourseY;
            const double fromLeft = inBrickX - mortar;
            const double fromRight = brickW - 1 - inBrickX;
            double edge = 1.0;
            if (fromTop < 2 || fromLeft < 2) edge = 1.12;
            // The last two pixels at scale 1: from the edge of the last but one.
            if (fromBottom <= 1 || fromRight <= 1) edge = 0.72;
            const double k = light * shade * edge * pits * (1.0 + 0.16 * rough) * (1.0 - 0.12 * stain);
            line[px] = rgb((118 + hueShift) * k, (34 + hueShift * 0.3) * k, 28 * k);
        }
    }
    return img;
}

QImage drawTableMarble(int scale)
{
    const int n = scale;
    QImage img(tableWidth * n, tableHeight * n, QImage::Format_RGB32);
    const Noise warp(301);
    const Noise cloud(302);
    const Noise fine(303);
    for (int py = 0; py < img.height(); ++py) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(py));
        const double y = double(py) / n;
        for (int px = 0; px < img.width(); ++px) {
            const double x = double(px) / n;
            const double light = lamp(x, y, 0.25);
            const double clouds = cloud.fbm(x / 130.0, y / 130.0, 4);
            // Veins: the crests of a diagonal wave bent by noise; the main
            // veins fade in and out along their length, a second set runs
            // across them fine and faint.
            const double bend = 3.2 * warp.fbm(x / 190.0, y / 190.0, 5, 0.55);
            const double wave = std::abs(std::sin((x * 0.55 + y * 0.83) / 55.0 + bend));
            const double strength = 0.55 + 0.45 * cloud.fbm(x / 90.0 + 13, y / 90.0, 2);
            const double vein = strength * (std::pow(1.0 - wave, 14.0) + 0.25 * std::pow(1.0 - wave, 4.0));
            const double bend2 = 2.5 * warp.fbm(x / 80.0 + 40, y / 80.0, 4, 0.6);
            const double wave2 = std::abs(std::sin((x * 0.9 - y * 0.45) / 30.0 + bend2));
            const double vein2 = 0.4 * std::pow(1.0 - wave2, 40.0) * (0.5 + 0.5 * cloud.gradient(x / 60.0, y / 60.0));
            const double grainy = 0.05 * fine.fbm(x / 2.5, y / 2.5, 2);
            double r = mix(10, 26, 0.5 + 0.5 * clouds);
            double g = mix(18, 40, 0.5 + 0.5 * clouds);
            double b = mix(62, 110, 0.5 + 0.5 * clouds);
            const double v = std::clamp(vein + vein2 + smoothstep(0.55, 0.9, clouds) * 0.15, 0.0, 1.0);
            r = mix(r, 235, v);
            g = mix(g, 238, v);
            b = mix(b, 246, v);
            const double k = light * (1.0 + grainy);
            line[px] = rgb(r * k, g * k, b * k);
        }
    }
    return img;
}

QImage drawTableWood(int scale)
{
    const int n = scale;
    QImage img(tableWidth * n, tableHeight * n, QImage::Format_RGB32);
    constexpr int plankH = 96;
    const Noise rings(401);
    const Noise fibre(402);
    const Noise blotch(403);
    for (int py = 0; py < img.height(); ++py) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(py));
        const double y = double(py) / n;
        const int plank = static_cast<int>(std::floor(y / plankH));
        const double inPlank = y - plank * plankH;
        Random plankRandom(static_cast<std::uint64_t>(plank + 500));
        const double ringCentre = plankRandom.range(-300, 400);
        const double ringScale = plankRandom.range(0.85, 1.2);
        const double plankShade = plankRandom.range(0.93, 1.05);
        const int joint = 120 + plankRandom.below(380);
        for (int px = 0; px < img.width(); ++px) {
            const double x = double(px) / n;
            const double light = lamp(x, y, 0.2);
            // Flat-sawn boards: growth rings seen as long stretched arcs,
            // bent by noise, with fine fibres running along the board.
            const double dy = (inPlank - plankH / 2.0) * 4.2 * ringScale;
            const double dx = (x - ringCentre) * 0.18;
            const double bend = 14.0 * rings.fbm(x / 260.0, y / 60.0, 3);
            const double dist = std::sqrt(dx * dx + dy * dy) + bend;
            const double ring = 0.5 + 0.5 * std::sin(dist / 5.5);
            const double late = std::pow(ring, 4.0);
            const double fibres = fibre.fbm(x / 60.0, y / 1.3, 3);
            const double tone = 1.0 + 0.08 * blotch.fbm(x / 200.0, y / 90.0, 2);
            double r = mix(214, 168, late) + 10 * fibres;
            double g = mix(168, 112, late) + 8 * fibres;
            double b = mix(112, 62, late) + 5 * fibres;
            double k = light * plankShade * tone;
            // Dark seams between the boards and at the board ends, each a
            // pixel of the picture at scale 1 wide.
            if (inPlank < 1 || inPlank >= plankH - 1) k *= 0.55;
            else if (inPlank < 2) k *= 1.08;
            if (x >= joint && x < joint + 2) k *= 0.6;
            line[px] = rgb(r * k, g * k, b * k);
        }
    }
    return img;
}

} // namespace assetgen
