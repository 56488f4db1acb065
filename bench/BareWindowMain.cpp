// Toolkit floor: the window alone, no database.
#include "BareWindow.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    auto window = createBareWindow();
    window->show();
    return application.exec();
}
