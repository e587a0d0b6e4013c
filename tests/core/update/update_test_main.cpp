#include "core/l10n/l10n.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// The network replies and the installer processes report on an event loop; failure texts are Spanish.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    brixo::setCurrentLanguage(brixo::AppLanguage::es);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
