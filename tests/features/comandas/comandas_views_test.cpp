/*
 * Loads the comandas pages as real QML over a seeded database and checks what they draw, which
 * items survive an update and that nothing was warned about. A test signs a user in, then calls
 * showPage, which hands the page a PageScope over the shared fixture and returns the window that
 * holds it. Item trees are gathered from that window before and after a change and compared by
 * object identity. Qt messages and QML engine warnings end up in one static list, emptied before a
 * test and expected to be empty at its end. The theme is a process-wide singleton, so tests that
 * switch it put light mode back.
 */
#include "comandas_fixture.h"
#include "core/router/route_names.h"
#include "core/router/route_pages.h"
#include "core/theme/brixo_theme.h"
#include "data/providers/area_commands.h"
#include "data/repositories/product_repository.h"
#include "features/comandas/comandas_history_model.h"
#include "quick_item_lookup.h"
#include "screenshot_folder.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

// Statically linked QML plugins have to be named in the program; without these lines the pages'
// imports of these modules would not resolve at run time.
Q_IMPORT_QML_PLUGIN(Brixo_ComandasPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ExportPlugin)

namespace brixo::test {

// What the pages read of the application facade.
class PageScope : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* comandaBoard READ comandaBoard CONSTANT)
    Q_PROPERTY(QObject* repositories READ repositories CONSTANT)
    Q_PROPERTY(QObject* areaCommands READ areaCommands CONSTANT)

public:
    explicit PageScope(ComandasFixture& f)
        : m_f(f) {}
    // These pointers are handed out through properties, so the QML engine takes no ownership and
    // the objects stay with the fixture. As the properties are CONSTANT, bindings do not wait for
    // a change signal.
    [[nodiscard]] QObject* comandaBoard() const { return &m_f.board(); }
    [[nodiscard]] QObject* repositories() const { return &m_f.repositories; }
    [[nodiscard]] QObject* areaCommands() const { return &m_f.areaCommands; }

private:
    // Held by reference: the fixture must outlive this object and any page that still reads from
    // it.
    ComandasFixture& m_f;
};

namespace {

// A Qt message handler is a plain function pointer and can carry no state, so the list it fills
// has to be reachable from a static function.
QStringList& warnings() {
    static QStringList list;
    return list;
}

// Keeps warnings and worse, except messages that begin with QStandardPaths. Once installed it
// replaces Qt's default output, so a kept message is seen through the text of a failed expectation
// rather than on the console.
void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg && !message.startsWith(QLatin1String("QStandardPaths")))
        warnings().append(message);
}

// Appends the parent before its children, so the front of a finished list is the item the walk
// began at. The QPointer entries turn null when their item is deleted.
void collectTree(QQuickItem* item, QList<QPointer<QQuickItem>>& into) {
    into.append(item);
    for (QQuickItem* child : item->childItems())
        collectTree(child, into);
}

// Every item drawn for each card (the card's delegate and all inside it), by comanda id.
using CardTrees = std::map<QString, QList<QPointer<QQuickItem>>>;
// The key is what follows the five characters of "card_": an item named "card_k1" is filed under
// "k1". The walk stops at a card, because collectTree has already taken everything inside it.
void collectCards(QQuickItem* item, CardTrees& into) {
    if (item->objectName().startsWith(QLatin1String("card_"))) {
        collectTree(item, into[item->objectName().mid(5)]);
        return;
    }
    for (QQuickItem* child : item->childItems())
        collectCards(child, into);
}

// A snapshot does not keep its items alive. That is what lets a later comparison tell a surviving
// item from one that was destroyed and built again.
CardTrees cardTrees(QQuickWindow& window) {
    CardTrees trees;
    collectCards(window.contentItem(), trees);
    return trees;
}

// The cards whose items were all kept (none deleted, none added) from `before` to `after`.
QStringList keptCards(const CardTrees& before, const CardTrees& after) {
    // Filled in the map's key order, so the result can be compared directly with a list of ids
    // built by iterating the same kind of map.
    QStringList kept;
    for (const auto& [id, items] : before) {
        const auto now = after.find(id);
        const bool alive =
            std::all_of(items.begin(), items.end(), [](const auto& item) { return !item.isNull(); });
        // The lists must hold the same objects in the same order, so an added, removed or moved
        // item inside a card is enough to leave that card out. A card missing from the later
        // snapshot is left out too.
        if (alive && now != after.end() && now->second == items)
            kept.append(id);
    }
    return kept;
}

