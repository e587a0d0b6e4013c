#include "screen_harness.h"

#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ExportPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_AuditLogPlugin)

// The models follow streams and await the database worker, and the screens draw: an application with an
// event loop and a GUI.
int main(int argc, char** argv) {
    brixo::test::prepareScreens();
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
