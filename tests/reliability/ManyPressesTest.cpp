// A thousand presses on the real window send a thousand statements and keep the memory flat.
#include "AdminSession.h"
#include "PrivateServer.h"
#include "TApplication.h"
#include "Unit1.h"
#include "TButton.h"
#include "UrlUpdate.h"

#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {

// Takes the resident size from the kernel's status text. In "VmRSS:    5120 kB" the first six
// characters are cut off, and stol skips the blanks and stops at the unit, giving 5120. Without
// such a line the result is -1.
long residentKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

// GCC announces the sanitizer by a macro, Clang through __has_feature. That test is nested because
// a compiler without __has_feature could not parse it in the same condition.
bool underAddressSanitizer()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

} // namespace

TEST(ManyPresses, AThousandPressesSendAThousandUpdatesAndKeepMemoryFlat)
{
    PrivateServer server;
    // The client library reads the socket name once, at its first use in the process.
    qputenv("MYSQL_UNIX_PORT", server.socket().c_str());
    server.resetShopDatabase();
    AdminSession admin(server.socket());

    auto window = std::make_unique<TForm1>();
    window->show();
    int boxes = 0;
    QTimer boxWatcher;
    // A modal box holds up the click in its own event loop. The timer still fires there, counts
    // the box and presses Ok, so an unexpected box ends as a failed count and not as a hang.
    QObject::connect(&boxWatcher, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++boxes;
            box->button(QMessageBox::Ok)->click();
        }
    });
    boxWatcher.start(10);

    // The counter covers the whole server, so the test compares the difference.
    const long long updatesBefore = admin.statusCounter("Com_update");
    long afterHundred = 0;
    for (int press = 1; press <= 1000; ++press) {
        QTest::mouseClick(window->Button1, Qt::LeftButton);
        // The baseline comes after 100 presses so that memory taken once at first use is not
        // mistaken for growth.
        if (press == 100)
            afterHundred = residentKiB();
    }
    const long afterThousand = residentKiB();

    EXPECT_EQ(boxes, 0);
    EXPECT_EQ(admin.statusCounter("Com_update") - updatesBefore, 1000);
    EXPECT_EQ(server.generalLogCount("update setup_perusahaan set urlserver="), 1000);
    EXPECT_EQ(admin.column("select distinct urlserver from toko_1_3.setup_perusahaan"),
              std::vector<std::string>{WebReportServerUrl()});
    std::printf("resident memory after 100 presses: %ld KiB, after 1000: %ld KiB\n", afterHundred, afterThousand);
    if (!underAddressSanitizer()) {   // its quarantine keeps freed memory on purpose
        EXPECT_LT(afterThousand - afterHundred, 512) << "memory grows with every press";
    }
    window.reset();
}
