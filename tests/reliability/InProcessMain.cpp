/*
 * Runs the GoogleTest suite inside a TApplication on Qt's offscreen platform, set before
 * construction.
 */
#include "TApplication.h"

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argv[0]);
    application.setTitle("tarsilo");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
