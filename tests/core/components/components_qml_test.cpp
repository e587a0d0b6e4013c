/*
 * Loads the shared QML components in real windows and drives them with keys, clicks and wheel
 * events, then reads back properties, positions, colours and pixels. The fixture puts a table, an
 * item list and an item's details into the engine's root context, where the QML snippets find them
 * by name. Tests show a snippet, find items by object name or by text, and act on them. Many end
 * by checking that QML logged no warnings. Theme, currencies and the warnings list are shared by
 * the whole process, so a test that changes them has to put them back or clear them first.
 */
#include "core/components/currency_context.h"
#include "core/components/date_range_picker_model.h"
#include "core/components/dirty_tracker.h"
#include "core/components/image_picker_model.h"
#include "core/components/inventory_item_details.h"
#include "core/components/inventory_item_list_model.h"
#include "core/components/memory_images.h"
#include "core/components/sortable_table_model.h"
#include "core/forms/form_group.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "core/theme/brixo_theme.h"
#include "data/records/ingredient.h"
#include "data/records/product.h"
#include "screen_harness.h"
#include "screenshot_folder.h"
#include "signal_waits.h"

#include <QAccessible>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

// The modules may be linked statically. Each macro refers to its plugin so that the linker keeps
// it; without that the matching import in the snippets would fail to resolve.
Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_FormsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)

namespace brixo {
namespace {

using test::ScreenHarness;

struct DemoRow {
    QString name;
    double amount;
    bool operator==(const DemoRow&) const = default;
};

// The table the snippets and the gallery show.
std::unique_ptr<SortableTableModelOf<DemoRow>> demoTable() {
    // Sorting reads the raw values, so amounts order as numbers and not as text. The widths 160
    // and 100 add up to 260, which is what makes a table 200 wide overflow in the tests below.
    SortableTable<DemoRow> table(
        {{"Name", [](const DemoRow& r) { return SortValue(r.name); }, false, 160, true},
         {"Amount", [](const DemoRow& r) { return SortValue(r.amount); }, true, 100, true}},
        0, true);
    // The cell text is separate from the sort value: 2.5 sorts as a number and shows as "2.50".
    auto model =
        std::make_unique<SortableTableModelOf<DemoRow>>(std::move(table), [](const DemoRow& r, int column) {
            return column == 0 ? r.name : QString::number(r.amount, 'f', 2);
        });
    model->setRows({{"Coffee", 2.5}, {"Bread", 1.25}, {"Tea", 3}});
    return model;
}

// The id is built from the name before the name is moved into the row; swapping those two steps
// would leave the id with little more than "-id".
Product demoProduct(QString name, qint64 stock, qint64 stockMin) {
    Product row{};
    row.id = name + QStringLiteral("-id");
    row.name = std::move(name);
    row.code = QStringLiteral("CODE");
    row.unitaryPriceBuy = 1.5;
    row.unitaryPriceSell = 2500.5;
    row.stock = stock;
    row.stockMin = stockMin;
    row.taxId = QStringLiteral("tax");
    row.active = true;
    return row;
}

// The three items differ on purpose: a product in stock, an ingredient whose 0.004 g lies below
// its minimum of 1, and a product with none left. The ingredient carries "cafe-1" as its code
// while a product has "Café" in its name, which lets the search test tell a match by name from a
// match by code.
std::vector<InventoryItemViewModel> demoItems() {
    Ingredient milk{};
    milk.id = QStringLiteral("milk");
    milk.name = QStringLiteral("Leche");
    milk.code = QStringLiteral("cafe-1");
    milk.stock = 0.004;
    milk.stockMin = 1;
    milk.unit = UnitType::g;
    return {ProductViewModel::fromEntity(demoProduct(QStringLiteral("Café con leche"), 12, 2)),
            IngredientViewModel::fromIngredient(milk),
            ProductViewModel::fromEntity(demoProduct(QStringLiteral("Té"), 0, 0))};
}

// Replaces the currencies of the one shared context. Without the euro just the base remains, the
// case in which amounts have no equivalents to offer.
void useCurrencies(bool withEuro) {
    const CurrencyViewModel usd{QStringLiteral("u"),         QStringLiteral("USD"),
                                QStringLiteral("US Dollar"), 1.0,
                                QStringLiteral("US$"),       true};
    const CurrencyViewModel eur{
        QStringLiteral("e"), QStringLiteral("EUR"), QStringLiteral("Euro"), 1.1, QStringLiteral("€"), false};
    auto* context = CurrencyContext::instance();
    context->setBase(usd);
    const QList<CurrencyViewModel> list = withEuro ? QList{usd, eur} : QList{usd};
    context->setCurrencies(list);
    context->setLocalCurrencies(list);
}

// Gives a reference to the harness's own list, so clearing it here empties the list that later
// warnings are read from.
QStringList& warnings() {
    return ScreenHarness::warnings();
}

class ComponentsQmlTest : public testing::Test {
protected:
    void SetUp() override {
        // The context properties are set before a test shows its QML, so the names already resolve
        // when the first bindings run. The engine gets plain pointers; the fixture keeps owning
        // the models.
        MemoryImages::install(m_harness.engine());
        QQmlContext* context = m_harness.engine().rootContext();
        context->setContextProperty(QStringLiteral("demoTable"), m_table.get());
        m_items.setItems(demoItems());
        context->setContextProperty(QStringLiteral("demoItems"), &m_items);
        // The details show the first demo item, the product "Café con leche".
        m_details.setItem(demoItems().front());
        context->setContextProperty(QStringLiteral("demoDetails"), &m_details);
        // Set for every test, so one that ended early with a single currency doesn't affect the
        // next.
        useCurrencies(true);
    }

    // Shows the QML in a window and lets it lay out and render.
    std::unique_ptr<QQuickWindow> show(const QByteArray& qml) {
        // The caller owns the window. Items found in it are valid only while that pointer is kept.
        return m_harness.show("import Brixo.Theme", qml, {});
    }

    // Shown or not, without waiting.
    static QQuickItem* find(QQuickWindow* window, const char* name) {
        // Gives null when no item has the name, so check the result before using it where the item
        // may be absent.
        return window->findChild<QQuickItem*>(QString::fromLatin1(name));
    }