class ComandasViewsTest : public testing::Test {
protected:
    // The graphics API and the style must be chosen before any window or control exists.
    // QGuiApplication keeps references to argc and argv, hence the statics, and the application is
    // left alive until the process ends.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "comandas_views_test";
        static char* argv[] = {name, nullptr};
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        QQuickStyle::setStyle(QStringLiteral("Material"));
        new QGuiApplication(argc, argv);
        qInstallMessageHandler(collectWarnings);
    }

    void SetUp() override {
        // The list is static and still holds what the previous test gathered.
        warnings().clear();
        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QObject::connect(&m_engine, &QQmlEngine::warnings, [](const QList<QQmlError>& errors) {
            for (const auto& error : errors)
                warnings().append(error.toString());
        });
        f.scope.db.addArea(QStringLiteral("kitchen"), QStringLiteral("Cocina"));
        f.scope.db.addArea(QStringLiteral("bar"), QStringLiteral("Bar"));
        f.scope.db.addProduct(QStringLiteral("soup"), 10);
        f.scope.db.execute(QStringLiteral("UPDATE products SET name = 'Sopa de tomate' WHERE id = 'soup'"));
        f.scope.db.addProduct(QStringLiteral("beer"), 10);
        f.scope.db.execute(QStringLiteral("UPDATE products SET name = 'Cerveza' WHERE id = 'beer'"));
        f.openTurn();
        // One kitchen comanda per status listed here, with minutes of 3, 10, 17, 24, 31 and 38.
        // With the bar comanda below that makes the seven cards the re-emission test counts, all
        // of them containing beer.
        const ComandaStatus statuses[] = {ComandaStatus::pendiente, ComandaStatus::enPreparacion,
                                          ComandaStatus::listo,     ComandaStatus::bloqueado,
                                          ComandaStatus::entregado, ComandaStatus::cancelado};
        int minutes = 3;
        for (const ComandaStatus status : statuses) {
            f.addComanda(QStringLiteral("kitchen"), status, {QStringLiteral("soup"), QStringLiteral("beer")},
                         minutes);
            minutes += 7;
        }
        f.addComanda(QStringLiteral("bar"), ComandaStatus::pendiente, {QStringLiteral("beer")}, 90);
        // Gives the cancelled comanda a reason and the beer lines a note, so the pages also have
        // these optional texts to lay out.
        f.scope.db.execute(
            QStringLiteral("UPDATE comandas SET cancellation_reason = 'sin gas' WHERE status = 'cancelado'"));
        f.scope.db.execute(
            QStringLiteral("UPDATE comanda_items SET notes = 'sin hielo' WHERE product_id = 'beer'"));
    }

    // Returns null after recording a failure when the page cannot be loaded or is not an item, so
    // callers assert on the window before using it. The component is a member and is replaced on
    // the next call.
    std::unique_ptr<QQuickWindow> showPage(const QString& route, int width) {
        m_component = std::make_unique<QQmlComponent>(&m_engine, RoutePages::pageUrl(route));
        if (m_component->isError()) {
            ADD_FAILURE() << m_component->errorString().toStdString();
            return nullptr;
        }
        // The scope is passed as an initial property so that it is already set when the page's
        // bindings are first evaluated.
        auto* page = qobject_cast<QQuickItem*>(m_component->createWithInitialProperties(
            {{QStringLiteral("scope"), QVariant::fromValue<QObject*>(&m_scope)}}));
        EXPECT_TRUE(page) << m_component->errorString().toStdString();
        if (!page)
            return nullptr;
        auto window = std::make_unique<QQuickWindow>();
        window->setColor(BrixoTheme::instance()->surface());
        window->resize(width, 900);
        page->setParentItem(window->contentItem());
        page->setSize(window->size());
        // Nothing else ties the page to the window's size. The handler listens to width changes
        // alone, which is enough because the tests keep the height at 900; a change of height by
        // itself would not reach the page.
        QObject::connect(window.get(), &QQuickWindow::widthChanged, page,
                         [page, w = window.get()] { page->setSize(w->size()); });
        window->show();
        // The page must be exposed, its data settled and the event loop run a little longer before
        // callers inspect items or grab an image.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        f.settle();
        QTest::qWait(50);
        return window;
    }

    // ASSERT_FALSE leaves this helper but not the test that called it, so a null grab is recorded
    // as a failure and the caller carries on.
    static void save(QQuickWindow& window, const QString& name) {
        const QString dir = test::screenshotFolder();
        const QImage image = window.grabWindow();
        ASSERT_FALSE(image.isNull());
        image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }

    static QString mode() { return BrixoTheme::instance()->dark() ? "dark" : "light"; }

    // Declaration order matters: destruction runs backwards, so the component and the engine go
    // before the scope object they were given, and the fixture goes last.
    ComandasFixture f;
    PageScope m_scope{f};
    QQmlEngine m_engine;
    std::unique_ptr<QQmlComponent> m_component;
};

