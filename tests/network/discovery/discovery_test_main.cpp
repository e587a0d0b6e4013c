#include "network/discovery/discovery_network.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// Whatever a case forgets to set, no datagram or probe leaves 127.0.0.1.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    brixo::setDiscoveryNetwork(brixo::loopbackDiscoveryNetwork());
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
