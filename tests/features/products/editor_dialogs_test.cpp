#include "catalogue_fixture.h"
#include "screen_harness.h"

#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_FormsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ProductsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_IngredientsPlugin)

namespace brixo {
namespace {

class EditorDialogsTest : public test::CatalogueFixture {
protected:
    test::ScreenHarness harness;
};

// Both editors open without a QML warning, narrow and wide, and draw.
TEST_F(EditorDialogsTest, EditorsLoadWithoutWarnings) {
    const struct {
        const char* dialog;
        const char* name;
    } dialogs[] = {{"ProductEditorDialog", "productEditorDialog"}, {"IngredientEditorDialog", "ingredientEditorDialog"}};
    for (const auto& d : dialogs) {
        for (const int width : {400, 1280}) {
            test::ScreenHarness::warnings().clear();
            const QByteArray body = "SnackbarHost { id: bars }\n" + QByteArray(d.dialog) +
                                    " { id: editor; services: testServices; snackbars: bars; "
                                    "Component.onCompleted: openNew(\"7501\") }";
            auto window = harness.show("import Brixo.Products\nimport Brixo.Ingredients", body,
                                       {{"testServices", QVariant::fromValue(&services)}}, QSize(width, 800));
            ASSERT_TRUE(window) << d.dialog;
            QTest::qWait(300);
            EXPECT_TRUE(test::ScreenHarness::screenshot(*window, QStringLiteral("%1_%2").arg(d.name).arg(width)));
            EXPECT_TRUE(test::ScreenHarness::warnings().isEmpty())
                << d.dialog << "\n" << test::ScreenHarness::warnings().join('\n').toStdString();
        }
    }
}

} // namespace
} // namespace brixo
