/*
 * Drives the inventory pages as a user would, in real windows over a real test database. The
 * fixture stores one waste record and shows a page through its route, with InventoryScope handing
 * the page the fixture's filters, services and lists. The cases then click, type or call the
 * page's functions, and read the results from named items or from the shared filter objects.
 * Database answers arrive through the event loop, so each step waits for a state or a short time
 * before checking. Most cases end by checking that QML gave no warning.
 */
#include "core/l10n/l10n.h"
#include "core/list_filters/list_filters.h"
#include "core/router/route_names.h"
#include "core/session/session_stand_ins.h"
#include "core/session/sync_mode_notifier.h"
#include "data/daos/dao_support.h"
#include "data/database/connection.h"
#include "data/database/database.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/merma_repository.h"
#include "data/repositories/sync_test_scope.h"
#include "features/mermas/merma_form_services.h"
#include "features/mermas/stock_item_lists.h"
#include "list_screen_fixture.h"
#include "signal_waits.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest/qtestkeyboard.h>
#include <gtest/gtest.h>
#include <semaphore>
#include <utility>

// QML modules linked statically are only found when their plugins are referenced somewhere, which
// these macros do. Without them the imports of the pages would fail at run time.
Q_IMPORT_QML_PLUGIN(Brixo_MermasPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_StocksPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ListFiltersPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ExportPlugin)

namespace brixo::test {

// What the inventory pages read of the application facade.
class InventoryScope : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* repositories READ repositories CONSTANT)
    Q_PROPERTY(QObject* stockMovementsFilter READ stockMovementsFilter CONSTANT)
    Q_PROPERTY(QObject* mermasFilter READ mermasFilter CONSTANT)
    Q_PROPERTY(QObject* mermaServices READ mermaServices CONSTANT)
    Q_PROPERTY(QObject* stockItems READ stockItems CONSTANT)

public:
    // Keeps references only, so the objects passed in must outlive the scope. The properties are
    // CONSTANT: a page may read one once and is never told of a change, which fits references that
    // cannot be set anew.
    InventoryScope(RepositoryProviders& repositories, StockMovementsFilter& movements, MermasFilter& mermas,
                   MermaFormServices& services, StockItemLists& items)
        : m_repositories(repositories)
        , m_movements(movements)
        , m_mermas(mermas)
        , m_services(services)
        , m_items(items) {}
    [[nodiscard]] QObject* repositories() const { return &m_repositories; }
    [[nodiscard]] QObject* stockMovementsFilter() const { return &m_movements; }
    [[nodiscard]] QObject* mermasFilter() const { return &m_mermas; }
    [[nodiscard]] QObject* mermaServices() const { return &m_services; }
    [[nodiscard]] QObject* stockItems() const { return &m_items; }

private:
    RepositoryProviders& m_repositories;
    StockMovementsFilter& m_movements;
    MermasFilter& m_mermas;
    MermaFormServices& m_services;
    StockItemLists& m_items;
};