    // The application and the engine come first.
    ScreenHarness m_harness;
    // Being declared after the harness, the models are created once the application exists and
    // destroyed before the engine. The windows are locals of the tests and are gone earlier still.
    std::unique_ptr<SortableTableModelOf<DemoRow>> m_table = demoTable();
    InventoryItemListModel m_items;
    InventoryItemDetails m_details;
};

TEST_F(ComponentsQmlTest, EveryComponentLoadsWithoutWarningsInBothThemes) {
    // Each snippet is the whole content of its own window. Several pass awkward input on purpose:
    // a date that is not a number, a picture path that doesn't exist, an icon search without
    // results, and text in less width than it needs.
    const char* snippets[] = {
        "BrixoIcon { code: 62124 }",
        "BrixoIcon { code: -2; size: 20 }",
        "BrixoIcon { code: -14; color: 'red' }",
        "NamedIcon { name: 'close' }",
        "BrixoButton { text: 'Ghost'; variant: BrixoButton.Ghost }",
        "BrixoPrimaryButton { text: 'Save'; iconName: 'check'; loading: true }",
        "BrixoDeleteButton { text: 'Delete' }",
        "BrixoContainer { Text { text: 'x' } }",
        "BrixoOutlinerContainer { Text { text: 'x' } }",
        "BrixoFilterChip { label: 'Today'; selected: true }",
        "SectionLabel { iconName: 'place'; text: 'Areas' }",
        "BrixoLogo {}",
        "BrixoTextInput { width: 300; label: 'Name'; password: true }",
        "BrixoNumberInput { width: 300; label: 'Amount'; prefix: '$' }",
        "EmptyState { title: 'None'; message: 'Nothing yet'; actionLabel: 'Add'; hasAction: true }",
        "ErrorState { title: 'Failed'; message: 'Locked'; canRetry: true }",
        "EmptyInfo { text: 'No results' }",
        "CopyableId { identifier: 'abc' }",
        "ResponsiveFloatingButton { label: 'Create' }",
        "ResponsiveKpiGrid { width: 500; tiles: [Rectangle { implicitHeight: 10 }, Rectangle { "
        "implicitHeight: 10 },"
        " Rectangle { implicitHeight: 10 }] }",
        "InfoIcon { title: 't'; message: 'm' }",
        "FieldWithInfo { width: 400; title: 'Name'; explanation: 'Shown on the receipt'; OutlinedField { "
        "label: 'Name' } }",
        "FieldWithInfo { width: 300 }",
        "DetailRow { width: 400; iconName: 'tag'; label: 'ID'; valueComponent: Component { CopyableId { "
        "identifier: 'abc' } } }",
        "DetailRow { width: 400; iconName: 'label'; label: 'Name'; value: 'IVA' }",
        "SnackbarHost { Component.onCompleted: show('Saved', SnackbarHost.Success) }",
        "DialogScrollableContent { Text { text: 'body' } }",
        "SortableDataTable { width: 500; height: 300; model: demoTable }",
        "SortableDataTable { width: 300; height: 200; model: demoTable; rowTapEnabled: true\n"
        " cellDelegate: Component { Text { property string cellText; property int rowIndex; property int "
        "columnIndex;"
        " text: cellText + rowIndex + columnIndex } } }",
        "ReportFiltersBar { width: 700 }",
        "ReportFiltersBar { width: 400; start: new Date(2026, 11, 1); leading: Component { Text { text: 'L' "
        "} } }",
        "DateRangePicker { width: 320 }",
        "DateRangeDialog { Component.onCompleted: openOn(new Date(2026, 11, 1), new Date(NaN)) }",
        "CurrencyText { amount: 2500.5; prefix: '$'; hint: true }",
        "CurrencyText { amount: 12; showCode: true; fit: true; width: 40 }",
        "CurrencyRatesCard { width: 400 }",
        "BrixoColorPicker { width: 400; colorValue: 0xFF388E3C }",
        "ImagePicker { width: 500 }",
        "UserAvatar { name: 'Ana María'; avatarPath: '/no/such/file.png'; diameter: 40; bordered: true }",
        "BrixoIconPicker { width: 400; iconCode: 62124 }",
        "BrixoIconPicker { width: 400; query: 'zzzz' }",
        "CurrencyPopup { Component.onCompleted: showFor(null, 110, true) }",
        "BinaryDialog { title: 'Delete'; message: 'Sure?'; destructive: true; Component.onCompleted: open() "
        "}",
        "InventoryItemSearchField { width: 400; model: demoItems; showKind: true; "
        "Component.onCompleted: field.forceActiveFocus() }",
        "InventoryItemCard { width: 200; height: 200; name: 'Latte'; price: 3; stockChip: '3 available'; "
        "lowStock: true; active: false; canEdit: true; canDelete: true }",
        "InventoryItemGrid { width: 700; height: 500; model: demoItems; tooltip: 'Open' }",
        "ScrollView { width: 600; height: 500; ItemInventoryDetailsView { width: 560; details: demoDetails } "
        "}",
        "ResponsiveDialog { title: 'Dialog'; subtitle: 'Sub'; Component.onCompleted: open()\n"
        " Text { text: 'body' }\n actions: [ BrixoPrimaryButton { text: 'OK' } ] }",
    };
    for (const char* mode : {"light", "dark"}) {
        // The mode is set before the window is made, so a snippet is created under the theme being
        // checked rather than switched to it.
        BrixoTheme::instance()->setMode(QString::fromLatin1(mode));
        for (const char* snippet : snippets) {
            SCOPED_TRACE(testing::Message() << mode << ": " << snippet);
            // Cleared before loading, so a warning is reported against the snippet that caused it
            // and not against a later one.
            warnings().clear();
            const auto window = show(snippet);
            EXPECT_TRUE(warnings().isEmpty()) << warnings().join(QLatin1Char('\n')).toStdString();
        }
    }
    // The theme object outlives the test, so light is put back for those that follow.
    BrixoTheme::instance()->setMode(QStringLiteral("light"));
}

// Every variant's label against its own background, enabled at 4.5:1 and disabled at 3:1, in both themes;
// a disabled button keeps its full opacity (a faded one loses its contrast against the page).
TEST_F(ComponentsQmlTest, ButtonLabelsKeepTheirContrastEnabledAndDisabled) {
    // The switch drives all four buttons, so one property change moves them between enabled and
    // disabled. The primary button is switched through hasAction and the others through enabled;
    // the check on isEnabled below shows that both ways end in the same state.
    auto window = show("Column {\n"
                       " BrixoPrimaryButton { objectName: 'primary'; text: 'Save'; hasAction: on.checked }\n"
                       " BrixoDeleteButton { objectName: 'delete'; text: 'Delete'; enabled: on.checked }\n"
                       " BrixoButton { objectName: 'ghost'; text: 'Ghost'; variant: BrixoButton.Ghost; "
                       "enabled: on.checked }\n"
                       " BrixoButton { objectName: 'outline'; text: 'Outline'; variant: BrixoButton.Outline; "
                       "enabled: on.checked }\n"
                       " Switch { id: on; objectName: 'on'; checked: true } }");
    ASSERT_TRUE(window);
    for (const char* mode : {"light", "dark"}) {
        BrixoTheme::instance()->setMode(QString::fromLatin1(mode));
        for (const bool enabled : {true, false}) {
            find(window.get(), "on")->setProperty("checked", enabled);
            // Gives the window's event loop time to apply the new state before colours are read.
            QTest::qWait(20);
            for (const char* name : {"primary", "delete", "ghost", "outline"}) {
                SCOPED_TRACE(std::string(mode) + " " + name + (enabled ? " enabled" : " disabled"));
                QQuickItem* button = find(window.get(), name);
                ASSERT_TRUE(button);
                EXPECT_EQ(button->isEnabled(), enabled);
                EXPECT_DOUBLE_EQ(button->opacity(), 1.0);
                const QColor label = button->property("contentColor").value<QColor>();
                QColor back = qvariant_cast<QObject*>(button->property("background"))
                                  ->property("color")
                                  .value<QColor>();
                // A background that lets the page through has no colour of its own to measure
                // against, so the theme's surface takes its place.
                if (back.alpha() < 255)
                    back = BrixoTheme::instance()->surface();
                // For example, a pair at 3.2:1 passes for a disabled button and fails for an
                // enabled one.
                EXPECT_GE(ScreenHarness::contrastRatio(label, back), enabled ? 4.5 : 3.0)
                    << label.name().toStdString() << " on " << back.name().toStdString();
            }
        }
    }
    BrixoTheme::instance()->setMode(QStringLiteral("light"));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join('\n').toStdString();
}

// A question reads in both themes: its message in the theme's font and a text colour that stands out on the
// dialog's surface. The discard question's message kept the default black, unreadable in the dark theme.
TEST_F(ComponentsQmlTest, AQuestionsMessageReadsInBothThemes) {
    struct Case {
        const char* qml;
        QString message;
    };
    // The first question gets its message from the snippet. The second supplies its own, so the
    // expected text comes from the current translation.
    const Case cases[] = {
        {"BinaryDialog { objectName: 'question'; title: 'Borrar'; message: 'Se borrará todo.' }",
         QStringLiteral("Se borrará todo.")},
        {"DiscardChangesDialog { objectName: 'question' }", currentL10n().discardChangesBody()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qml);
        auto window = show(c.qml);
        ASSERT_TRUE(window);
        QObject* question = window->findChild<QObject*>(QStringLiteral("question"));
        ASSERT_TRUE(question);
        QMetaObject::invokeMethod(question, "open");
        QQuickItem* message = nullptr;
        // The message is looked up until it appears, because the dialog's content may not be there
        // right after open returns. The assignment inside the condition keeps the found item for
        // the checks that follow.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (message = ScreenHarness::findText(window->contentItem(), c.message)) != nullptr; }, test::loadedWaitMs));
        for (const char* mode : {"light", "dark"}) {
            SCOPED_TRACE(mode);
            BrixoTheme::instance()->setMode(QString::fromLatin1(mode));
            // The same open dialog is switched between themes, so this also checks that the colour
            // follows a change of mode and is not just read once.
            QTest::qWait(20);
            const QColor ink = message->property("color").value<QColor>();
            const QColor surface = BrixoTheme::instance()->surfaceContainerLowest();
            EXPECT_GE(ScreenHarness::contrastRatio(ink, surface), 4.5)
                << ink.name().toStdString() << " on " << surface.name().toStdString();
            // The family is compared with the theme's, since text outside a styled control would
            // otherwise fall back to the application's default font.
            EXPECT_EQ(message->property("font").value<QFont>().family(),
                      BrixoTheme::instance()->fontFamily());
        }
        BrixoTheme::instance()->setMode(QStringLiteral("light"));
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join('\n').toStdString();
}

// A card's hint never opens above the card: the first row's covered the search field and the category
// chips above the grid.
TEST_F(ComponentsQmlTest, ACardsHintOpensBelowTheCard) {
    // The grid starts at y 100 to leave room above the first row. At y 0 a hint could not open
    // above the card in any case, and the test would prove nothing.
    auto window = show("InventoryItemGrid { objectName: 'grid'; y: 100; width: 600; height: 400; "
                       "model: demoItems; tooltip: 'Tap to add' }");
    ASSERT_TRUE(window);
    QQuickItem* tip = nullptr;
    QQuickItem* card = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The card is recognised by having both an isProduct and a stockChip property, as
            // cards made by the grid carry no object name the test could use.
            card = ScreenHarness::findShown(window->contentItem(), [](QQuickItem* item) {
                return item->property("isProduct").isValid() && item->property("stockChip").isValid();
            });
            return card != nullptr;
        }, test::loadedWaitMs));
    const QPointF centre = card->mapToScene(QPointF(card->width() / 2, card->height() / 2));
    // Moving the pointer to the card's centre is what opens the hint, so the position has to be in
    // scene coordinates, as the window expects.
    QTest::mouseMove(window.get(), centre.toPoint());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return (tip = ScreenHarness::findShown(window->contentItem(), [](QQuickItem* item) {
                        return item->property("text").toString() == "Tap to add";
                    })) != nullptr;
        }, test::loadedWaitMs));
    // Both tops are taken in scene coordinates, because the hint and the card have different
    // parents and their own y values can't be compared.
    EXPECT_GE(tip->mapToScene(QPointF(0, 0)).y(), card->mapToScene(QPointF(0, 0)).y());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join('\n').toStdString();
}

