#include "screen_harness.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

// Key events reach the screens through a real window, and the lookups await the database worker.
int main(int argc, char** argv) {
    brixo::test::prepareScreens();
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
