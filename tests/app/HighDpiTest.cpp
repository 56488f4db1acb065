#include "Scaling.h"
#include "ShopServer.h"
#include "TButton.h"
#include "TLabel.h"
#include "Unit1.h"

#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

// HighDpiMain sets the screen to 144 dpi.
TEST(HighDpiWindow, KeepsPlaceAndOuterSizeAndScalesItsContentOnce)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInchY(), 144);
    ShopServer server;
    server.createShopDatabase();
    {
        TForm1 form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

        EXPECT_EQ(form.devicePixelRatio(), 1);
        EXPECT_EQ(form.frameGeometry(), QRect(196, 132, 681, 371));
        EXPECT_EQ(form.font().pixelSize(), 24);

        const int measured = QFontMetrics(form.font()).height();
        ASSERT_NE(measured, 19);
        const auto edge = [measured](int designed) { return mulDiv(designed, measured, 19); };
        EXPECT_EQ(form.Button1->geometry(),
                  QRect(QPoint(edge(32), edge(168)), QPoint(edge(32 + 153) - 1, edge(168 + 33) - 1)));
        EXPECT_EQ(form.Label6->pos(), QPoint(edge(32), edge(272)));
        EXPECT_EQ(form.Label6->size(), form.Label6->sizeHint());
    }
    server.dropShopDatabase();
}
