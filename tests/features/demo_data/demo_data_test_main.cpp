#include <QGuiApplication>
#include <gtest/gtest.h>

// The run awaits the database worker, a pool thread and the network, all through an event loop; the
// pictures are read back with QImage.
int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
