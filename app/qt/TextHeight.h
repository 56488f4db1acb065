#pragma once

class QFont;

// The height of a line of text in the font as the window's design measures it: the font's ascent
// and its descent, unhinted, each rounded up to whole pixels.
int textHeight(const QFont& font);
