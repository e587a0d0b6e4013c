#include "screen_harness.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

// The tools await the database worker and the screens draw: an application with an event loop and a GUI.
int main(int argc, char** argv) {
    brixo::test::prepareScreens();
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