TEST_F(ComponentsQmlTest, NumberInputFiltersTypingAndSteps) {
    // Declared before the window, so the form and its control outlive the input that is tied to
    // them.
    FormGroup form;
    auto* amount = form.addControl(QStringLiteral("amount"));
    const auto window = show("BrixoNumberInput { objectName: 'input'; width: 400 }");
    ASSERT_TRUE(window);
    auto* input = find(window.get(), "input");
    ASSERT_TRUE(input);
    // The control is handed over as a plain QObject pointer, the type wrapped in the variant for
    // the QML property.
    input->setProperty("control", QVariant::fromValue(static_cast<QObject*>(amount)));
    auto* field = qvariant_cast<QQuickItem*>(input->property("field"));
    field->forceActiveFocus();

    // A separator typed first gets a leading zero, so the text can be read as a number from the
    // start.
    QTest::keyClick(window.get(), Qt::Key_Period);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("0."));
    // Three nines are typed and two are kept: the third would be a third decimal, and the field
    // refuses it.
    for (const char digit : {'9', '9', '9'})
        QTest::keyClick(window.get(), digit);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("0.99"));
    // A comma counts as a separator just as the period does, so it is refused once one is present.
    QTest::keyClick(window.get(), Qt::Key_Comma);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("0.99")) << "a second separator is refused";
    EXPECT_DOUBLE_EQ(amount->value().toDouble(), 0.99);

    // The link works both ways: above, typing changed the control's value; here a new value in the
    // control rewrites the text.
    amount->setValue(2.75);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("2.75"));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(QLatin1Char('\n')).toStdString();
}

// The calendar's days take taps up to its last day: every day was greyed out and refused the tap.
TEST_F(ComponentsQmlTest, TwoTapsOnTheCalendarPickARangeUpToItsLastDay) {
    const auto window = show("DateRangePicker { objectName: 'calendar'; width: 320 }");
    ASSERT_TRUE(window);
    auto* picker = qvariant_cast<DateRangePickerModel*>(find(window.get(), "calendar")->property("picker"));
    ASSERT_TRUE(picker);
    // The maximum is set before the range, and the 28th used at the end lies three days after it.
    picker->setMaximum(QDate(2025, 3, 25));
    // Starts from a complete range in March 2025, so the first tap has to begin a new range and
    // the second has to close it.
    picker->reset(QDate(2025, 3, 10), QDate(2025, 3, 12));
    QTest::qWait(20);
    // Days are found by their text. The assertion leaves just this function when a day is missing;
    // the test itself goes on.
    const auto tapDay = [&](const char* day) {
        QQuickItem* cell = ScreenHarness::findText(window->contentItem(), QString::fromLatin1(day));
        ASSERT_TRUE(cell) << day;
        ScreenHarness::click(*window, cell);
    };
    // The two taps replace the 10th to the 12th with the 3rd to the 20th.
    tapDay("3");
    tapDay("20");
    EXPECT_EQ(picker->start(), QDate(2025, 3, 3));
    EXPECT_EQ(picker->end(), QDate(2025, 3, 20));
    tapDay("28");
    EXPECT_EQ(picker->start(), QDate(2025, 3, 3)) << "a day after the last one takes no tap";
    EXPECT_EQ(picker->end(), QDate(2025, 3, 20));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(QLatin1Char('\n')).toStdString();
}