namespace {

// The texts these cases quote are the Spanish ones.
class SpanishTexts : public testing::Environment {
    void SetUp() override { setCurrentLanguage(AppLanguage::es); }
};
// Registered while static objects are initialised, before main runs the tests, so SetUp sets the
// language once ahead of the first case. GoogleTest takes ownership of the object; the pointer
// exists only to have an initialiser.
[[maybe_unused]] testing::Environment* const spanish = testing::AddGlobalTestEnvironment(new SpanishTexts);

// Holds the database worker until released: what the screen asks meanwhile stays unanswered.
class WorkerHold {
public:
    // Posts a job that blocks on the semaphore, so work queued behind it on the same worker has to
    // wait. The job uses this object through the captured pointer, which is why the object cannot
    // be moved and has to wait for the job's end.
    explicit WorkerHold(Database& database)
        : m_done(database.run([this](Connection&) {
            m_released.acquire();
            return 0;
        })) {}
    // Also covers a case left early by a failed ASSERT, which would otherwise leave the worker
    // blocked.
    ~WorkerHold() { release(); }
    void release() {
        // The exchange lets only the first call through. A test releases by hand and the
        // destructor calls again, when m_done has already been moved from.
        if (std::exchange(m_open, false)) {
            // Lets the job go on and then waits until it has ended, because it still uses
            // m_released up to that point.
            m_released.release();
            (void)QCoro::waitFor(std::move(m_done));
        }
    }

private:
    // The order of these members matters. m_done is initialised last and its job may start at
    // once, so the semaphore has to exist by then.
    std::binary_semaphore m_released{0};
    bool m_open = true;
    QCoro::Task<int> m_done;
};

class InventoryViewsTest : public testing::Test {
protected:
    // The user and the items are stored first, because the waste record refers to them by id. That
    // record, 2 kg of "Harina" with the text "Bolsa rota", is the only one at the start, so it is
    // row 0 in each case.
    void SetUp() override {
        ScreenHarness::warnings().clear();
        scope.db.addUser(QStringLiteral("u1"));
        scope.db.addIngredient(QStringLiteral("flour"), 10);
        scope.db.execute(
            QStringLiteral("UPDATE ingredients SET name = 'Harina', unit = 'kg' WHERE id = 'flour'"));
        scope.db.addProduct(QStringLiteral("cola"), 10);
        scope.db.execute(QStringLiteral("UPDATE products SET name = 'Cola' WHERE id = 'cola'"));
        // The signed-in user has the id of the stored user "u1".
        auth.signIn(UserViewModel{QStringLiteral("u1"), QStringLiteral("Olga"), UserRole::admin, {}, {}, {}});
        resultOf(
            repositories.mermaRepository()->createMerma(NewMerma{.entityType = StockEntityType::ingredient,
                                                                 .entityId = QStringLiteral("flour"),
                                                                 .reason = MermaReason::damaged,
                                                                 .quantity = 2,
                                                                 .description = QStringLiteral("Bolsa rota"),
                                                                 .userId = QStringLiteral("u1")}));
    }

    // Returns null when the page did not load. The callers assert on that before they go on.
    std::unique_ptr<QQuickWindow> showPage(const QString& route, int width) {
        auto window = test::showRoutePage(harness, m_component, route, width, &facade);
        if (window)
            settle();
        return window;
    }
    // Alternates between the database and the event loop, as one answer may lead the page to ask
    // for more.
    void settle() {
        for (int i = 0; i < 6; ++i) {
            scope.db.settle();
            QTest::qWait(10);
        }
    }
    static QQuickItem* named(QQuickWindow& window, const char* name) {
        return ScreenHarness::findNamed(window.contentItem(), QString::fromLatin1(name));
    }
    // The item picker of a new waste form, once the form shows it; null when it does not.
    static QQuickItem* newWasteItemPicker(QQuickWindow& window) {
        // Opens the form by its button; a failed click ends the attempt without waiting.
        if (!ScreenHarness::click(window, named(window, "mermas_create")))
            return nullptr;
        // The condition stores the item as it looks for it. When the wait runs out, picker may
        // still hold an item that was found but not visible, so the result depends on shown.
        QQuickItem* picker = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] { return (picker = named(window, "mermaItemPicker")) && picker->isVisible(); }, test::loadedWaitMs);
        return shown ? picker : nullptr;
    }
    // The colour a popup's entry of that text draws its text in.
    static QColor textColour(QQuickItem* content, const char* text) {
        // The colour belongs to the entry's contentItem and not to the entry itself. When either
        // cannot be found, the result is an invalid QColor.
        QQuickItem* entry = ScreenHarness::findText(content, QString::fromUtf8(text));
        auto* label = entry ? entry->property("contentItem").value<QQuickItem*>() : nullptr;
        return label ? label->property("color").value<QColor>() : QColor();
    }
    // An item that does not exist counts as not shown, so callers need not tell a hidden item from
    // one that was never created.
    static bool shown(QQuickWindow& window, const char* name) {
        QQuickItem* item = named(window, name);
        return item && item->isVisible();
    }

    // Members are destroyed in reverse order, and the order here depends on that. The component
    // goes first, then the facade, and only then the filters, lists and services the facade refers
    // to; the engine in the harness goes last.
    ScreenHarness harness;
    SyncTestScope scope;
    RepositoryProviders repositories{scope.db.app(), scope.interceptor, scope.mode};
    SyncModeNotifier syncMode;
    MemorySyncSettings syncSettings;
    MemoryAuthSession auth{syncMode, syncSettings};
    MemoryWorkingTurnSource turns;
    MermaFormServices services{repositories, auth, turns, scope.interceptor, scope.db.app()};
    StockItemLists items{repositories};
    StockMovementsFilter movementsFilter;
    MermasFilter mermasFilter;
    InventoryScope facade{repositories, movementsFilter, mermasFilter, services, items};
    std::unique_ptr<QQmlComponent> m_component;
};

