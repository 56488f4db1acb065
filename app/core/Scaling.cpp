#include "Scaling.h"

#include <cstdlib>

int mulDiv(int a, int b, int c)
{
    const long long product = static_cast<long long>(a) * b;
    const long long half = std::llabs(static_cast<long long>(c)) / 2;
    const bool negative = (product < 0) != (c < 0);
    const long long magnitude = (std::llabs(product) + half) / std::llabs(static_cast<long long>(c));
    return static_cast<int>(negative ? -magnitude : magnitude);
}

int scaledFontHeight(int fontHeight, int screenPixelsPerInch, int designPixelsPerInch)
{
    return mulDiv(fontHeight, screenPixelsPerInch, designPixelsPerInch);
}

Bounds scaledBounds(const Bounds& bounds, int measuredTextHeight, int designTextHeight)
{
    if (measuredTextHeight == designTextHeight)
        return bounds;
    const auto scale = [&](int edge) { return mulDiv(edge, measuredTextHeight, designTextHeight); };
    const int left = scale(bounds.left);
    const int top = scale(bounds.top);
    return {left, top, scale(bounds.left + bounds.width) - left, scale(bounds.top + bounds.height) - top};
}
