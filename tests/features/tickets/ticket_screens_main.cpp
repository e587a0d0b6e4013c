#include "screen_harness.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

// The screens follow streams over the database worker and draw: an application with a GUI, made before
// any fixture.
int main(int argc, char** argv) {
    brixo::test::prepareScreens();
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
