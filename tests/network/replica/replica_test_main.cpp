#include <QCoreApplication>
#include <gtest/gtest.h>

// The replica's asynchronous calls await the database worker on an event loop.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
