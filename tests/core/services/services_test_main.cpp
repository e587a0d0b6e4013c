#include <QCoreApplication>
#include <gtest/gtest.h>

// The services await the database worker and streams deliver on an event loop: both need an application.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
