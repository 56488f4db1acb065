#pragma once

// Arithmetic for showing a window designed at one screen resolution on another.

// a * b / c rounded to the nearest integer, halves away from zero; std::domain_error for c = 0,
// std::overflow_error when the result does not fit an int.
int mulDiv(int a, int b, int c);

// A font height (negative: character height) for a screen of screenPixelsPerInch.
int scaledFontHeight(int fontHeight, int screenPixelsPerInch, int designPixelsPerInch);

struct Bounds {
    int left = 0, top = 0, width = 0, height = 0;
};

// Scales the four edges by measured / design; width and height follow from the edges. Unchanged
// when the measured height is not positive.
Bounds scaledBounds(const Bounds& bounds, int measuredTextHeight, int designTextHeight);
