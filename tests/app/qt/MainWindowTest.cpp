#include "BoxWatcher.h"
#include "ShopServer.h"
#include "TApplication.h"
#include "TButton.h"
#include "TLabel.h"
#include "TZConnection.h"
#include "Unit1.h"
#include "UrlUpdate.h"

#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

class MainWindow : public testing::Test {
protected:
    void SetUp() override
    {
        server.createShopDatabase();
        TApplication::instance()->setTitle("Updater");
        form = std::make_unique<TForm1>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override
    {
        form.reset();
        server.dropShopDatabase();
    }

    ShopServer server;
    std::unique_ptr<TForm1> form;
};

void sendKey(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, bool autoRepeat)
{
    QKeyEvent event(type, key, modifiers, key == Qt::Key_Space ? " " : "\r", autoRepeat);
    QApplication::sendEvent(QApplication::focusWidget(), &event);
}

} // namespace

TEST_F(MainWindow, OpensAtItsPlaceWithItsTextsAndTheButtonFocused)
{
    EXPECT_EQ(form->frameGeometry(), QRect(196, 132, 681, 371));
    EXPECT_EQ(form->windowTitle(), "Tarsilo");
    EXPECT_EQ(form->font().family(), "Times New Roman");
    EXPECT_EQ(form->font().pixelSize(), 16);

    const struct {
        TLabel* label;
        int top;
        const char* text;
    } lines[] = {
        {form->Label1, 32, "Tarsilo Sarvelo pada sarvelo.id"},
        {form->Label2, 64, "1. Pastikan program Sarvelo sudah berjalan"},
        {form->Label3, 96, "2. Pastikan ini hanya dibuka pada komputer server (localhost)"},
        {form->Label4, 128, "3. Setelah menjalankan ini, restart komputer"},
        {form->Label5, 248, "Info Tambahan Utk Pengguna Brantiko"},
        {form->Label6, 272, "Untuk anda yang tidak bisa akses dari android, silahkan download update terbaru dari playstore"},
    };
    for (const auto& line : lines) {
        EXPECT_EQ(line.label->text(), line.text);
        // One line as high as the design's measure of the font: 19 pixels at 96 dpi.
        EXPECT_EQ(line.label->geometry(), QRect(32, line.top, line.label->sizeHint().width(), 19)) << line.text;
        EXPECT_EQ(line.label->textFormat(), Qt::PlainText);
        EXPECT_TRUE(line.label->isVisible());
    }

    EXPECT_EQ(form->Button1->text(), "UPDATE URL ");
    EXPECT_EQ(form->Button1->geometry(), QRect(32, 168, 153, 33));
    EXPECT_EQ(QApplication::focusWidget(), form->Button1);
    for (QWidget* child : form->findChildren<QWidget*>()) {
        if (child != form->Button1) {
            EXPECT_EQ(child->focusPolicy(), Qt::NoFocus) << child->objectName().toStdString();
        }
    }
}

TEST_F(MainWindow, EachKeyPathRunsTheUpdateAsOften)
{
    QWindow* window = form->windowHandle();
    const struct {
        const char* path;
        std::function<void()> act;
        int updates;
    } cases[] = {
        {"click", [&] { QTest::mouseClick(form->Button1, Qt::LeftButton); }, 1},
        {"space pressed, then released", [&] {
             ShopServer pressOnly;
             QTest::keyPress(window, Qt::Key_Space);
             // Handled, the press shows the button down: it ran nothing by then.
             EXPECT_TRUE(form->Button1->isDown());
             EXPECT_EQ(pressOnly.urlUpdatesReceived(), 0) << "Space ran it on key down";
             QTest::keyRelease(window, Qt::Key_Space);
         }, 1},
        {"space clicked", [&] { QTest::keyClick(window, Qt::Key_Space); }, 1},
        {"return pressed", [&] { QTest::keyPress(window, Qt::Key_Return); }, 1},
        {"return released", [&] { QTest::keyRelease(window, Qt::Key_Return); }, 0},
        {"keypad enter", [&] { QTest::keyClick(window, Qt::Key_Enter, Qt::KeypadModifier); }, 1},
        {"return held, two repeats", [&] {
             sendKey(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, false);
             sendKey(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, true);
             sendKey(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, true);
             sendKey(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, false);
         }, 3},
        {"shift+return", [&] { QTest::keyClick(window, Qt::Key_Return, Qt::ShiftModifier); }, 0},
        {"ctrl+return", [&] { QTest::keyClick(window, Qt::Key_Return, Qt::ControlModifier); }, 0},
        {"alt+return", [&] { QTest::keyClick(window, Qt::Key_Return, Qt::AltModifier); }, 0},
        {"escape", [&] { QTest::keyClick(window, Qt::Key_Escape); }, 0},
        {"two quick clicks", [&] {
             QTest::mouseClick(form->Button1, Qt::LeftButton);
             QTest::mouseClick(form->Button1, Qt::LeftButton);
         }, 2},
    };
    for (const auto& c : cases) {
        ShopServer observer;
        c.act();
        // A click after it, which must act: once its statement has arrived, so has any of the path's.
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return observer.urlUpdatesReceived() >= c.updates + 1; })) << c.path;
        EXPECT_EQ(observer.urlUpdatesReceived(), c.updates + 1) << c.path;
        EXPECT_TRUE(form->isVisible()) << c.path;
        EXPECT_EQ(QApplication::focusWidget(), form->Button1) << c.path;
    }
}