// Escape is a close attempt like any other: a clean editor closes at once, a changed one asks first, and
// Escape on that question keeps editing. Escape reached the page under the dialog and did nothing.
TEST_F(ComponentsQmlTest, EscapeClosesAnEditorAskingFirstWhenSomethingChanged) {
    const auto window = show("Item { anchors.fill: parent\n"
                             " DirtyTracker { id: tracker; objectName: 'tracker' }\n"
                             " ResponsiveDialog { objectName: 'editor'; title: 'Tax'\n"
                             "  guard: UnsavedChangesGuard { tracker: tracker }\n"
                             "  OutlinedField { objectName: 'name'; label: 'Name'; width: 200 } } }");
    ASSERT_TRUE(window);
    auto* editor = window->findChild<QObject*>(QStringLiteral("editor"));
    auto* tracker = window->findChild<DirtyTracker*>(QStringLiteral("tracker"));
    ASSERT_TRUE(editor && tracker);
    const auto opened = [&] { return editor->property("opened").toBool(); };
    // Gives the title's item or null, so it can be tested like a yes or no. The text comes from
    // the current translation, so the test doesn't depend on the language.
    const auto question = [&] {
        return ScreenHarness::findText(window->contentItem(), currentL10n().discardChangesTitle());
    };
    // The pause lets a closing dialog finish its animation, so the checks after it see the final
    // state.
    const auto escape = [&] {
        QTest::keyClick(window.get(), Qt::Key_Escape);
        QTest::qWait(300);
    };

    QMetaObject::invokeMethod(editor, "open");
    ASSERT_TRUE(QTest::qWaitFor(opened, test::loadedWaitMs));
    escape();
    EXPECT_FALSE(opened()) << "a clean editor closes on Escape";

    QMetaObject::invokeMethod(editor, "open");
    ASSERT_TRUE(QTest::qWaitFor(opened, test::loadedWaitMs));
    // The field takes the focus first, so Escape is pressed where a user would press it: in a
    // field inside the dialog rather than on the dialog itself.
    ScreenHarness::click(*window, ScreenHarness::find(*window, QStringLiteral("name")));
    QTest::keyClick(window.get(), Qt::Key_A);
    // This snippet doesn't tie the field to the tracker, so the letter typed doesn't count as a
    // change. The test marks it by hand.
    tracker->mark();
    escape();
    EXPECT_TRUE(opened());
    ASSERT_TRUE(question()) << "Escape in a field of a changed editor asks first";
    escape();
    EXPECT_FALSE(question()) << "Escape on the question keeps editing";
    EXPECT_TRUE(opened());
    // Asks for the third time, now to answer it. The editor is still open because the earlier
    // Escape closed just the question.
    escape();
    QQuickItem* discard = ScreenHarness::findText(window->contentItem(), currentL10n().commonDiscard());
    ASSERT_TRUE(discard);
    ScreenHarness::click(*window, discard);
    // Closing is waited for rather than read at once, since the dialog may still be animating
    // after the click.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !opened(); }, test::loadedWaitMs)) << "Discard closes the editor";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(QLatin1Char('\n')).toStdString();
}

// A field's label stays readable while it is typed in: it stands in the empty field and rises onto the
// top border with the focus; a hint shows only then. The label was the placeholder and went with the
// first letter.
TEST_F(ComponentsQmlTest, AFieldsLabelRisesAboveWhatIsTypedAndTheHintShowsOnlyThen) {
    // The column starts at y 30 so that the first field's label has room to rise above its border
    // inside the window.
    const auto window = show("Column { y: 30; spacing: 30\n"
                             " OutlinedField { objectName: 'name'; width: 300; label: 'Name' }\n"
                             " OutlinedField { objectName: 'code'; width: 300; label: 'Code'; "
                             "placeholderText: 'Scan or type' } }");
    ASSERT_TRUE(window);
    QQuickItem* name = find(window.get(), "name");
    QQuickItem* code = find(window.get(), "code");
    ASSERT_TRUE(name && code);
    QQuickItem* label = ScreenHarness::findNamed(name, QStringLiteral("fieldLabel"));
    ASSERT_TRUE(label);
    ASSERT_TRUE(label->isVisible());
    EXPECT_TRUE(ScreenHarness::findText(label, QStringLiteral("Name")));
    EXPECT_GT(label->y(), 0) << "at rest the label stands inside the field";
    // The hint's text is set throughout. Whether it is seen depends on its colour, so a fully
    // transparent one counts as hidden.
    const auto hintShown = [&] { return code->property("placeholderTextColor").value<QColor>().alpha() > 0; };
    EXPECT_FALSE(hintShown()) << "at rest the label, not the hint, stands in the field";

    ScreenHarness::click(*window, name);
    for (const char key : {'A', 'n', 'a'})
        QTest::keyClick(window.get(), key);
    // Moving the focus to the second field settles two things at once: the first label must now
    // stay up because of its text and not because of the focus, and the second field must show its
    // hint.
    ScreenHarness::click(*window, code);
    QTest::qWait(300);
    EXPECT_EQ(name->property("text").toString(), "Ana");
    EXPECT_TRUE(label->isVisible()) << "the label stays once something is typed";
    // With the label's centre at y 0 of the field, the border runs through its middle. At rest y
    // was above 0, so this is a real move.
    EXPECT_NEAR(label->y() + label->height() / 2, 0, 1) << "it sits on the top border";
    EXPECT_TRUE(hintShown()) << "the focused field shows its hint under the raised label";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(QLatin1Char('\n')).toStdString();
}

// Shows a message on the snackbar host named "bars" and gives its bar once it is on screen.
QQuickItem* showSnackbar(QQuickWindow* window, const QString& message) {
    // An untyped QML function takes its arguments as QVariant when called from C++. Its parameters
    // are all passed, the two after the message as empty values.
    QMetaObject::invokeMethod(window->findChild<QQuickItem*>(QStringLiteral("bars")), "show",
                              Q_ARG(QVariant, message), Q_ARG(QVariant, QVariant()),
                              Q_ARG(QVariant, QVariant()));
    QQuickItem* bar = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            // The bar is recognised by its message, so a snackbar already on screen with another
            // text isn't taken for it. After two seconds without a match the result is null, which
            // callers assert on.
            bar = ScreenHarness::findShown(window->contentItem(), [&message](QQuickItem* item) {
                return item->property("message").toString() == message;
            });
            return bar != nullptr;
        },
        2000);
    return shown ? bar : nullptr;
}

