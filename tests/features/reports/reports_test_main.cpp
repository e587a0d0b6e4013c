#include <QCoreApplication>
#include <gtest/gtest.h>

// The report feeds follow streams of the database worker: an application with an event loop.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