// The status pills the history table shows.
QList<QQuickItem*> shownBadges(QQuickItem* item) {
    QList<QQuickItem*> badges;
    // isVisible is also false for an item under a hidden parent, so nothing below a hidden item
    // could be shown and the whole branch can be skipped.
    if (!item->isVisible())
        return badges;
    if (item->objectName() == QLatin1String("historyStatusBadge"))
        badges.append(item);
    for (QQuickItem* child : item->childItems())
        badges.append(shownBadges(child));
    return badges;
}

TEST_F(ComandasViewsTest, TheBoardRendersGridAndReorderModeAtThreeWidthsInBothThemes) {
    f.signIn(UserRole::admin);
    for (const char* theme : {"light", "dark"}) {
        BrixoTheme::instance()->setMode(QString::fromLatin1(theme));
        for (const bool reorder : {true, false}) {
            // The filter is set before the page loads, so the page opens in the wanted mode: all
            // statuses for the reorder shots, one status for the grid shots. Two themes, two modes
            // and three widths give twelve images.
            f.filter.setStatus(reorder ? ComandaFilterStatus::all : ComandaFilterStatus::pendiente);
            const auto window = showPage(routes::comandas, 1280);
            ASSERT_TRUE(window);
            for (const int width : {400, 820, 1280}) {
                // The same window is resized instead of reloaded, so the page has to lay itself
                // out again in place.
                window->resize(width, 900);
                f.settle();
                QTest::qWait(50);
                save(*window, QStringLiteral("board_%1_%2_%3")
                                  .arg(reorder ? "reorder" : "grid")
                                  .arg(width)
                                  .arg(mode()));
            }
        }
    }
    f.filter.setStatus(ComandaFilterStatus::all);
    BrixoTheme::instance()->setMode(QStringLiteral("light"));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ComandasViewsTest, AReEmissionRedrawsOnlyTheCardsThatChanged) {
    f.signIn(UserRole::admin);
    const auto window = showPage(routes::comandas, 1280);
    ASSERT_TRUE(window);
    const CardTrees first = cardTrees(*window);
    ASSERT_EQ(first.size(), 7u);
    QStringList all;
    for (const auto& entry : first)
        all.append(entry.first);

    // Every card lists beer; reserving a unit at a counter re-emits the board but changes no card.
    ASSERT_TRUE(resultOf(f.repositories.productRepository()->reserveStock(QStringLiteral("beer"), 1)));
    f.settle();
    // Identity is compared for whole card trees, so this fails even if a card was rebuilt with the
    // same look.
    EXPECT_EQ(keptCards(first, cardTrees(*window)), all);

    // The first kitchen card has to be pending, or moving it to enPreparacion would not be the
    // change this test is about.
    const QString started = f.board().cardsOf(QStringLiteral("kitchen"))->entryAt(0).comanda.id;
    ASSERT_EQ(f.board().cardsOf(QStringLiteral("kitchen"))->entryAt(0).comanda.status,
              ComandaStatus::pendiente);
    const CardTrees beforeStart = cardTrees(*window);
    resultOf(f.commands.updateComandaStatus(started, ComandaStatus::enPreparacion));
    f.settle();
    const CardTrees afterStart = cardTrees(*window);
    // The started card may or may not have kept its inner items. Taking its id out of both lists
    // leaves the other six to compare; removeOne does nothing if the id is absent.
    QStringList kept = keptCards(beforeStart, afterStart);
    kept.removeOne(started);
    QStringList others = all;
    others.removeOne(started);
    EXPECT_EQ(kept, others) << "the other cards keep everything they drew";
    // The front entry is the card's root item. Had it been replaced, the earlier pointer would now
    // be null and the two would differ.
    EXPECT_EQ(afterStart.at(started).front(), beforeStart.at(started).front()) << "its delegate stays";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ComandasViewsTest, AWaiterGetsNoFilterBarAndOnlyReadyCards) {
    f.signIn(UserRole::waiter);
    const auto window = showPage(routes::comandas, 820);
    ASSERT_TRUE(window);
    EXPECT_FALSE(findNamedItem(window->contentItem(), QStringLiteral("boardFilterBar"))->isVisible());
    // SetUp gives the kitchen six comandas, of which one is listo, so a waiter's list must come
    // down to a single row.
    const int ready = int(f.board().cardsOf(QStringLiteral("kitchen"))->rowCount());
    EXPECT_EQ(ready, 1);
    save(*window, QStringLiteral("board_waiter_820_") + mode());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ComandasViewsTest, TheHistoryRendersAtThreeWidthsAndOpensTheDetailInBothThemes) {
    f.signIn(UserRole::admin);
    for (const char* theme : {"light", "dark"}) {
        BrixoTheme::instance()->setMode(QString::fromLatin1(theme));
        const auto window = showPage(routes::comandasHistory, 1024);
        ASSERT_TRUE(window);
        auto* bar = findNamedItem(window->contentItem(), QStringLiteral("historyFilterBar"));
        ASSERT_TRUE(bar);
        // Expanding the filter bar takes room from the table; the wait below lets it finish before
        // anything is measured.
        bar->setProperty("expanded", true);
        QTest::qWait(300);
        // The adjacent widths 599 and 600 cover both sides of a layout change at 600.
        for (const int width : {599, 600, 1024}) {
            window->resize(width, 900);
            QTest::qWait(50);
            save(*window, QStringLiteral("history_%1_%2").arg(width).arg(mode()));
            // Each status pill stays inside its column, its label too.
            const QList<QQuickItem*> badges = shownBadges(window->contentItem());
            // Without this check the loops below would pass on a page that shows no badge at all.
            EXPECT_FALSE(badges.isEmpty());
            for (QQuickItem* badge : badges) {
                EXPECT_LE(badge->width(), badge->parentItem()->width()) << width;
                // The label must leave 20 pixels of the badge free: a badge 100 wide allows a
                // label of at most 80.
                for (QQuickItem* label : badge->childItems())
                    EXPECT_LE(label->width(), badge->width() - 20) << width;
            }
        }
        // showPage makes the page a child of the content item, so it is the first one there. The
        // detail is then looked up in the QObject tree, which also reaches objects that are not
        // visual children.
        QObject* page = window->contentItem()->childItems().front();
        auto* history = qvariant_cast<ComandasHistoryModel*>(page->property("history"));
        ASSERT_TRUE(history);
        QObject* detail = page->findChild<QObject*>(QStringLiteral("historyDetail"));
        ASSERT_TRUE(detail);
        // Functions written in QML take their arguments as QVariant, so the detail of row 0 is
        // wrapped in one to match the signature.
        QMetaObject::invokeMethod(detail, "show", Q_ARG(QVariant, QVariant(history->detail(0))));
        QTest::qWait(300);
        save(*window, QStringLiteral("history_detail_") + mode());
    }
    BrixoTheme::instance()->setMode(QStringLiteral("light"));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace brixo::test

#include "comandas_views_test.moc"
