#include <QGuiApplication>
#include <gtest/gtest.h>

// The report feeds follow streams of the database worker, and the stock table's PDF export lays out its
// text: an application with an event loop and fonts.
int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