TEST_F(InventoryViewsTest, TheBarTypesClearsAndLaysOutByWidth) {
    auto window = showPage(routes::mermas, 1280);
    ASSERT_TRUE(window);
    QQuickItem* toggle = named(*window, "filterToggle");
    ASSERT_TRUE(toggle);
    EXPECT_TRUE(named(*window, "filterToggleText")->isVisible()) << "a chip from 600";
    EXPECT_FALSE(named(*window, "filterBadge")->isVisible()) << "fresh: no badge";
    ASSERT_TRUE(ScreenHarness::click(*window, toggle));
    // Gives the panel time to open before its fields are looked up and measured.
    QTest::qWait(260);
    QQuickItem* search = named(*window, "filterSearch");
    QQuickItem* reason = named(*window, "filterChoice_reason");
    ASSERT_TRUE(search && reason);
    EXPECT_FALSE(named(*window, "clearAll")->isVisible()) << "no clear-all while nothing counts";
    EXPECT_EQ(search->property("label").toString(), QStringLiteral("Buscar"));
    EXPECT_EQ(search->property("placeholderText").toString(),
              QStringLiteral("Descripción, razón, ID o item"));
    // The tolerance leaves room for fields of different height that still stand in the same row.
    EXPECT_NEAR(search->mapToScene({}).y(), reason->mapToScene({}).y(), 8) << "one row from 1024";

    // Collects the query at each signal. Two key presses must give two entries, so the field
    // passes on each letter at once and does not wait for a pause in the typing.
    QStringList stored;
    QObject::connect(&mermasFilter, &ListFilter::searchChanged,
                     [&] { stored << mermasFilter.searchQuery(); });
    search->forceActiveFocus();
    QTest::keyClick(window.get(), Qt::Key_A);
    QTest::keyClick(window.get(), Qt::Key_B);
    EXPECT_EQ(stored, (QStringList{"a", "ab"}));
    // Range and reason are set on the filter and not through the controls, so the check below
    // shows that the drop-down follows its filter.
    mermasFilter.setRange(QDateTime(QDate(2024, 3, 1), QTime(0, 0)),
                          QDateTime(QDate(2024, 3, 31), QTime(0, 0)));
    mermasFilter.setReason(MermaReason::theft);
    QTest::qWait(20);
    // Theft stands at index 3 and damaged, used in the next case, at 1. Index 0 is where the
    // drop-down returns when the filter is cleared.
    EXPECT_EQ(reason->property("currentIndex").toInt(), 3);
    ASSERT_TRUE(ScreenHarness::click(*window, named(*window, "clearAll")));
    // Compares with a freshly made record, so anything the clearing leaves behind fails here, not
    // only the reason set above.
    EXPECT_EQ(mermasFilter.record(), MermasFilterRecord{}) << "dates included";
    EXPECT_EQ(search->property("text").toString(), QString());
    EXPECT_EQ(reason->property("currentIndex").toInt(), 0);

    QQuickItem* kind = named(*window, "filterChoice_entityType");
    const auto rightEdge = [](QQuickItem* item) { return item->mapToScene({item->width(), 0}).x(); };
    // Both widths lie below the 1024 from which the bar is one row. The order counts: the check
    // after the loop needs the window to be left at 400.
    for (const int width : {900, 400}) {
        window->resize(width, 800);
        QTest::qWait(50);
        // The top of the drop-down must lie below the bottom edge of the search field, so the two
        // cannot share a line.
        EXPECT_GT(reason->mapToScene({}).y(), search->mapToScene({}).y() + search->height())
            << "the search on its own line at " << width;
        EXPECT_NEAR(rightEdge(kind), rightEdge(search), 1) << "the drop-downs share the line at " << width;
    }
    EXPECT_FALSE(named(*window, "filterToggleText")->isVisible()) << "an icon button below 600";
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

TEST_F(InventoryViewsTest, AWasteScreenOpenedAgainKeepsItsFilterWithAnEmptyField) {
    // The filter is set before any page exists, as if an earlier opening had left it so. It
    // belongs to the fixture and not to the page.
    mermasFilter.setReason(MermaReason::damaged);
    mermasFilter.setSearchQuery(QStringLiteral("rota"));
    auto window = showPage(routes::mermas, 1280);
    ASSERT_TRUE(window);
    EXPECT_TRUE(named(*window, "filterBadge")->isVisible());
    ASSERT_TRUE(ScreenHarness::click(*window, named(*window, "filterToggle")));
    QTest::qWait(260);
    EXPECT_EQ(named(*window, "filterSearch")->property("text").toString(), QString())
        << "the field starts empty";
    EXPECT_EQ(named(*window, "filterChoice_reason")->property("currentIndex").toInt(), 1);
    // The table shows its row because the record matches both stored conditions: its reason is
    // damaged and "rota" occurs in "Bolsa rota". The empty field has not emptied the query.
    EXPECT_TRUE(named(*window, "mermasTable")->isVisible()) << "still filtered by the stored text";
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

// A drop-down whose list is still coming shows a bar, one whose list failed shows "Error"; only a loaded
// list offers its choices.
TEST_F(InventoryViewsTest, ADropDownStandsInWhileItsSourceLoadsOrFailed) {
    // Shows a bar on its own, written as QML text. The users object in it plays the list's part
    // with just the two properties loaded and error, so the test can set each state directly. The
    // filter has the engine as its parent, which deletes it.
    const auto window = harness.show(
        "import Brixo.ListFilters\n",
        "ListFilterBar { objectName: 'probeBar'; width: parent.width; filter: probe; expanded: true\n"
        "  property QtObject users: QtObject { property bool loaded: false; property string error: '' }\n"
        "  dropDowns: [{ field: 'userId', label: 'Usuario', allText: 'Todos', choices: [], source: users }] "
        "}",
        {{QStringLiteral("probe"), QVariant::fromValue<QObject*>(new PurchasesFilter(&harness.engine()))}});
    ASSERT_TRUE(window);
    QTest::qWait(260);
    auto* users = named(*window, "probeBar")->property("users").value<QObject*>();
    ASSERT_TRUE(users);
    struct Case {
        const char* state;
        bool loaded;
        QString error;
        bool bar, errorText, choices;
    };
    // The states follow each other on the same bar, so the step from failed to loaded also shows
    // that the error goes away. In each state exactly one of the three items is visible.
    for (const Case& c : {Case{"loading", false, {}, true, false, false},
                          Case{"failed", false, QStringLiteral("disk"), false, true, false},
                          Case{"loaded", true, {}, false, false, true}}) {
        SCOPED_TRACE(c.state);
        users->setProperty("loaded", c.loaded);
        users->setProperty("error", c.error);
        QTest::qWait(20);
        EXPECT_EQ(shown(*window, "filterLoading"), c.bar);
        EXPECT_EQ(shown(*window, "filterError"), c.errorText);
        EXPECT_EQ(shown(*window, "filterChoice_userId"), c.choices);
    }
    // The text is the general one and not the "disk" given as the source's error. The item can
    // still be read here although the loaded state hides it.
    EXPECT_EQ(named(*window, "filterError")->property("text").toString(), QStringLiteral("Error"));
}

// The live list moves under an open detail, sheet or menu (a newer record from another PC comes first):
// what they act on stays the record they were opened for.
TEST_F(InventoryViewsTest, TheDetailSheetAndMenuKeepTheirRecordWhileTheListMoves) {
    // Moves the only record back in time, so that those created below sort before it however
    // quickly they follow.
    scope.db.execute(QStringLiteral("UPDATE mermas SET created_at = created_at - 3600"));
    const QString opened = dao::textValue(scope.db.scalar(QStringLiteral("SELECT id FROM mermas")));
    auto window = showPage(routes::mermas, 1280);
    ASSERT_TRUE(window);
    QObject* page = window->contentItem()->childItems().first();
    // Adds a record that goes to the top of the list, then lets the page take it in before the
    // test presses anything.
    const auto newerRecord = [&](const char* description) {
        resultOf(repositories.mermaRepository()->createMerma(
            NewMerma{.entityType = StockEntityType::product,
                     .entityId = QStringLiteral("cola"),
                     .reason = MermaReason::theft,
                     .quantity = 1,
                     .description = QString::fromLatin1(description),
                     .userId = QStringLiteral("u1")}));
        settle();
    };
    auto* formDialog = page->property("formDialog").value<QObject*>();
    auto* confirmation = page->property("confirmation").value<QObject*>();
    // Returns the id the page has marked for deletion. It then clears the mark and closes the
    // confirmation without accepting it, so the record stays and the next step starts anew. When
    // no deletion was asked for in time the result is empty, and the caller's comparison fails.
    const auto deletedThen = [&] {
        (void)QTest::qWaitFor([&] { return !page->property("pendingId").toString().isEmpty(); }, 2000);
        const QString pending = page->property("pendingId").toString();
        page->setProperty("pendingId", QString());
        QMetaObject::invokeMethod(confirmation, "close");
        QTest::qWait(100);
        return pending;
    };

    auto* detailDialog = page->property("detailDialog").value<QObject*>();
    // A dialog is pressed once it stands open, and the next opens once the last has gone.
    const auto openedState = [](QObject* popup, bool opened) {
        // Both properties are awaited because they change at different times: opened turns false
        // when closing starts, while visible stays true until the exit transition has ended.
        return QTest::qWaitFor([&] { return popup->property("opened").toBool() == opened; }, 2000) &&
               QTest::qWaitFor([&] { return popup->property("visible").toBool() == opened; }, 2000);
    };
    QMetaObject::invokeMethod(page, "showDetail", Q_ARG(QVariant, 0));
    ASSERT_TRUE(openedState(detailDialog, true));
    newerRecord("Lata abollada");
    ASSERT_TRUE(ScreenHarness::click(*window, named(*window, "mermaDetailEdit")));
    // The form fills in after it opens, so the test waits for a text before comparing it. Row 0 is
    // now "Lata abollada", and a form that went by the row would show that.
    QObject* form = formDialog->property("form").value<QObject*>();
    (void)QTest::qWaitFor([&] { return !form->property("notesText").toString().isEmpty(); }, 2000);
    EXPECT_EQ(form->property("notesText").toString(), QStringLiteral("Bolsa rota"))
        << "the detail's record is edited";
    QMetaObject::invokeMethod(formDialog, "close");
    // The edit must have closed the detail too, since the test itself closes only the form.
    ASSERT_TRUE(openedState(formDialog, false));
    ASSERT_TRUE(openedState(detailDialog, false));

    // Each new record pushes the first one down by a row. It started in row 0, is in row 1 now,
    // and is addressed in rows 2 and 3 by the two steps further down.
    QMetaObject::invokeMethod(page, "showDetail", Q_ARG(QVariant, 1));
    ASSERT_TRUE(openedState(detailDialog, true));
    newerRecord("Otra lata");
    ASSERT_TRUE(ScreenHarness::click(*window, named(*window, "mermaDetailDelete")));
    QTest::qWait(100);
    EXPECT_EQ(deletedThen(), opened) << "the detail's record is deleted";

    QQuickItem* table = named(*window, "mermasTable");
    // The entry of the popup the page names by property.
    const auto deleteEntryOf = [&](const char* popup) {
        // The null pointer is cast because both returns of the lambda must have the same type.
        QObject* open = page->property(popup).value<QObject*>();
        if (!open)
            return static_cast<QQuickItem*>(nullptr);
        (void)QTest::qWaitFor([&] { return open->property("opened").toBool(); }, 2000);
        auto* content = open->property("contentItem").value<QQuickItem*>();
        return ScreenHarness::findText(content, QStringLiteral("Eliminar"));
    };
    QMetaObject::invokeMethod(table, "rowLongPressed", Q_ARG(int, 2));
    QTest::qWait(300);
    newerRecord("Una más");
    ASSERT_TRUE(ScreenHarness::click(*window, deleteEntryOf("sheet")));
    QTest::qWait(300);
    EXPECT_EQ(deletedThen(), opened) << "the sheet's record";

    // The signal carries a position on the screen, so the point inside the table is mapped to
    // global coordinates.
    const QPointF inTable = table->mapToGlobal(QPointF(200, 200));
    QMetaObject::invokeMethod(table, "rowSecondaryTapped", Q_ARG(int, 3), Q_ARG(QPointF, inTable));
    QTest::qWait(300);
    newerRecord("Y otra");
    ASSERT_TRUE(ScreenHarness::click(*window, deleteEntryOf("menu")));
    QTest::qWait(100);
    EXPECT_EQ(deletedThen(), opened) << "the menu's record";
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

// The long-press sheet draws each action's icon beside its text, delete's icon and text in the error colour,
// across the whole window; the menu draws delete's text in that colour too.
TEST_F(InventoryViewsTest, TheRowSheetDrawsEachActionsIconAcrossTheWindow) {
    auto window = showPage(routes::mermas, 1280);
    ASSERT_TRUE(window);
    QObject* page = window->contentItem()->childItems().first();
    QMetaObject::invokeMethod(named(*window, "mermasTable"), "rowLongPressed", Q_ARG(int, 0));
    auto* sheet = page->property("sheet").value<QObject*>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->property("opened").toBool(); }, test::loadedWaitMs));
    auto* content = sheet->property("contentItem").value<QQuickItem*>();
    // Looks for a shown item whose name is that of the icon. The size property is asked for as
    // well, so that another item with the same name does not pass for the icon.
    const auto iconNamed = [&](const char* icon) {
        return ScreenHarness::findShown(content, [icon](QQuickItem* item) {
            return item->property("name").toString() == QLatin1String(icon) &&
                   item->property("size").isValid();
        });
    };
    struct Case {
        const char* icon;
        const char* text;
    };
    for (const Case& c :
         {Case{"visibility", "Ver detalle"}, Case{"edit", "Editar"}, Case{"delete", "Eliminar"}}) {
        SCOPED_TRACE(c.icon);
        QQuickItem* icon = iconNamed(c.icon);
        QQuickItem* entry = ScreenHarness::findText(content, QString::fromUtf8(c.text));
        ASSERT_TRUE(icon && entry);
        auto* text = entry->property("contentItem").value<QQuickItem*>();
        ASSERT_TRUE(text);
        EXPECT_LT(icon->mapToScene({}).x(), text->mapToScene({}).x()) << "the icon leads its text";
        // Compares the vertical centres and not the tops, as icon and text may differ in height.
        EXPECT_NEAR(icon->mapToScene({0, icon->height() / 2}).y(),
                    text->mapToScene({0, text->height() / 2}).y(), 4);
    }
    // The colour is taken from the delete icon and not written down here. Only its difference from
    // the edit icon's colour makes it a useful yardstick for the texts that follow.
    const auto error = iconNamed("delete")->property("color").value<QColor>();
    EXPECT_NE(error, iconNamed("edit")->property("color").value<QColor>());
    EXPECT_EQ(textColour(content, "Eliminar"), error);
    EXPECT_NE(textColour(content, "Editar"), error);
    EXPECT_DOUBLE_EQ(sheet->property("width").toDouble(), window->width());

    // The row's menu draws delete in the same colour.
    QMetaObject::invokeMethod(sheet, "close");
    // Waits for the sheet to disappear before the table is used again, so that the menu opens
    // without the sheet over it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->property("visible").toBool(); }, test::loadedWaitMs));
    QQuickItem* table = named(*window, "mermasTable");
    QMetaObject::invokeMethod(table, "rowSecondaryTapped", Q_ARG(int, 0),
                              Q_ARG(QPointF, table->mapToGlobal(QPointF(200, 200))));
    auto* menu = page->property("menu").value<QObject*>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, test::loadedWaitMs));
    auto* menuContent = menu->property("contentItem").value<QQuickItem*>();
    EXPECT_EQ(textColour(menuContent, "Eliminar"), error);
    EXPECT_NE(textColour(menuContent, "Editar"), error);
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

