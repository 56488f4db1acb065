// Floor for the program's job: the raw connection opened before the window is shown, closed at exit.
#include "BareWindow.h"
#include "RawConnection.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <stdexcept>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    RawConnection connection;
    try {
        connection.open();
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    auto window = createBareWindow();
    window->show();
    return application.exec();
}
