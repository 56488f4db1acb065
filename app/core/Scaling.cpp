/*
 * Integer scaling that rounds to the nearest whole number; font heights and control bounds both go
 * through mulDiv, so they share its rounding and its exceptions.
 */
#include "Scaling.h"

#include <cstdlib>
#include <limits>
#include <stdexcept>

int mulDiv(int a, int b, int c)
{
    if (c == 0)
        throw std::domain_error("mulDiv: division by zero");
    // Two ints multiplied in 64 bits cannot overflow, so the range needs checking only on the
    // quotient.
    const long long product = static_cast<long long>(a) * b;
    const long long divisor = std::llabs(static_cast<long long>(c));
    const bool negative = (product < 0) != (c < 0);
    // Half the divisor is added to the unsigned magnitude, so halves move away from zero: -7 * 1 /
    // 2 gives (7 + 1) / 2 = 4, then -4.
    const long long magnitude = (std::llabs(product) + divisor / 2) / divisor;
    const long long result = negative ? -magnitude : magnitude;
    if (result < std::numeric_limits<int>::min() || result > std::numeric_limits<int>::max())
        throw std::overflow_error("mulDiv: the result does not fit an int");
    return static_cast<int>(result);
}

int scaledFontHeight(int fontHeight, int screenPixelsPerInch, int designPixelsPerInch)
{
    return mulDiv(fontHeight, screenPixelsPerInch, designPixelsPerInch);
}

Bounds scaledBounds(const Bounds& bounds, int measuredTextHeight, int designTextHeight)
{
    // A font that could not be measured would collapse every control: they keep their design bounds.
    if (measuredTextHeight <= 0 || measuredTextHeight == designTextHeight)
        return bounds;
    const auto scale = [&](int edge) { return mulDiv(edge, measuredTextHeight, designTextHeight); };
    const int left = scale(bounds.left);
    const int top = scale(bounds.top);
    // Sizes are differences of scaled edges, so controls that touch still touch: left 3 and width
    // 3 at 3/2 give edges 5 and 9, hence width 4, where scaling the width alone would give 5.
    return {left, top, scale(bounds.left + bounds.width) - left, scale(bounds.top + bounds.height) - top};
}
