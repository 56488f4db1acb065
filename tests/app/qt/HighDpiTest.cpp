#include "ShopServer.h"
#include "TButton.h"
#include "TLabel.h"
#include "Unit1.h"

#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

// What the window looks like on each screen: the font grows by dpi / 96 and the design measures
// its text height (ceil(ascent) + ceil(descent) of Liberation Serif); every edge moves by that
// height / 19, and labels are that high. Designed edges: left 32, button right 185, tops 32, 64,
// 96, 128, 248, 272, button top 168 and bottom 201.
struct Screen {
    int dpi;
    QSize outer;
    int fontPixels, textHeight, left;
    int labelTops[6];
    QRect button;
};

const Screen screens[] = {
    {120, {851, 464}, 20, 23, 39, {39, 77, 116, 155, 300, 329}, QRect(QPoint(39, 203), QPoint(224 - 1, 243 - 1))},
    {144, {1022, 557}, 24, 28, 47, {47, 94, 141, 189, 365, 401}, QRect(QPoint(47, 248), QPoint(273 - 1, 296 - 1))},
    {192, {1362, 742}, 32, 36, 61, {61, 121, 182, 243, 470, 515}, QRect(QPoint(61, 318), QPoint(351 - 1, 381 - 1))},
};

} // namespace

// HighDpiMain sets the screen's resolution from TARSILO_TEST_DPI; CTest runs this at each one above.
TEST(HighDpiWindow, GrowsWithTheScreenKeepsItsPlaceAndShowsAllOfItsContent)
{
    const int dpi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
    const Screen* screen = nullptr;
    for (const Screen& s : screens)
        screen = s.dpi == dpi ? &s : screen;
    ASSERT_NE(screen, nullptr) << "no expectations for " << dpi << " dpi";
    ShopServer server;
    server.createShopDatabase();
    {
        TForm1 form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

        EXPECT_EQ(form.devicePixelRatio(), 1);
        EXPECT_EQ(form.frameGeometry(), QRect(QPoint(196, 132), screen->outer));
        EXPECT_EQ(form.font().pixelSize(), screen->fontPixels);
        EXPECT_EQ(form.Button1->geometry(), screen->button);
        TLabel* const labels[] = {form.Label1, form.Label2, form.Label3, form.Label4, form.Label5, form.Label6};
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(labels[i]->objectName().toStdString());
            EXPECT_EQ(labels[i]->geometry(),
                      QRect(screen->left, screen->labelTops[i], labels[i]->sizeHint().width(), screen->textHeight));
        }
        // Nothing runs out of the window: every control lies wholly inside the client area.
        int lowest = 0;
        for (QWidget* control : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            SCOPED_TRACE(control->objectName().toStdString());
            EXPECT_TRUE(form.rect().contains(control->geometry())) << "client area " << form.width() << "x"
                                                                   << form.height();
            lowest = std::max(lowest, control->geometry().bottom() + 1);
        }
        std::printf("%d dpi: outer %dx%d, client %dx%d, lowest control's bottom edge %d\n", dpi,
                    form.frameGeometry().width(), form.frameGeometry().height(), form.width(), form.height(), lowest);
    }
    server.dropShopDatabase();
}
