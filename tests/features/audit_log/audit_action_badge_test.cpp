/*
 * Checks how audit actions look, from the style table up to the drawn badge. The first test
 * compares the C++ styles with a full list of colors and icons, the second reads them by stored
 * name as QML does, and the third draws all badges in a window and inspects one closely. The sale
 * action links them: its purple in the table is the color expected in the badge's fill, label and
 * icon.
 */
#include "core/icons/icon_table.h"
#include "core/l10n/l10n.h"
#include "features/audit_log/audit_action_styles.h"
#include "screen_harness.h"

#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

namespace brixo {
namespace {

TEST(AuditActionStylesTest, EachActionHasItsTintAndADrawableIcon) {
    struct StyleCase {
        AuditAction action;
        QRgb color;
        const char* icon;
    };
    // One row per action, 22 in all. The loop sees just what is listed, so a new action needs its
    // own row here. Colors and icons may repeat: create and comandaCreate share both.
    const StyleCase cases[] = {
        {AuditAction::create, 0xFF4CAF50, "add_circle"},
        {AuditAction::update, 0xFF2196F3, "edit"},
        {AuditAction::delete_, 0xFFF44336, "delete"},
        {AuditAction::login, 0xFF009688, "login"},
        {AuditAction::logout, 0xFF009688, "logout"},
        {AuditAction::sale, 0xFF9C27B0, "point_of_sale"},
        {AuditAction::return_, 0xFFFF9800, "undo"},
        {AuditAction::purchase, 0xFF3F51B5, "shopping_cart"},
        {AuditAction::stockAdjustment, 0xFF795548, "inventory"},
        {AuditAction::settingsChange, 0xFF9E9E9E, "settings"},
        {AuditAction::openWorkingTurn, 0xFF8BC34A, "lock_open"},
        {AuditAction::closeWorkingTurn, 0xFFFF5722, "lock_clock"},
        {AuditAction::comandaCreate, 0xFF4CAF50, "add_circle"},
        {AuditAction::comandaUpdate, 0xFF2196F3, "edit"},
        {AuditAction::comandaCancel, 0xFFF44336, "cancel"},
        {AuditAction::preSaleCreate, 0xFF9C27B0, "receipt"},
        {AuditAction::preSalePay, 0xFF4CAF50, "payment"},
        {AuditAction::preSaleCancel, 0xFFF44336, "cancel"},
        {AuditAction::assignAreas, 0xFF3F51B5, "map"},
        {AuditAction::cartAction, 0xFF00BCD4, "shopping_cart"},
        {AuditAction::exportData, 0xFF607D8B, "file_download"},
        {AuditAction::printTicket, 0xFF607D8B, "print"},
    };
    for (const StyleCase& c : cases) {
        const AuditActionStyle style = auditActionStyle(c.action);
        // rgba() includes the alpha, so the leading 0xFF also requires an opaque color.
        EXPECT_EQ(style.color.rgba(), c.color) << toName(c.action).toStdString();
        EXPECT_EQ(style.iconName, c.icon) << toName(c.action).toStdString();
        // A matching name is not enough: it must also be found in the icon table, or there would
        // be nothing to draw.
        EXPECT_TRUE(namedIcon(style.iconName)) << c.icon;
    }
}

TEST(AuditActionStylesTest, QmlReadsTheStylesByStoredName) {
    setCurrentLanguage(AppLanguage::en);
    const AuditActionStyles styles;
    // The size and both ends pin the order as well as the number of names, which the badge grid
    // and the filter choices rely on.
    EXPECT_EQ(styles.actionNames().size(), 22);
    EXPECT_EQ(styles.actionNames().first(), "create");
    EXPECT_EQ(styles.actionNames().last(), "printTicket");
    // The stored names keep the trailing underscore that the enumerators need because return and
    // delete are C++ keywords.
    EXPECT_EQ(styles.color("return_"), QColor(0xFF, 0x98, 0x00));
    EXPECT_EQ(styles.label("return_"), currentL10n().sDevolucion());
    // An unknown name still gives something to show: a question icon, and the name itself as its
    // label.
    EXPECT_EQ(styles.iconName("nonsense"), "help_outline");
    EXPECT_EQ(styles.label("nonsense"), "nonsense");
}

// Every badge in a column, in the theme's mode.
std::unique_ptr<QQuickWindow> showAllBadges(test::ScreenHarness& harness, const char* mode) {
    // The mode is spliced in as a quoted QML string, for example BrixoTheme.mode = "dark". Two
    // columns hold the 22 badges in 11 rows, and the narrow badge sits below them at y 350, inside
    // the window's height of 390. Its width of 60 is meant to be too small for the label.
    const QByteArray body = QByteArray("Rectangle { anchors.fill: parent; color: BrixoTheme.surface\n"
                                       "Component.onCompleted: BrixoTheme.mode = \"") +
                            mode +
                            "\"\nGrid { x: 8; y: 8; columns: 2; spacing: 6\n"
                            "Repeater { model: AuditActionStyles.actionNames()\n"
                            "AuditActionBadge { required property string modelData; action: modelData;"
                            " objectName: \"badge_\" + modelData } } }\n"
                            "AuditActionBadge { objectName: \"narrowBadge\"; x: 8; y: 350; width: 60;"
                            " action: \"closeWorkingTurn\" } }";
    return harness.show("import Brixo.AuditLog\nimport Brixo.Theme", body, {}, {420, 390});
}

TEST(AuditActionBadgeTest, DrawsEveryActionInBothThemes) {
    // Spanish, because the sale label is compared with "Venta" below.
    setCurrentLanguage(AppLanguage::es);
    test::ScreenHarness harness;
    for (const char* mode : {"light", "dark"}) {
        // Each theme gets a new window; the previous one is destroyed at the end of its round.
        auto window = showAllBadges(harness, mode);
        ASSERT_TRUE(window);
        ASSERT_TRUE(test::ScreenHarness::find(*window, "narrowBadge"));
        // Searched from the content item because Repeater delegates are reached through the item
        // tree.
        QQuickItem* sale = test::ScreenHarness::findNamed(window->contentItem(), "badge_sale");
        ASSERT_TRUE(sale) << test::ScreenHarness::warnings().join('\n').toStdString();
        const QColor purple(0x9C, 0x27, 0xB0);
        EXPECT_EQ(sale->property("radius").toReal(), 8.0);
        const QColor fill = sale->property("color").value<QColor>();
        // rgb() ignores the alpha, so the tint is compared here and its transparency apart. The
        // tolerance absorbs rounding of the alpha: 0.15 held in 8 bits is 38/255, about 0.149.
        EXPECT_EQ(fill.rgb(), purple.rgb());
        EXPECT_NEAR(fill.alphaF(), 0.15, 0.01);
        // border is a grouped property, an object of its own whose width and color are read in a
        // second step.
        QObject* border = sale->property("border").value<QObject*>();
        ASSERT_TRUE(border);
        EXPECT_EQ(border->property("width").toReal(), 0.5);
        EXPECT_NEAR(border->property("color").value<QColor>().alphaF(), 0.3, 0.01);

        QQuickItem* label = test::ScreenHarness::findNamed(sale, "auditActionLabel");
        ASSERT_TRUE(label);
        EXPECT_EQ(label->property("text").toString(), "Venta");
        // Comparing whole QColor values includes the alpha, so the label must be fully opaque,
        // unlike the fill and the border.
        EXPECT_EQ(label->property("color").value<QColor>(), purple);
        EXPECT_EQ(label->property("font").value<QFont>().weight(), QFont::DemiBold);
        QQuickItem* icon = test::ScreenHarness::findNamed(sale, "auditActionIcon");
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->property("size").toReal(), 14.0);
        EXPECT_EQ(icon->property("color").value<QColor>(), purple);

        QQuickItem* narrow = test::ScreenHarness::findNamed(window->contentItem(), "narrowBadge");
        ASSERT_TRUE(narrow);
        QQuickItem* cut = test::ScreenHarness::findNamed(narrow, "auditActionLabel");
        ASSERT_TRUE(cut);
        // Text sets truncated when it elides, so this shows that the label yields to the badge's
        // width instead of running past it.
        EXPECT_TRUE(cut->property("truncated").toBool());

        EXPECT_TRUE(test::ScreenHarness::screenshot(*window, QStringLiteral("audit_badges_%1").arg(mode)));
    }
    EXPECT_TRUE(test::ScreenHarness::warnings().isEmpty())
        << test::ScreenHarness::warnings().join('\n').toStdString();
}

} // namespace
} // namespace brixo
