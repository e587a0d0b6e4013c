#include <QCoreApplication>
#include <gtest/gtest.h>

// The sign-in awaits the database worker and the password thread: both need an event loop.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
