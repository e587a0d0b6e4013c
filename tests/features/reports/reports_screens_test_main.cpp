#include "screen_harness.h"

#include <QApplication>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ExportPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ReportsPlugin)

// The report views follow the database worker's streams and draw charts, which need a widgets application.
int main(int argc, char** argv) {
    brixo::test::prepareScreens();
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