// The equivalents card and each snackbar say what they are to a screen reader: both had no name.
TEST_F(ComponentsQmlTest, TheEquivalentsCardAndASnackbarHaveAccessibleNames) {
    const auto window = show("Item { anchors.fill: parent\n"
                             " SnackbarHost { id: bars; objectName: 'bars' }\n"
                             " CurrencyPopup { objectName: 'popup' } }");
    ASSERT_TRUE(window);
    // Accessible is an attached property, so its name resolves only within the item's own QML
    // context. That context is therefore passed along.
    const auto spoken = [](QQuickItem* item, const char* what) {
        return QQmlProperty::read(item, QStringLiteral("Accessible.") + QLatin1String(what),
                                  qmlContext(item));
    };
    QObject* popup = window->findChild<QObject*>(QStringLiteral("popup"));
    ASSERT_TRUE(popup);
    // The popup is opened without an anchor item, for an amount of 110.
    QMetaObject::invokeMethod(popup, "showFor", Q_ARG(QVariant, QVariant::fromValue<QObject*>(nullptr)),
                              Q_ARG(QVariant, 110), Q_ARG(QVariant, true));
    QTest::qWait(250);
    // The name is read from the popup's content item, because a popup is not itself an item that a
    // screen reader could reach.
    auto* card = qvariant_cast<QQuickItem*>(popup->property("contentItem"));
    ASSERT_TRUE(card);
    EXPECT_EQ(spoken(card, "name").toString(), currentL10n().sEquivalencias());

    QQuickItem* bar = showSnackbar(window.get(), QStringLiteral("Guardado"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(spoken(bar, "name").toString(), "Guardado");
    // The alert role matters as much as the name: it marks the bar as a message that announces
    // itself rather than as ordinary text.
    EXPECT_EQ(spoken(bar, "role").toInt(), int(QAccessible::AlertMessage));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(QLatin1Char('\n')).toStdString();
}

// A button's tooltip at the bottom edge and a snackbar shown meanwhile: the tip opens above the message.
TEST_F(ComponentsQmlTest, ATooltipNearTheBottomEdgeKeepsClearOfTheSnackbars) {
    const auto window =
        show("Item { anchors.fill: parent\n"
             " SnackbarHost { id: bars; objectName: 'bars' }\n"
             " Button { objectName: 'low'; anchors.horizontalCenter: parent.horizontalCenter;\n"
             "   anchors.bottom: parent.bottom; anchors.bottomMargin: 4; text: 'Pagar';\n"
             "   ToolTip.text: 'Imprimir pre-venta' } }");
    ASSERT_TRUE(window);
    // The snackbar has to be on screen before the tip opens, since the tip's place is what must
    // take it into account.
    QQuickItem* bar = showSnackbar(window.get(), QStringLiteral("Guardado"));
    ASSERT_TRUE(bar);
    // Hovered again: the tip opens anew while the snackbar is shown.
    auto* low = find(window.get(), "low");
    // Setting the attached property stands in for the pointer. Hiding comes first, as setting it
    // to true on a tip already shown would change nothing.
    QQmlProperty(low, QStringLiteral("ToolTip.visible"), qmlContext(low)).write(false);
    QTest::qWait(100);
    QQmlProperty(low, QStringLiteral("ToolTip.visible"), qmlContext(low)).write(true);
    QQuickItem* tip = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return (tip = ScreenHarness::findText(window->contentItem(), "Imprimir pre-venta")) != nullptr;
        }, test::loadedWaitMs));
    QTest::qWait(300);
    // Both areas are turned into scene rectangles before they are compared, because the text and
    // the bar sit under different parents.
    const QRectF tipArea = tip->mapRectToScene(QRectF(0, 0, tip->width(), tip->height()));
    const QRectF barArea = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height()));
    EXPECT_FALSE(tipArea.intersects(barArea))
        << "tip " << tipArea.y() << "+" << tipArea.height() << ", bar " << barArea.y();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(QLatin1Char('\n')).toStdString();
}

// A dialog opened over a hovered button: the pointer's leave never reaches the button, so only the focus
// moving into the dialog can take its tip away.
TEST_F(ComponentsQmlTest, AShownTooltipClosesWhenADialogTakesTheFocus) {
    const auto window = show("Item { anchors.fill: parent\n"
                             " SnackbarHost { }\n"
                             " Button { objectName: 'plus'; text: '+'; ToolTip.text: 'Aumentar cantidad' }\n"
                             " Popup { objectName: 'dialog'; modal: true; focus: true; x: 100; y: 100;\n"
                             "   width: 200; height: 100 } }");
    ASSERT_TRUE(window);
    auto* plus = find(window.get(), "plus");
    ASSERT_TRUE(plus);
    // The tip is shown through its property and not by hovering, so no pointer movement can be
    // what hides it later.
    QQmlProperty(plus, QStringLiteral("ToolTip.visible"), qmlContext(plus)).write(true);
    // The tip counts as gone both when its text is no longer found and when the item is still
    // there but hidden.
    const auto tipShown = [&] {
        QQuickItem* tip = ScreenHarness::findText(window->contentItem(), "Aumentar cantidad");
        return tip != nullptr && tip->isVisible();
    };
    ASSERT_TRUE(QTest::qWaitFor(tipShown, test::loadedWaitMs));

    QObject* dialog = window->findChild<QObject*>(QStringLiteral("dialog"));
    ASSERT_TRUE(dialog);
    // The popup asks for the focus, and it is this change of focus that the tip must react to.
    QMetaObject::invokeMethod(dialog, "open");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tipShown(); }, test::loadedWaitMs))
        << "the tip stayed over the dialog";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(QLatin1Char('\n')).toStdString();
}

// The co_return, though never reached, makes this a coroutine. The exception is then kept in the
// task and reaches the code awaiting it, as a failed write would, instead of being thrown straight
// out of the call.
QCoro::Task<> refusedExport(TableExport) {
    throw std::runtime_error("The file is locked");
    co_return;
}

TEST_F(ComponentsQmlTest, TableHeaderTapSortsAndAFailedExportShowsAnErrorSnackbar) {
    m_table->setExporter(refusedExport);
    // The table shows what this function returns. The prefix proves that the text went through it
    // and that the raw error wasn't shown.
    m_table->setErrorText(
        [](const std::exception& error) { return QStringLiteral("Friendly: %1").arg(error.what()); });
    const auto window =
        show("SnackbarHost { id: bars }\n"
             "SortableDataTable { objectName: 'table'; width: 500; height: 300; model: demoTable;"
             " snackbars: bars }");
    ASSERT_TRUE(window);
    // The point lies in the header, right of the Name column. Column 1 is Amount, and the sort
    // column is read from the model, so the tap has to travel from the view to it.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(350, 28));
    EXPECT_EQ(m_table->sortColumn(), 1) << "a tap on the Amount header sorts by it";
    m_table->exportAs(SortableTableModel::Xls);
    // The export fails inside a coroutine, so the event loop gets a moment to deliver the error to
    // the snackbar.
    QTest::qWait(20);
    EXPECT_TRUE(
        ScreenHarness::findText(window->contentItem(), QStringLiteral("Friendly: The file is locked")));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(QLatin1Char('\n')).toStdString();
}

// Columns wider than the table scroll sideways; the header scrolls with them and draws nothing past the
// table's edge.
TEST_F(ComponentsQmlTest, ATableWiderThanItsRoomDrawsNoHeaderPastItsEdge) {
    // The red rectangle is wider than the table, so anything the header draws past x 200 would
    // cover the red.
    const auto window = show("Rectangle { width: 500; height: 300; color: 'red'\n"
                             "SortableDataTable { width: 200; height: 300; model: demoTable } }");
    ASSERT_TRUE(window);
    const QImage image = window->grabWindow();
    // Both points are at the header's height: x 300 is outside the table and must still be red, x
    // 100 is inside and must not be. The second check makes sure the table was drawn at all.
    EXPECT_EQ(image.pixelColor(300, 28), QColor(Qt::red));
    EXPECT_NE(image.pixelColor(100, 28), QColor(Qt::red));
}

