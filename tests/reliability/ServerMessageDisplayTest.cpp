// Server messages are outside input: whatever they hold, the event error box shows them as plain
// text, whole, with no markup interpreted.
#include "EZSQLException.h"
#include "TApplication.h"

#include <QAbstractButton>
#include <QEventLoop>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// What the watcher copied from the box while it was open. Both formats start as Qt::AutoText, so a
// box or label that was not found cannot pass the plain text checks.
struct SeenBox {
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QString labelText;
    Qt::TextFormat labelFormat = Qt::AutoText;
    bool seen = false;
};

// Raises the message as a database error from an event handler and notes the box the event loop shows.
SeenBox showRaisedFromHandler(const std::string& message)
{
    SeenBox seen;
    QTimer watcher;
    // The box blocks the handler that raised it, so only a timer running inside the box's own
    // event loop can read and close it. Ticks with no modal box, or after the first one was noted,
    // do nothing.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || seen.seen)
            return;
        seen.seen = true;
        seen.text = box->text();
        seen.format = box->textFormat();
        if (auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
            seen.labelText = label->text();
            seen.labelFormat = label->textFormat();
        }
        box->button(QMessageBox::Ok)->click();
    });
    watcher.start(5);
    QEventLoop loop;
    // A zero timer delays the throw until the loop runs. runHandler returns once the box is
    // closed, and quit() then ends the loop below.
    QTimer::singleShot(0, [&] {
        TApplication::runHandler([&] { throw EZSQLException(message, 1064); });
        loop.quit();
    });
    loop.exec();
    return seen;
}

struct MessageCase {
    const char* name;
    std::string message;
    QString shown;
};

// A non-empty message is expected with a full stop added, an empty one stays empty. CR LF and a
// lone CR each become one LF, so "empat\n\rlima" gets two line breaks.
std::vector<MessageCase> messageCases()
{
    const std::string long64k(64 * 1024, 'x');
    std::string withEveryControl;
    // Starts at 1 because a zero byte would end the expected text early in c_str().
    for (char c = 1; c < 32; ++c)
        withEveryControl += c;
    return {
        {"html tags", "<b>tebal</b> <i>miring</i>", "<b>tebal</b> <i>miring</i>."},
        {"whole html document", "<html><body><h1>Judul</h1><p>isi</p></body></html>",
         "<html><body><h1>Judul</h1><p>isi</p></body></html>."},
        {"rich text image and link", "<img src=\"x\" onerror=\"alert(1)\"><a href='http://x'>klik</a>",
         "<img src=\"x\" onerror=\"alert(1)\"><a href='http://x'>klik</a>."},
        {"entities", "&lt;b&gt; &amp; &#65; &nbsp;", "&lt;b&gt; &amp; &#65; &nbsp;."},
        {"utf-8 letters", "Tabel 'caf\xc3\xa9_\xe6\x97\xa5\xe6\x9c\xac' tidak ada",
         QString::fromUtf8("Tabel 'caf\xc3\xa9_\xe6\x97\xa5\xe6\x9c\xac' tidak ada.")},
        {"bytes that are no utf-8", "salah \xff\xfe\x80 di sini", QString::fromUtf8("salah \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd di sini.")},
        {"line break mix", "satu\rdua\nt\x69ga\r\nempat\n\rlima", "satu\ndua\ntiga\nempat\n\nlima."},
        {"control characters", "a" + withEveryControl + "b", QString::fromLatin1(("a" + withEveryControl + "b.").c_str())
                                                                  .replace("\r\n", "\n").replace('\r', '\n')},
        {"64 KiB", long64k, QString::fromStdString(long64k + ".")},
        {"empty", "", ""},
    };
}

} // namespace

TEST(ServerMessageDisplay, EveryMessageIsShownLiterallyAsPlainText)
{
    for (const MessageCase& testCase : messageCases()) {
        SCOPED_TRACE(testCase.name);
        const SeenBox box = showRaisedFromHandler(testCase.message);
        ASSERT_TRUE(box.seen);
        EXPECT_EQ(box.format, Qt::PlainText);
        EXPECT_EQ(box.labelFormat, Qt::PlainText);
        // The sizes are compared on their own since a failing text prints just its first 200
        // characters, while the 64 KiB case holds 65536 + 1 = 65537.
        EXPECT_EQ(box.text.size(), testCase.shown.size());
        EXPECT_TRUE(box.text == testCase.shown) << box.text.left(200).toStdString();
        EXPECT_TRUE(box.labelText == testCase.shown);
    }
}
