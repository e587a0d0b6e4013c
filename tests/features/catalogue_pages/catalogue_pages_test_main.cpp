#include "screen_harness.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

// The screens await the database worker: an application with an event loop.
int main(int argc, char** argv) {
    brixo::test::prepareScreens();
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
