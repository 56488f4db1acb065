#pragma once

// Arithmetic for showing a window designed at one screen resolution on another.

// a * b / c rounded to the nearest integer, halves away from zero.
int mulDiv(int a, int b, int c);

// A font height (negative: character height) for a screen of screenPixelsPerInch.
int scaledFontHeight(int fontHeight, int screenPixelsPerInch, int designPixelsPerInch);

struct Bounds {
    int left = 0, top = 0, width = 0, height = 0;
};

// Scales the four edges by measured / design; width and height follow from the edges.
Bounds scaledBounds(const Bounds& bounds, int measuredTextHeight, int designTextHeight);
