/*
 * Renders the picture by asking, for many sample points, which colour the geometry has there.
 * drawShopFront maps samples to coordinates from 0 to 1 and averages what colourAt returns;
 * colourAt tests rectangles, circles and the awning one after another. No state is kept between
 * points, so the size affects only how densely the same shapes are sampled. Y grows downwards, as
 * in the image rows.
 */
#include "ShopFront.h"

#include <algorithm>
#include <cmath>

namespace {

struct Colour {
    double r, g, b, a;
};

const Colour none{0, 0, 0, 0};
const Colour outline{0.28, 0.22, 0.18, 1};
const Colour wall{0.96, 0.91, 0.80, 1};
const Colour green{0.16, 0.62, 0.25, 1};
const Colour yellow{0.98, 0.80, 0.10, 1};
const Colour rod{0.36, 0.26, 0.18, 1};
const Colour frame{1.0, 1.0, 1.0, 1};
const Colour glass{0.20, 0.47, 0.85, 1};
const Colour glint{0.55, 0.76, 0.98, 1};
const Colour door{0.55, 0.57, 0.60, 1};
const Colour doorPanel{0.66, 0.68, 0.71, 1};
const Colour knob{0.25, 0.25, 0.27, 1};
const Colour step{0.45, 0.45, 0.47, 1};

// Left and top edges belong to the rectangle, right and bottom ones do not, so two rectangles
// sharing an edge never both claim a point on it.
bool inRect(double x, double y, double left, double top, double right, double bottom)
{
    return x >= left && x < right && y >= top && y < bottom;
}

bool inCircle(double x, double y, double cx, double cy, double radius)
{
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) < radius * radius;
}

constexpr int stripes = 6;
constexpr double awningLeft = 0.04, awningRight = 0.96, awningTop = 0.17, awningBottom = 0.38;
constexpr double stripeWidth = (awningRight - awningLeft) / stripes;

// Stripe index of the awning (with its scalloped hem) at (x, y), or -1 outside it.
int awningStripe(double x, double y, double grow)
{
    if (x < awningLeft - grow || x >= awningRight + grow)
        return -1;
    // The clamp gives the widened margins to the end stripes: x = 0.97 with grow 0.025 computes
    // index 6, which becomes 5.
    const int stripe = std::clamp(int((x - awningLeft) / stripeWidth), 0, stripes - 1);
    if (y >= awningTop - grow && y < awningBottom)
        return stripe;
    // Below the straight part each stripe ends in a half circle as wide as itself. Points above
    // the awning also get this far, but the circle reaches up only to about 0.28 even when grown,
    // so they yield -1.
    const double centre = awningLeft + (stripe + 0.5) * stripeWidth;
    return inCircle(x, y, centre, awningBottom, stripeWidth / 2 + grow) ? stripe : -1;
}

// Painter's order: the last shape that covers the point gives its colour.
Colour colourAt(double x, double y)
{
    // Outlines are made by painting a shape enlarged by this margin first and the shape itself
    // over it, which leaves a border of this width.
    const double line = 0.025;
    Colour c = none;
    if (inRect(x, y, 0.08 - line, 0.12 - line, 0.92 + line, 0.93))
        c = outline;
    if (inRect(x, y, 0.08, 0.12, 0.92, 0.93))
        c = wall;

    if (inRect(x, y, 0.13 - line, 0.52 - line, 0.57 + line, 0.83 + line))
        c = outline;
    if (inRect(x, y, 0.13, 0.52, 0.57, 0.83))
        c = frame;
    // The panes leave a gap from 0.335 to 0.365, where the frame painted before shows as the
    // middle bar.
    const bool leftPane = inRect(x, y, 0.16, 0.55, 0.335, 0.80);
    const bool rightPane = inRect(x, y, 0.365, 0.55, 0.54, 0.80);
    if (leftPane || rightPane) {
        c = glass;
        // Lines of equal x + y slant across the glass, so two ranges of the sum give two slanted
        // reflections: (0.20, 0.58) sums to 0.78 and falls in the first.
        const double diagonal = x + y;
        if ((diagonal > 0.76 && diagonal < 0.81) || (diagonal > 0.97 && diagonal < 1.01))
            c = glint;
    }

    if (inRect(x, y, 0.64 - line, 0.50 - line, 0.86 + line, 0.93))
        c = outline;
    if (inRect(x, y, 0.64, 0.50, 0.86, 0.93))
        c = door;
    if (inRect(x, y, 0.68, 0.54, 0.82, 0.70) || inRect(x, y, 0.68, 0.74, 0.82, 0.89))
        c = doorPanel;
    if (inCircle(x, y, 0.805, 0.72, 0.022))
        c = knob;

    if (inRect(x, y, 0.03, 0.93, 0.97, 0.98))
        c = step;

    if (awningStripe(x, y, line) >= 0)
        c = outline;
    // The second call, without the margin, repaints the inside; even stripe indexes are green, so
    // both the first and every second one after it are.
    const int stripe = awningStripe(x, y, 0);
    if (stripe >= 0)
        c = stripe % 2 == 0 ? green : yellow;
    // Painted last, because it has to cover the upper edge of the awning together with its
    // outline.
    if (inRect(x, y, awningLeft - line, awningTop - 0.03, awningRight + line, awningTop + 0.01))
        c = rod;
    return c;
}

std::uint8_t toByte(double value)
{
    return std::uint8_t(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

} // namespace

Image drawShopFront(int size)
{
    // 4x4 samples per pixel smooth the edges; colours are averaged premultiplied.
    constexpr int samples = 4;
    Image image{size, size, std::vector<std::uint8_t>(std::size_t(size) * size * 4)};
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            Colour sum{0, 0, 0, 0};
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    // Samples sit at the centres of a 4x4 grid inside the pixel, at offsets 0.125,
                    // 0.375, 0.625 and 0.875.
                    const Colour c = colourAt((px + (sx + 0.5) / samples) / size,
                                              (py + (sy + 0.5) / samples) / size);
                    sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
                }
            }
            std::uint8_t* out = &image.rgba[(std::size_t(py) * size + px) * 4];
            const double alpha = sum.a / (samples * samples);
            // Dividing by the summed alpha undoes the premultiplication: with 4 of 16 samples on
            // the wall, red stays 3.84 / 4 = 0.96 while alpha becomes 0.25, stored as 64. A pixel
            // without coverage would divide by zero, so it keeps the zeros it was created with.
            if (alpha > 0) {
                out[0] = toByte(sum.r / sum.a);
                out[1] = toByte(sum.g / sum.a);
                out[2] = toByte(sum.b / sum.a);
            }
            out[3] = toByte(alpha);
        }
    }
    return image;
}
