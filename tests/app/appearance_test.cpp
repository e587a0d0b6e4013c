#include "app/appearance.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// Qt's own texts, such as the buttons of its file dialog, follow the interface language chosen in the
// settings, and go back to Qt's English for English.
TEST(AppearanceTest, QtsOwnTextsFollowTheInterfaceLanguage) {
    const struct {
        const char* setting;
        const char* cancel;
    } cases[] = {{"es", "Cancelar"}, {"de", "Abbrechen"}, {"fr", "Annuler"}, {"en", "Cancel"}, {"es", "Cancelar"}};
    for (const auto& c : cases) {
        applyAppearance({QString::fromLatin1(c.setting), QStringLiteral("light")});
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QLatin1String(c.cancel)) << c.setting;
    }
}

} // namespace
} // namespace brixo

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