TEST_F(MainWindow, ClickWritesTheUrlIntoEveryRowSilently)
{
    BoxWatcher watcher;
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    EXPECT_EQ(server.urls(), (std::vector<std::string>{WebReportServerUrl(), WebReportServerUrl()}));
    // An error after it, which must be shown: once its box has come, any box the click queued has.
    QTimer::singleShot(0, [] { TApplication::runHandler([] { throw std::runtime_error("Penanda"); }); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watcher.boxes.empty(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }));
    ASSERT_EQ(watcher.boxes.size(), 1u) << watcher.boxes.front().text.toStdString();
    EXPECT_EQ(watcher.boxes.front().text, "Penanda.");
}

TEST_F(MainWindow, FailingUpdateIsShownInABoxAndTheWindowStays)
{
    const struct {
        const char* breakage;
        QString shown;
    } cases[] = {
        {"alter table toko_1_3.setup_perusahaan drop column urlserver",
         "Transaksi gagal : Unknown column 'urlserver' in 'SET'"},
        {"drop table toko_1_3.setup_perusahaan",
         "Transaksi gagal : Table 'toko_1_3.setup_perusahaan' doesn't exist."},
        {"create unique index one_url on toko_1_3.setup_perusahaan (urlserver)",
         QString::fromStdString("Transaksi gagal : kode  '" + WebReportServerUrl() + "' sudah ada \n"
                                "Silahkan masukkan kode yang lain\nTekan ESC atau BATAL untuk membatalkan.")},
    };
    for (const auto& c : cases) {
        server.createShopDatabase();
        server.execute(c.breakage);
        {
            BoxWatcher watcher;
            QTest::mouseClick(form->Button1, Qt::LeftButton);
            ASSERT_EQ(watcher.boxes.size(), 1u) << c.breakage;
            const BoxWatcher::Seen& box = watcher.boxes.front();
            EXPECT_EQ(box.caption, "Updater");
            EXPECT_EQ(box.text, c.shown);
            EXPECT_EQ(box.icon, QMessageBox::Critical);
            EXPECT_EQ(box.buttonCount, 1);
            EXPECT_TRUE(box.okButton);
            EXPECT_TRUE(box.applicationModal);
            EXPECT_EQ(box.owner, form.get());
        }
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        EXPECT_EQ(QApplication::focusWidget(), form->Button1);

        // Repaired, the same button does its work.
        server.createShopDatabase();
        BoxWatcher watcher;
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        EXPECT_TRUE(watcher.boxes.empty());
        EXPECT_EQ(server.urls().front(), WebReportServerUrl());
    }
}

TEST_F(MainWindow, AnErrorWhileTheButtonIsHeldDownCancelsThePressBeforeTheBox)
{
    ShopServer observer;
    QTest::mousePress(form->Button1, Qt::LeftButton);
    ASSERT_TRUE(form->Button1->isDown());
    bool downUnderTheBox = true;
    {
        BoxWatcher watcher;
        QTimer::singleShot(0, [] { TApplication::runHandler([] { throw std::runtime_error("Timer gagal"); }); });
        QTimer::singleShot(5, [&] { downUnderTheBox = form->Button1->isDown(); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return !watcher.boxes.empty(); }));
        EXPECT_EQ(watcher.boxes.front().text, "Timer gagal.");
    }
    EXPECT_FALSE(downUnderTheBox) << "the button was still pushed while the box was open";
    EXPECT_FALSE(form->Button1->isDown());

    // Still held after the box, the mouse moves on the button and lets go: the press was
    // cancelled, so nothing is pushed and nothing clicked. The next press is one.
    QTest::mouseMove(form->Button1);
    EXPECT_FALSE(form->Button1->isDown()) << "the cancelled press took the button again";
    QTest::mouseRelease(form->Button1, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(observer.urlUpdatesReceived(), 0);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(observer.urlUpdatesReceived(), 1);
    EXPECT_FALSE(form->Button1->isDown());
    EXPECT_EQ(QApplication::focusWidget(), form->Button1);
}

TEST_F(MainWindow, MembersGoInOrderWithTheConnectionOpenUntilTheControlsAreGone)
{
    std::vector<std::pair<std::string, bool>> destroyed;
    TForm1* window = form.get();
    for (QWidget* control : std::initializer_list<QWidget*>{form->Label1, form->Label2, form->Label3, form->Label4,
                                                            form->Label5, form->Label6, form->Button1}) {
        QObject::connect(control, &QObject::destroyed, [&, window, name = control->objectName().toStdString()] {
            destroyed.emplace_back(name, window->ZConnection1 && window->ZConnection1->connected());
        });
    }
    EXPECT_EQ(server.shopSessions(), 1);
    form.reset();

    const std::vector<std::pair<std::string, bool>> expected = {
        {"Button1", true}, {"Label6", true}, {"Label5", true}, {"Label4", true},
        {"Label3", true}, {"Label2", true}, {"Label1", true}};
    EXPECT_EQ(destroyed, expected);
    for (int i = 0; i < 100 && server.shopSessions() > 0; ++i)
        QTest::qWait(20);
    EXPECT_EQ(server.shopSessions(), 0);
}