// The picker opened before the item lists first arrived fills in once they do: its copy of the list was
// taken empty and stayed so, "No results" for every search.
TEST_F(InventoryViewsTest, APickerOpenedBeforeTheListsArriveFillsInWhenTheyDo) {
    auto window = showPage(routes::mermas, 900);
    ASSERT_TRUE(window);
    // The hold starts after showPage and ends before the next settle(), because settling relies on
    // the worker to finish what it was asked.
    WorkerHold hold(scope.db.app().database());
    QQuickItem* pickerButton = newWasteItemPicker(*window);
    ASSERT_TRUE(pickerButton);
    // Shows that opening the form has asked for the list and that the answer is still held back.
    // Otherwise the picker would open on a finished list.
    ASSERT_TRUE(items.loading(QStringLiteral("product"))) << "the lists start with the first opening";
    ASSERT_TRUE(ScreenHarness::click(*window, pickerButton));
    QTest::qWait(100);
    EXPECT_TRUE(shown(*window, "mermaPickerLoading"));
    EXPECT_FALSE(shown(*window, "mermaPickerEmpty")) << "not \"No results\" while loading";
    hold.release();
    settle();
    QQuickItem* list = named(*window, "mermaPickerList");
    ASSERT_TRUE(list);
    // One entry is expected because the fixture stores a single product, "Cola". The ingredient
    // "Harina" is not in the product list.
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->property("count").toInt() == 1; }, test::loadedWaitMs));
    EXPECT_TRUE(ScreenHarness::findText(list, QStringLiteral("Cola")) != nullptr);
    EXPECT_FALSE(shown(*window, "mermaPickerLoading"));
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

