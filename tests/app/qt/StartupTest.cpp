/*
 * Runs the program's startup inside the test process, against the test server, and checks the exit
 * status, the boxes shown, the main window and the sessions left on the server. A ShowCounter and
 * a BoxWatcher are set up before the sequence starts, so that even a window or box gone by the
 * time it returns is noticed. The death test checks the one case that ends the process, an
 * exception that leaves event dispatch.
 */
#include "BoxWatcher.h"
#include "QtShell.h"
#include "ShopServer.h"
#include "TApplication.h"
#include "Unit1.h"

#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

namespace {

// Counts every time a main window is shown, however briefly.
class ShowCounter : public QObject {
public:
    ShowCounter() { QApplication::instance()->installEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && dynamic_cast<TForm1*>(watched))
            ++shown;
        // False passes the event on, so counting does not change how the window behaves.
        return false;
    }
};

} // namespace

// An exception past every handler of ours: the process ends, with its report, rather than going on.
TEST(EventDispatchDeathTest, AnErrorNoHandlerCaughtEndsTheProcessWithItsReport)
{
    class Thrower : public QObject {
    protected:
        bool event(QEvent*) override { throw std::runtime_error("Kesalahan tak tertangkap"); }
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");   // Qt's threads run: the child starts afresh
    EXPECT_DEATH(
        {
            BoxWatcher watcher;   // a box shown instead is closed, and the process goes on to exit 0
            Thrower thrower;
            QEvent event(QEvent::User);
            QCoreApplication::sendEvent(&thrower, &event);
            std::exit(0);
        },
        "Kesalahan tak tertangkap");
}

TEST(Startup, ConnectionFailureGivesTheLastResortBoxStatusOneAndNoWindow)
{
    ShopServer server;
    server.dropShopDatabase();
    ShowCounter counter;
    BoxWatcher watcher;
    QtShell shell(*TApplication::instance());

    EXPECT_EQ(runStartupSequence(shell), 1);

    ASSERT_EQ(watcher.boxes.size(), 1u);
    const BoxWatcher::Seen& box = watcher.boxes.front();
    EXPECT_EQ(box.caption, "Application Error");
    // Anchored at both ends, so extra text fails the match. Only the address is left open, as
    // eight uppercase hex digits.
    const QRegularExpression text("\\AException EZSQLException in module app_qt_test at [0-9A-F]{8}\\.\n"
                                  "Transaksi gagal : Unknown database 'toko_1_3'\\.\n\\z");
    EXPECT_TRUE(text.match(box.text).hasMatch()) << box.text.toStdString();
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttonCount, 1);
    EXPECT_TRUE(box.applicationModal);
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(counter.shown, 0);
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(server.shopSessions(), 0);
}

TEST(Startup, ClosingTheWindowEndsWithStatusZeroAndTheConnectionClosed)
{
    ShopServer server;
    server.createShopDatabase();
    ShowCounter counter;
    BoxWatcher watcher;
    QtShell shell(*TApplication::instance());
    // Stays at -1 if the timer never finds the window visible, which no real session count can
    // equal.
    int sessionsWhileShown = -1;
    QTimer closer;
    // runStartupSequence returns only after the window has closed, so the closing has to come from
    // a timer running in its event loop. The sessions are counted before close, while the
    // connection is still in use.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (Form1 && Form1->isVisible()) {
            sessionsWhileShown = server.shopSessions();
            Form1->close();
        }
    });
    closer.start(20);

    EXPECT_EQ(runStartupSequence(shell), 0);

    EXPECT_EQ(TApplication::instance()->title(), "app_qt_test");
    EXPECT_EQ(counter.shown, 1);
    EXPECT_EQ(sessionsWhileShown, 1);
    EXPECT_TRUE(watcher.boxes.empty());
    EXPECT_EQ(Form1, nullptr);
    // The server may list a session for a moment after the client has closed it, so this waits in
    // steps of 20 ms, at most 100 times or about two seconds.
    for (int i = 0; i < 100 && server.shopSessions() > 0; ++i)
        QTest::qWait(20);
    EXPECT_EQ(server.shopSessions(), 0);
    server.dropShopDatabase();
}

TEST(Startup, ShowStateDecidesHowTheWindowFirstAppears)
{
    ShopServer server;
    server.createShopDatabase();
    QtShell shell(*TApplication::instance());
    const struct {
        InitialShow show;
        Qt::WindowStates state;
        bool visible;
    } cases[] = {
        {InitialShow::Normal, Qt::WindowNoState, true},
        {InitialShow::Maximized, Qt::WindowMaximized, true},
        {InitialShow::Minimized, Qt::WindowMinimized, true},
    };
    // One shell serves the three cases, so destroyMainWindow must leave Form1 null before the next
    // buildMainWindow.
    for (const auto& c : cases) {
        shell.buildMainWindow();
        shell.showMainWindow(c.show);
        QApplication::processEvents();
        EXPECT_EQ(Form1->windowState(), c.state);
        EXPECT_EQ(Form1->isVisible(), c.visible);
        shell.destroyMainWindow();
        EXPECT_EQ(Form1, nullptr);
    }
    server.dropShopDatabase();
}
