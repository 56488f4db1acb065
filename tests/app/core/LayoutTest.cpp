#include "FormBuilder.h"
#include "Scaling.h"
#include "ShowState.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

TEST(ShowState, MaximizedAndMinimizedOnlyForTheirStates)
{
    EXPECT_EQ(initialShowFor(3), InitialShow::Maximized);
    EXPECT_EQ(initialShowFor(7), InitialShow::Minimized);
    for (int state : {0, 1, 2, 4, 5, 6, 8, 9, 10, 11})
        EXPECT_EQ(initialShowFor(state), InitialShow::Normal) << state;
}

TEST(Scaling, MulDivRoundsHalvesAwayFromZero)
{
    EXPECT_EQ(mulDiv(32, 23, 19), 39);     // 38.74
    EXPECT_EQ(mulDiv(185, 23, 19), 224);   // 223.95
    EXPECT_EQ(mulDiv(19, 1, 2), 10);       // 9.5
    EXPECT_EQ(mulDiv(-19, 1, 2), -10);
    EXPECT_EQ(mulDiv(-16, 120, 96), -20);
    EXPECT_EQ(mulDiv(-16, 144, 96), -24);
    EXPECT_EQ(mulDiv(681, 120, 96), 851);   // 851.25
    EXPECT_EQ(mulDiv(371, 144, 96), 557);   // 556.5
}

TEST(Scaling, MulDivRefusesAZeroDivisorAndAResultBeyondInt)
{
    EXPECT_THROW(mulDiv(32, 23, 0), std::domain_error);
    const int most = std::numeric_limits<int>::max();
    const int least = std::numeric_limits<int>::min();
    EXPECT_THROW(mulDiv(most, 2, 1), std::overflow_error);
    EXPECT_THROW(mulDiv(least, -1, 1), std::overflow_error);
    EXPECT_THROW(mulDiv(least, 1, -1), std::overflow_error);
    // A product beyond int whose quotient fits is fine.
    EXPECT_EQ(mulDiv(most, 4, 4), most);
    EXPECT_EQ(mulDiv(least, 3, 3), least);
}

TEST(Scaling, EdgesScaleAndSizesFollow)
{
    const Bounds button{32, 168, 153, 33};
    const Bounds same = scaledBounds(button, 19, 19);
    EXPECT_EQ(same.left, 32);
    EXPECT_EQ(same.width, 153);

    // 120 dpi: a 23-pixel text height
    const Bounds scaled = scaledBounds(button, 23, 19);
    EXPECT_EQ(scaled.left, 39);        // 38.74
    EXPECT_EQ(scaled.top, 203);        // 203.37
    EXPECT_EQ(scaled.width, 224 - 39); // right edge 185 -> 223.95
    EXPECT_EQ(scaled.height, 243 - 203); // bottom edge 201 -> 243.32
}

TEST(Layout, DesignScreenKeepsTheDefinition)
{
    int measured = 0;
    const FormLayout layout = layoutFor(form1Definition(), 96, [&](const std::string&, int) { return ++measured, 25; });
    EXPECT_EQ(measured, 0);
    EXPECT_EQ(layout.window.fontHeight, -16);
    ASSERT_EQ(layout.controls.size(), 7u);
    EXPECT_EQ(layout.controls[6].left, 32);
    EXPECT_EQ(layout.controls[6].width, 153);
}

TEST(Layout, OtherScreenScalesFontThenControlsByMeasuredHeight)
{
    std::string measuredFont;
    int measuredHeight = 0;
    const FormLayout layout = layoutFor(form1Definition(), 144, [&](const std::string& font, int height) {
        measuredFont = font;
        measuredHeight = height;
        return 28;
    });
    EXPECT_EQ(measuredFont, "Times New Roman");
    EXPECT_EQ(measuredHeight, -24);
    EXPECT_EQ(layout.window.fontHeight, -24);
    EXPECT_EQ(layout.window.left, 196);
    EXPECT_EQ(layout.window.top, 132);
    const ControlDefinition& button = layout.controls[6];
    EXPECT_EQ(button.left, 47);            // 32 * 28 / 19 = 47.16
    EXPECT_EQ(button.top, 248);            // 247.58
    EXPECT_EQ(button.width, 273 - 47);     // 185 -> 272.63
    EXPECT_EQ(button.height, 296 - 248);   // 201 -> 296.21
    EXPECT_EQ(layout.controls[5].top, 401); // Label6: 272 -> 400.84
}

TEST(Layout, OtherScreenWithDesignTextHeightMovesNoControl)
{
    const FormLayout layout = layoutFor(form1Definition(), 120, [](const std::string&, int) { return 19; });
    EXPECT_EQ(layout.window.fontHeight, -20);
    EXPECT_EQ(layout.controls[6].top, 168);
}

TEST(Layout, FontThatCannotBeMeasuredMovesNoControl)
{
    for (int measured : {0, -1}) {
        const FormLayout layout = layoutFor(form1Definition(), 144, [&](const std::string&, int) { return measured; });
        EXPECT_EQ(layout.window.fontHeight, -24) << measured;
        const ControlDefinition& button = layout.controls[6];
        EXPECT_EQ(button.left, 32) << measured;
        EXPECT_EQ(button.top, 168) << measured;
        EXPECT_EQ(button.width, 153) << measured;
        EXPECT_EQ(button.height, 33) << measured;
    }
}

// The outer size follows the resolution, rounded to the nearest pixel; the place stays.
TEST(Layout, OuterSizeGrowsWithTheResolution)
{
    const struct {
        int dpi, width, height;
    } screens[] = {{96, 681, 371}, {120, 851, 464}, {144, 1022, 557}, {192, 1362, 742}, {72, 511, 278}};
    for (const auto& screen : screens) {
        const FormLayout layout = layoutFor(form1Definition(), screen.dpi, [](const std::string&, int) { return 19; });
        EXPECT_EQ(layout.window.left, 196) << screen.dpi;
        EXPECT_EQ(layout.window.top, 132) << screen.dpi;
        EXPECT_EQ(layout.window.outerWidth, screen.width) << screen.dpi;
        EXPECT_EQ(layout.window.outerHeight, screen.height) << screen.dpi;
    }
}