// An item's name is drawn as typed: a button's own label took "&" for a shortcut mark ("Ham _Cheese").
TEST_F(InventoryViewsTest, ThePickerDrawsAnItemsNameAsTyped) {
    // Renamed before the page is shown, so the item lists read the new name at their first
    // loading.
    scope.db.execute(QStringLiteral("UPDATE products SET name = 'Ham & Cheese' WHERE id = 'cola'"));
    auto window = showPage(routes::mermas, 1280);
    ASSERT_TRUE(window);
    QQuickItem* pickerButton = newWasteItemPicker(*window);
    ASSERT_TRUE(pickerButton);
    // Here the list has to be loaded before the picker opens; filling in later is the subject of
    // the case above.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !items.loading(QStringLiteral("product")); }, test::loadedWaitMs));
    ASSERT_TRUE(ScreenHarness::click(*window, pickerButton));
    QQuickItem* entry = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return (entry = ScreenHarness::findText(window->contentItem(), QStringLiteral("Ham & Cheese")));
        },
        test::loadedWaitMs));
    auto* label = entry->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(label);
    // The entry has to draw its name with a Text item. The IconLabel that a Qt Quick button uses
    // by default is no QQuickText, and it would treat "&" as the mark of a shortcut key.
    EXPECT_TRUE(label->inherits("QQuickText")) << label->metaObject()->className();
    EXPECT_EQ(label->property("text").toString(), QStringLiteral("Ham & Cheese"));
}

