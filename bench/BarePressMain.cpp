// Floor for a press with the toolkit: the bare window's button sending the update straight on
// the client library, clicked twice under instrumentation.
#include "BareWindow.h"
#include "FirstShow.h"
#include "PressInstrumentation.h"
#include "RawConnection.h"
#include "UrlUpdate.h"

#include <QApplication>
#include <QPushButton>
#include <QWidget>

#include <cstdio>
#include <stdexcept>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const std::string sent = UpdateUrlStatement().substr(0, UpdateUrlStatement().size() - 1);
    RawConnection connection;
    try {
        connection.open();
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    auto window = createBareWindow();
    auto* button = window->findChild<QPushButton*>();
    QObject::connect(button, &QPushButton::clicked, [&] { connection.execute(sent.c_str()); });
    whenFirstShown([button](QWidget&) {
        pressTwiceUnderCallgrind([button] { button->click(); });
        QCoreApplication::quit();
    });
    window->show();
    return application.exec();
}