// The export button stays within a table whose columns need more than its width, also once a column is
// widened, and opens its menu: it stood after the last column, past what the rows could scroll to.
TEST_F(ComponentsQmlTest, TheExportButtonOfATableWiderThanItsRoomStaysInReach) {
    const auto window =
        show("SortableDataTable { objectName: 'table'; width: 200; height: 300; model: demoTable }");
    ASSERT_TRUE(window);
    QQuickItem* table = find(window.get(), "table");
    QQuickItem* button = ScreenHarness::findNamed(table, QStringLiteral("tableExport"));
    ASSERT_TRUE(button);
    // The first round has columns of 160 and 100 in a table 200 wide, 60 too many. The second
    // widens Name to 460, as if a user had dragged it.
    for (const double widened : {0.0, 300.0}) {
        SCOPED_TRACE(widened);
        table->setProperty("baseWidths", QVariantList{160.0 + widened, 100.0});
        QTest::qWait(20);
        // The button's area is expressed in the table's coordinates, so the limits are simply 0
        // and the table's width, however the rows are scrolled.
        const QRectF shown = button->mapRectToItem(table, QRectF(0, 0, button->width(), button->height()));
        EXPECT_GE(shown.left(), 0);
        EXPECT_LE(shown.right(), table->width());
    }
    // Being within the edges is not enough. The click shows that nothing lies over the button and
    // that its menu opens.
    ScreenHarness::click(*window, button);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return ScreenHarness::findText(window->contentItem(), QStringLiteral("Excel (.xlsx)")); }, test::loadedWaitMs));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ComponentsQmlTest, AnUnreadableDroppedPictureShowsAnErrorSnackbar) {
    // Declared before the window, so the control outlives the picker that holds a pointer to it.
    FormControl pictures;
    const auto window = show("SnackbarHost { id: bars }\n"
                             "ImagePicker { objectName: 'picker'; width: 500; snackbars: bars }");
    ASSERT_TRUE(window);
    auto* picker = find(window.get(), "picker");
    picker->setProperty("control", QVariant::fromValue(static_cast<QObject*>(&pictures)));
    // The picker makes its own model. The test reaches in for it, because a real drop can't be
    // produced with simulated mouse events here.
    auto* model = picker->findChild<ImagePickerModel*>();
    ASSERT_TRUE(model);
    // What the drop area hands over for a dropped file that is gone by the time it is read.
    model->addDropped(
        {QUrl::fromLocalFile(QDir::temp().filePath(QStringLiteral("brixo-missing-picture.png")))});
    // Only the start of the message is compared, as the rest carries the error's own text.
    const auto failureNotice = [](QQuickItem* item) {
        return item->property("text").toString().startsWith(
            QStringLiteral("No se pudieron cargar las imágenes: "));
    };
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return ScreenHarness::findShown(window->contentItem(), failureNotice); }, test::loadedWaitMs));
    // A picture that couldn't be read must not leave an empty entry in the list.
    EXPECT_TRUE(model->images().isEmpty());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ComponentsQmlTest, GalleryScreenshotsInBothThemes) {
    QImage shots[2];
    int i = 0;
    for (const char* mode : {"light", "dark"}) {
        BrixoTheme::instance()->setMode(QString::fromLatin1(mode));
        warnings().clear();
        // The gallery's path comes from the environment. When it is missing or wrong, create gives
        // null and the error text is printed with the failure.
        QQmlComponent component(&m_harness.engine(),
                                QUrl::fromLocalFile(qEnvironmentVariable("BRIXO_GALLERY_QML")));
        std::unique_ptr<QObject> gallery(component.create());
        ASSERT_TRUE(gallery) << component.errorString().toStdString();
        QQuickWindow window;
        window.resize(1300, 3600);
        // This makes the gallery a visual child of the window without giving the window ownership.
        // The gallery stays with its pointer, which is declared earlier and so is released after
        // the window.
        qobject_cast<QQuickItem*>(gallery.get())->setParentItem(window.contentItem());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The dialogs, snackbars and the equivalents card open after 300 ms and animate in for 180 ms.
        QTest::qWait(1000);
        shots[i] = window.grabWindow();
        ASSERT_FALSE(shots[i].isNull());
        // The pictures are saved for people to look at. The test itself judges just one pixel of
        // each.
        shots[i].save(QDir(test::screenshotFolder())
                          .filePath(QStringLiteral("gallery_%1.png").arg(QString::fromLatin1(mode))));
        EXPECT_TRUE(warnings().isEmpty()) << mode << ": " << warnings().join(QLatin1Char('\n')).toStdString();
        ++i;
    }
    BrixoTheme::instance()->setMode(QStringLiteral("light"));
    // The pixel near the corner shows the bare page, so its colour tells that the mode reached the
    // background: a light tone in the first picture and a dark one in the second.
    EXPECT_EQ(shots[0].pixelColor(2, 2), QColor(QStringLiteral("#F6FAFD")));
    EXPECT_EQ(shots[1].pixelColor(2, 2), QColor(QStringLiteral("#171C1F")));
}