TEST_F(InventoryViewsTest, APickerWhoseListFailedShowsTheErrorAndNoResults) {
    // Without the table the query for products fails, which is how this case gets a list with an
    // error.
    scope.db.execute(QStringLiteral("DROP TABLE products"));
    auto window = showPage(routes::mermas, 900);
    ASSERT_TRUE(window);
    QQuickItem* pickerButton = newWasteItemPicker(*window);
    ASSERT_TRUE(pickerButton);
    // Lets the failure arrive before the picker opens, so the picker starts from the error and not
    // from the loading state.
    settle();
    ASSERT_TRUE(ScreenHarness::click(*window, pickerButton));
    QTest::qWait(100);
    QQuickItem* error = named(*window, "mermaPickerError");
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->isVisible());
    // Only the beginning is compared, as the rest is the text of the failure itself.
    EXPECT_TRUE(error->property("text").toString().startsWith(QStringLiteral("Error: ")))
        << error->property("text").toString().toStdString();
    // The error stands alone: an empty list that failed to load must not read as a search without
    // hits, nor as one still loading.
    EXPECT_FALSE(shown(*window, "mermaPickerEmpty"));
    EXPECT_FALSE(shown(*window, "mermaPickerLoading"));
}

// Both lists with their panel open, the form and the detail, at three widths; written for a look.
TEST_F(InventoryViewsTest, ListsFormAndDetailRenderAtThreeWidths) {
    // One width for each layout of the filter bar: below 600, between 600 and 1024, and above.
    for (const int width : {400, 900, 1280}) {
        SCOPED_TRACE(width);
        for (const QString& route : {QString(routes::stockMovements), QString(routes::mermas)}) {
            // The window belongs to one round of the loop. It is gone, and its page with it,
            // before the next showPage replaces the component the page was made from.
            auto window = showPage(route, width);
            ASSERT_TRUE(window);
            ASSERT_TRUE(ScreenHarness::click(*window, named(*window, "filterToggle")));
            QTest::qWait(260);
            // The pictures are not compared with anything. The case fails only when a page does
            // not load, the panel's toggle cannot be clicked or QML reports a warning.
            ScreenHarness::screenshot(*window, QStringLiteral("%1_%2").arg(route).arg(width));
            if (route == QString(routes::mermas)) {
                QObject* page = window->contentItem()->childItems().first();
                QMetaObject::invokeMethod(page, "showDetail", Q_ARG(QVariant, 0));
                QTest::qWait(100);
                ScreenHarness::screenshot(*window, QStringLiteral("merma_detail_%1").arg(width));
                // The detail is closed before the form opens, so that it does not lie over the
                // form in the next picture.
                QMetaObject::invokeMethod(named(*window, "mermaDetail"), "close");
                QMetaObject::invokeMethod(page, "edit", Q_ARG(QVariant, 0));
                QTest::qWait(200);
                ScreenHarness::screenshot(*window, QStringLiteral("merma_form_%1").arg(width));
            }
        }
    }
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

} // namespace
} // namespace brixo::test

#include "inventory_views_test.moc"
