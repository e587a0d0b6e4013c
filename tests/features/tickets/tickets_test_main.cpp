#include <QGuiApplication>
#include <gtest/gtest.h>

// The notifier follows the settings stream and the tickets lay out text: an application with fonts.
int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