TEST_F(ComponentsQmlTest, AmountsOpenTheirEquivalentsOnlyWhenOtherCurrenciesExist) {
    const auto window = show("CurrencyText { objectName: 'amount'; x: 20; y: 20; amount: 110; prefix: '$' }");
    ASSERT_TRUE(window);
    auto* amount = find(window.get(), "amount");
    ASSERT_TRUE(amount);
    EXPECT_EQ(amount->property("text").toString(), "$110.00");
    EXPECT_TRUE(amount->property("clickable").toBool());
    ScreenHarness::click(*window, amount);
    // Leaves the popup time to open and finish its animation before its texts are searched.
    QTest::qWait(250);
    EXPECT_TRUE(ScreenHarness::findText(window->contentItem(), "100.00")) << "EUR at 1.1 shows 110 as 100.00";
    EXPECT_TRUE(ScreenHarness::findText(window->contentItem(), "110.00"));

    // The window stays open while the currencies change, so this checks that a text already on
    // screen follows the context and not just one made later.
    useCurrencies(false);
    EXPECT_FALSE(amount->property("clickable").toBool()) << "only the base currency: plain text";
    // Put back because the currency context is shared with the other tests.
    useCurrencies(true);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ComponentsQmlTest, TheRatesCardShowsEachCurrencysRatesWholeOnceLaidOut) {
    // The card gets its width from the page's layout after it is made, as on the dashboard.
    const auto window = show("Item { width: 640; height: 400\n"
                             "  CurrencyRatesCard { objectName: 'rates'; width: 120 } }");
    ASSERT_TRUE(window);
    auto* card = find(window.get(), "rates");
    ASSERT_TRUE(card);
    // The card is made at 120 wide and then widened. Columns that kept the widths worked out at
    // first would still cut their texts.
    card->setWidth(575);
    QTest::qWait(200);
    // The base currency has no row of its own, so the first row is the euro. The expected texts
    // are taken from the same rows the card shows.
    const QVariantMap euro = CurrencyContext::instance()->rateRows().value(0).toMap();
    ASSERT_EQ(euro.value("code").toString(), "EUR");
    for (const char* key : {"name", "perBase", "inBase"}) {
        const QString text = euro.value(QLatin1String(key)).toString();
        QQuickItem* cell = ScreenHarness::findText(card, text);
        ASSERT_TRUE(cell) << key;
        // An item's implicit width is what its whole text needs; less than that means the text is
        // cut or shortened.
        EXPECT_GE(cell->width(), cell->implicitWidth()) << key << " \"" << text.toStdString() << "\" is cut";
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ComponentsQmlTest, SearchFieldFindsByNameAndClearsKeepingTheFocus) {
    // The lastEdit property starts as "none", so an edit signal carrying an empty text can be told
    // apart from no signal.
    const auto window = show("InventoryItemSearchField { objectName: 'search'; width: 400; model: demoItems\n"
                             " property string lastEdit: 'none'; onEdited: text => lastEdit = text }");
    ASSERT_TRUE(window);
    auto* search = find(window.get(), "search");
    auto* field = qvariant_cast<QQuickItem*>(search->property("field"));
    field->forceActiveFocus();
    QTest::qWait(20);
    EXPECT_EQ(m_items.rowCount(), 3) << "the empty field offers every item";

    struct Case {
        const char* typed;
        int count;
    };
    // "cafe" finds "Café con leche" without its accent, but not the ingredient whose code is
    // "cafe-1". "CODE" is both products' code and finds nothing, so codes aren't searched here.
    // Two spaces find nothing either, although an empty field offers everything.
    for (const Case& c : {Case{"cafe", 1}, Case{"CODE", 0}, Case{"  ", 0}}) {
        SCOPED_TRACE(c.typed);
        // Emptied before each case, so the letters typed don't add to those of the case before.
        field->setProperty("text", QString());
        for (const char* key = c.typed; *key; ++key)
            QTest::keyClick(window.get(), *key);
        EXPECT_EQ(m_items.rowCount(), c.count);
    }
    auto* clear = find(window.get(), "clearSearch");
    ASSERT_TRUE(clear);
    // Clearing must do three things, checked in turn: report the empty text, leave the focus in
    // the field for the next search, and offer all three items again.
    ScreenHarness::click(*window, clear);
    EXPECT_EQ(search->property("lastEdit").toString(), "");
    EXPECT_TRUE(field->hasActiveFocus());
    EXPECT_EQ(m_items.rowCount(), 3);
}

// A pick closes the list of matches: left open it lay over the fields under the search, and the next click
// there chose again. A further letter opens it again.
TEST_F(ComponentsQmlTest, APickedMatchClosesTheListUntilTheSearchChanges) {
    const auto window =
        show("Column { width: 400\n"
             " InventoryItemSearchField { objectName: 'search'; width: 400; model: demoItems }\n"
             " TextField { objectName: 'below'; width: 400 } }");
    ASSERT_TRUE(window);
    auto* search = find(window.get(), "search");
    auto* field = qvariant_cast<QQuickItem*>(search->property("field"));
    ASSERT_TRUE(field);
    field->forceActiveFocus();
    // Of the demo names only "Té" contains "te" once accents are ignored, so Return has a single
    // match to pick.
    for (const char key : {'t', 'e'})
        QTest::keyClick(window.get(), key);
    auto* matches = window->findChild<QObject*>(QStringLiteral("matches"));
    ASSERT_TRUE(matches);
    const auto listShown = [&] { return matches->property("visible").toBool(); };
    ASSERT_TRUE(QTest::qWaitFor(listShown, test::loadedWaitMs)) << "typing shows the matches";
    // The pick writes the name into the field. That changes the text as well, and this change must
    // not open the list again.
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(field->property("text").toString(), "Té");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !listShown(); }, test::loadedWaitMs)) << "the pick closes the list";
    QQuickItem* below = find(window.get(), "below");
    // Clicking needs the list to be really gone: a list still lying there would take the click,
    // and the lower field would not get the focus.
    ASSERT_TRUE(ScreenHarness::click(*window, below));
    EXPECT_TRUE(below->hasActiveFocus()) << "the field under the search takes the click";
    field->forceActiveFocus();
    // Going back to the field leaves the list closed. It is the change of text by Backspace that
    // opens it.
    QTest::keyClick(window.get(), Qt::Key_Backspace);
    EXPECT_TRUE(QTest::qWaitFor(listShown, test::loadedWaitMs)) << "editing the search shows the matches again";
}

TEST_F(ComponentsQmlTest, CardDeletesOnlyAfterConfirmation) {
    const auto window =
        show("InventoryItemCard { objectName: 'card'; width: 220; height: 220; name: 'Latte'\n"
             " canDelete: true; property int deletes: 0; onDeleteRequested: deletes++ }");
    ASSERT_TRUE(window);
    auto* card = find(window.get(), "card");
    EXPECT_FALSE(find(window.get(), "editButton")->isVisible()) << "no edit handler, no edit button";
    // Cancel is answered first and Accept second, on the same card. The count of 1 at the end
    // therefore covers both: a Cancel that deleted would make it 2.
    for (const QString& answer : {currentL10n().commonCancel(), currentL10n().commonAccept()}) {
        SCOPED_TRACE(answer.toStdString());
        ScreenHarness::click(*window, find(window.get(), "deleteButton"));
        // The pauses let the question open before its button is looked up, and close before the
        // next round clicks the card beneath it.
        QTest::qWait(250);
        QQuickItem* button = ScreenHarness::findText(window->contentItem(), answer);
        ASSERT_TRUE(button);
        ScreenHarness::click(*window, button);
        QTest::qWait(250);
    }
    EXPECT_EQ(card->property("deletes").toInt(), 1) << "cancel calls nothing, accept calls once";
}

TEST_F(ComponentsQmlTest, DetailsStackThePriceBoxesBelowFourHundred) {
    // The two widths sit on either side of the limit: 399 still stacks the boxes in one column,
    // and 400 is the first to place them side by side.
    for (const int width : {399, 400}) {
        SCOPED_TRACE(width);
        const auto window = show("ItemInventoryDetailsView { width: " + QByteArray::number(width) +
                                 "; details: demoDetails }");
        ASSERT_TRUE(window);
        EXPECT_EQ(find(window.get(), "pricesGrid")->property("columns").toInt(), width < 400 ? 1 : 2);
    }
}

