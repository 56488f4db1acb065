#include "ShopServer.h"
#include "TButton.h"
#include "TLabel.h"
#include "Unit1.h"

#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

// HighDpiMain sets the screen to 144 dpi. The font grows to 24 pixels, whose text height the
// design measures as 28 (ascent 22, descent 6): every edge moves by 28/19, labels are 28 high.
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

        // Designed at 32,168 153x33: edges 32, 168, 185, 201.
        EXPECT_EQ(form.Button1->geometry(), QRect(QPoint(47, 248), QPoint(273 - 1, 296 - 1)));
        const struct {
            TLabel* label;
            int top;   // designed 32, 64, 96, 128, 248, 272
        } lines[] = {
            {form.Label1, 47}, {form.Label2, 94}, {form.Label3, 141},
            {form.Label4, 189}, {form.Label5, 365}, {form.Label6, 401},
        };
        for (const auto& line : lines) {
            SCOPED_TRACE(line.label->objectName().toStdString());
            EXPECT_EQ(line.label->geometry(), QRect(47, line.top, line.label->sizeHint().width(), 28));
        }
    }
    server.dropShopDatabase();
}
