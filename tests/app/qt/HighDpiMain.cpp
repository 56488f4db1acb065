#include "TApplication.h"

#include <gtest/gtest.h>

// A screen of TARSILO_TEST_DPI dots per inch (144 unless told), with Qt's own scaling off as the
// program has it.
int main(int argc, char* argv[])
{
    const QByteArray dpi = qEnvironmentVariable("TARSILO_TEST_DPI", "144").toLatin1();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", dpi);
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    TApplication application(argv[0]);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