TEST_F(ComponentsQmlTest, ColorPickerGivesTheSwatchOrTheSelectedCustomColour) {
    // The reported colour is kept in a double because an opaque ARGB value, such as 0xFF7B1FA2, is
    // too large for a signed 32-bit int.
    const auto window = show("BrixoColorPicker { objectName: 'picker'; width: 400; colorValue: 0xFF1976D2\n"
                             " property double last: 0; onChanged: value => last = value }");
    ASSERT_TRUE(window);
    auto* picker = find(window.get(), "picker");
    // Swatches are named after their colour in decimal: 4286259106 is 0xFF7B1FA2, the value
    // expected below.
    auto* purple = ScreenHarness::findNamed(window->contentItem(), "swatch4286259106");
    ASSERT_TRUE(purple);
    ScreenHarness::click(*window, purple);
    EXPECT_EQ(qint64(picker->property("last").toDouble()), 0xFF7B1FA2);

    auto* custom = find(window.get(), "customColor");
    ASSERT_TRUE(custom);
    ScreenHarness::click(*window, custom);
    QTest::qWait(250);
    QQuickItem* code = find(window.get(), "colorCode");
    ASSERT_TRUE(code);
    // The dialog opens on the picker's own colorValue. The snippet stores the purple in last
    // without writing it back, so the starting colour is still the one shown.
    EXPECT_EQ(code->property("text").toString(), "#FF1976D2");
    QQuickItem* select = ScreenHarness::findText(window->contentItem(), currentL10n().commonSelect());
    ASSERT_TRUE(select);
    ScreenHarness::click(*window, select);
    QTest::qWait(250);
    // The value of last was purple until now, so this also proves that Select reported a colour
    // even though nothing was moved.
    EXPECT_EQ(qint64(picker->property("last").toDouble()), 0xFF1976D2)
        << "select without a drag keeps the colour";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ComponentsQmlTest, FieldWithInfoGivesItsFieldTheWidthLeftOfTheIcon) {
    const auto window =
        show("FieldWithInfo { objectName: 'row'; width: 400; title: 'Rate'; explanation: 'Percent'\n"
             " OutlinedField { objectName: 'field' } }");
    ASSERT_TRUE(window);
    QQuickItem* field = find(window.get(), "field");
    QQuickItem* info = find(window.get(), "fieldInfo");
    ASSERT_TRUE(field);
    ASSERT_TRUE(info);
    // The field gets what is left after the icon and a gap of 8, though the snippet gives it no
    // width itself.
    EXPECT_DOUBLE_EQ(field->width(), 400 - 8 - info->width());
    EXPECT_EQ(info->property("title").toString(), "Rate");
    window->setWidth(260);
    // The row's width is a fixed number in the snippet, so shrinking the window alone would not
    // change it.
    find(window.get(), "row")->setWidth(260);
    QTest::qWait(20);
    EXPECT_DOUBLE_EQ(field->width(), 260 - 8 - info->width()) << "the field follows the row's width";
}

// The wheel over a dialog's body reaches its end, whichever of the frame's body and the scrolling content
// holds the part still hidden: content that fits its own limit but not the frame's, and content taller than
// both; the window's snackbars lie over everything, as the application places them.
TEST_F(ComponentsQmlTest, TheWheelScrollsADialogBodyToItsEnd) {
    // The bodies are 17 * 35 + 5 = 600 and 40 * 35 + 5 = 1405 high, in a window of 800. The first
    // would fit the window but not once the dialog's title and actions take their share; the
    // second fits neither way.
    for (const int rows : {17, 40}) {
        SCOPED_TRACE(rows);
        // The snackbar host covers the window from the overlay, so the wheel events have to get
        // through it to the dialog.
        const QByteArray body = "SnackbarHost { parent: Overlay.overlay }\n"
                                "DialogFrame { objectName: 'dialog'; title: 'Producto'; subtitle: 'Datos'\n"
                                " actions: Button { objectName: 'action'; text: 'Crear' }\n"
                                " DialogScrollableContent { Column { width: parent.width\n"
                                "  Repeater { model: " +
                                QByteArray::number(rows) +
                                "; Rectangle { width: 100; height: 35 } }\n"
                                "  Rectangle { objectName: 'last'; width: 100; height: 5 } } } }";
        const auto window = m_harness.show("import QtQuick.Controls", body, {}, {800, 800});
        ASSERT_TRUE(window);
        QObject* dialog = window->findChild<QObject*>(QStringLiteral("dialog"));
        ASSERT_TRUE(dialog);
        QMetaObject::invokeMethod(dialog, "open");
        QQuickItem* action = ScreenHarness::find(*window, QStringLiteral("action"));
        QQuickItem* last = ScreenHarness::findNamed(window->contentItem(), QStringLiteral("last"));
        ASSERT_TRUE(action);
        ASSERT_TRUE(last);
        QTest::qWait(50);
        // A small rectangle ends the body, and its lower edge in the scene tells how far the body
        // has been scrolled.
        const auto lastBottom = [&] { return last->mapToScene(QPointF(0, last->height())).y(); };
        // The visible body ends 16 above the action button, so this is the line the last rectangle
        // must come up to.
        const double actionsTop = action->mapToScene(QPointF()).y() - 16;
        // Without this check a body that fits from the start would pass without any scrolling.
        ASSERT_GT(lastBottom(), actionsTop) << "the body starts cut";
        const QPointF over(400, 400);
        QElapsedTimer clock;
        clock.start();
        for (int step = 0; step < 40; ++step) {
            // An angle of -120 is one notch of a common wheel turned down. Forty of them are meant
            // to be more than either body needs.
            QWheelEvent wheel(over, window->mapToGlobal(over), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            // A flick's speed comes from the time between steps, as a real wheel's does.
            wheel.setTimestamp(static_cast<quint64>(clock.elapsed()));
            // Sent straight to the window and handled before the call returns. The wait after it
            // lets the movement go on between steps.
            QCoreApplication::sendEvent(window.get(), &wheel);
            QTest::qWait(20);
        }
        // A wheel step flicks: the content comes to rest a moment later.
        static_cast<void>(QTest::qWaitFor([&] { return lastBottom() <= actionsTop + 0.5; }, 3000));
        EXPECT_LE(lastBottom(), actionsTop + 0.5) << "the end of the body is shown above the actions";
        // The lower limit catches scrolling too far: the end may rest at most 24 above the line,
        // so no large empty space opens under the body.
        EXPECT_GT(lastBottom(), actionsTop - 24) << "the end of the body is shown above the actions";
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ComponentsQmlTest, DetailRowShowsTheValueTextOrTheGivenComponentInItsPlace) {
    const auto window =
        show("Column { width: 400\n"
             " DetailRow { objectName: 'text'; width: 400; label: 'Name'; value: 'IVA' }\n"
             " DetailRow { objectName: 'badge'; width: 400; label: 'Status'; value: 'ignored'\n"
             "  valueComponent: Component { Text { objectName: 'given'; text: 'Activo' } } } }");
    ASSERT_TRUE(window);
    QQuickItem* plain = find(window.get(), "text");
    QQuickItem* badge = find(window.get(), "badge");
    ASSERT_TRUE(plain);
    ASSERT_TRUE(badge);
    // Both rows contain an item with this name, so it is looked up within each row and not in the
    // whole window.
    QQuickItem* plainValue = plain->findChild<QQuickItem*>(QStringLiteral("detailValue"));
    QQuickItem* badgeValue = badge->findChild<QQuickItem*>(QStringLiteral("detailValue"));
    ASSERT_TRUE(plainValue);
    ASSERT_TRUE(badgeValue);
    EXPECT_TRUE(plainValue->isVisible());
    EXPECT_EQ(plainValue->property("text").toString(), "IVA");
    // The second row has a value as well as a component. The component wins, and the text item
    // stays hidden instead of showing "ignored" beside it.
    EXPECT_FALSE(badgeValue->isVisible());
    QQuickItem* given = find(window.get(), "given");
    ASSERT_TRUE(given);
    EXPECT_TRUE(given->isVisible());
    // The position is measured within the row, which is 400 wide, so anything past 200 lies in its
    // right half.
    EXPECT_GT(given->mapToItem(badge, QPointF()).x(), 200) << "the given value sits at the row's end";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace brixo
