#include "TextHeight.h"

#include <QFont>
#include <QFontMetricsF>

#include <cmath>

int textHeight(const QFont& font)
{
    // Hinted metrics round to the nearest pixel and come out short (17 instead of 19 at 16 pixels).
    QFont unhinted(font);
    unhinted.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF metrics(unhinted);
    return static_cast<int>(std::ceil(metrics.ascent()) + std::ceil(metrics.descent()));
}
