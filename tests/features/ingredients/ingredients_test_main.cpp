#include <QGuiApplication>
#include <gtest/gtest.h>

// The editors await the database worker: an application with an event loop.
int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
