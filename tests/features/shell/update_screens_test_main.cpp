#include "screen_harness.h"

#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_RouterPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_SessionPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ShellPlugin)

// The notifier's downloads and installer runs report on an event loop, and the dialog draws.
int main(int argc, char** argv) {
    brixo::test::prepareScreens();
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
