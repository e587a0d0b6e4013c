// Every page and dialog an administrator reaches from the first start, walked as a screen reader sees it:
// each enabled, shown control that takes a click, a key or focus has a name, in English an English one,
// and a password field is marked as one.
#include "app/app_scope.h"
#include "app_walk.h"
#include "core/components/password_accessible.h"
#include "core/l10n/app_language.h"
#include "core/l10n/l10n.h"
#include "core/router/route_names.h"
#include "features/auth/admin_setup_page_model.h"
#include "features/auth/auth_page_model.h"
#include "features/auth/startup_mode_page_model.h"
#include "features/pos/pos_payment_flow.h"
#include "features/shell/root_view_model.h"
#include "features/working_turns/current_working_turn.h"
#include "network/discovery/discovery_network.h"
#include "screen_harness.h"
#include "signal_waits.h"

#include <QAccessible>
#include <QApplication>
#include <QCoroTask>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <functional>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Brixo_AppPlugin)

namespace brixo {
namespace {

QApplication& application() {
    static int argc = 1;
    static char name[] = "accessibility_walk_test";
    static char* argv[] = {name, nullptr};
    static auto* app = [] {
        test::prepareScreens();
        auto* created = new QApplication(argc, argv);
        // As the application's start-up does.
        installPasswordAccessibility();
        // As an assistive technology switches it on: controls name themselves only while it is active.
        QAccessible::setActive(true);
        return created;
    }();
    return *app;
}

// Qt names no password field, so that its name is never spoken with what it holds: its label is its
// description.
QString nameOf(QObject* object) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    if (!accessible)
        return {};
    const QString name = accessible->text(QAccessible::Name).trimmed();
    return name.isEmpty() && accessible->state().passwordEdit
               ? accessible->text(QAccessible::Description).trimmed()
               : name;
}

bool inherits(const QObject* object, std::initializer_list<const char*> classes) {
    return object && std::any_of(classes.begin(), classes.end(),
                                 [object](const char* c) { return object->inherits(c); });
}

// Whether the item itself takes input, and whether its name may come from its parent (the area or the text
// input that makes up part of a control).
enum class Takes { nothing, itself, forItsParent };

Takes takesInput(QQuickItem* item) {
    // Scroll bars and indicators are named by the list they move; a table's content takes the clicks its
    // named cells receive; an entry folded to no size (a hidden menu entry) cannot be reached.
    if (inherits(item, {"QQuickScrollBar", "QQuickScrollIndicator", "QQuickOverlay"}) ||
        inherits(item->parentItem(), {"QQuickTableView"}) || item->width() <= 0 || item->height() <= 0)
        return Takes::nothing;
    if (inherits(item, {"QQuickAbstractButton", "QQuickComboBox", "QQuickSlider", "QQuickSpinBox"}))
        return Takes::itself;
    if (inherits(item, {"QQuickTextInput", "QQuickTextEdit"}) && !item->property("readOnly").toBool())
        return inherits(item->parentItem(), {"QQuickControl"}) && !inherits(item, {"QQuickControl"})
                   ? Takes::forItsParent
                   : Takes::itself;
    if (item->activeFocusOnTab())
        return Takes::itself;
    if (inherits(item, {"QQuickMouseArea"}) && item->property("acceptedButtons").toInt() != 0)
        return Takes::forItsParent;
    for (QObject* child : item->children()) {
        if (child->inherits("QQuickTapHandler") && child->property("enabled").toBool())
            return Takes::itself;
    }
    return Takes::nothing;
}

QString describe(QQuickItem* item) {
    QString text = QString::fromLatin1(item->metaObject()->className());
    if (item->parentItem())
        text +=
            QStringLiteral(" under ") + QString::fromLatin1(item->parentItem()->metaObject()->className());
    for (QQuickItem* up = item; up; up = up->parentItem()) {
        if (!up->objectName().isEmpty()) {
            text += QStringLiteral(" in ") + up->objectName();
            break;
        }
    }
    const QString shown = item->property("text").toString();
    if (!shown.isEmpty())
        text += QStringLiteral(" \"") + shown + u'"';
    return text;
}

// The Spanish texts that English says otherwise: a name among them was not translated.
QSet<QString> untranslatedSpanish() {
    const auto read = [](const char* language) {
        QFile file(qEnvironmentVariable("BRIXO_TEXTS_DIR") + u'/' + QLatin1String(language) +
                   QStringLiteral(".json"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        return QJsonDocument::fromJson(file.readAll()).object();
    };
    const QJsonObject spanish = read("es");
    const QJsonObject english = read("en");
    QSet<QString> texts;
    for (auto it = spanish.begin(); it != spanish.end(); ++it) {
        const QString text = it.value().toString();
        if (text.size() > 3 && english.value(it.key()).toString() != text)
            texts.insert(text);
    }
    return texts;
}

struct Findings {
    QStringList unnamed;
    QStringList spanish;
    QStringList passwordsShown;
    int passwordsHidden = 0;
    int named = 0;
};

void walk(QQuickItem* item, qreal opacity, const QSet<QString>& spanish, Findings& found) {
    opacity *= item->opacity();
    if (!item->isVisible() || !item->isEnabled() || opacity <= 0.0)
        return;
    // The dimmer behind a modal dialog takes the clicks that close it; the dialog itself is walked.
    if (inherits(item->parentItem(), {"QQuickOverlay"}) && !inherits(item, {"QQuickPopupItem"}))
        return;
    const Takes takes = takesInput(item);
    if (takes != Takes::nothing) {
        QString name = nameOf(item);
        if (name.isEmpty() && takes == Takes::forItsParent && item->parentItem())
            name = nameOf(item->parentItem());
        if (name.isEmpty())
            found.unnamed.append(describe(item));
        else if (spanish.contains(name))
            found.spanish.append(describe(item) + QStringLiteral(" named ") + name);
        else
            ++found.named;
    }
    if (item->property("echoMode").toInt() == 2 /* TextInput.Password */) {
        // Marked as a password, and what it holds is read back neither as its value nor as its text.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
        const QString held = item->property("text").toString();
        QAccessibleTextInterface* text = accessible ? accessible->textInterface() : nullptr;
        if (!accessible || !accessible->state().passwordEdit || !text ||
            (!held.isEmpty() && (accessible->text(QAccessible::Value).contains(held) ||
                                 text->text(0, text->characterCount()).contains(held))))
            found.passwordsShown.append(describe(item));
        else if (!held.isEmpty())
            ++found.passwordsHidden;
    }
    for (QQuickItem* child : item->childItems())
        walk(child, opacity, spanish, found);
}

using test::Window;

template <class Model> Model* shownRouteModel(const Window& window, const char* route) {
    QQuickItem* page = window.waitShown(route);
    return page ? page->findChild<Model*>() : nullptr;
}

// Popups declared on the shown pages (closed ones are not in the walk until they open).
QList<QObject*> closedPopups(QQuickItem* item) {
    QList<QObject*> popups;
    if (!item->isVisible())
        return popups;
    for (QObject* child : item->children()) {
        if (child->inherits("QQuickPopup") && !child->property("visible").toBool())
            popups.append(child);
    }
    for (QQuickItem* child : item->childItems())
        popups.append(closedPopups(child));
    return popups;
}

class AccessibilityWalk : public ::testing::Test {
protected:
    AccessibilityWalk() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        setDiscoveryNetwork(loopbackDiscoveryNetwork());
    }
    static void SetUpTestSuite() { application(); }

    // Walks the whole window (the overlay with its open dialogs hangs under the content item); the filled
    // password fields found hiding what they hold.
    int expectNamed(const QString& where) {
        SCOPED_TRACE(where.toStdString());
        QTest::qWait(150);
        Findings found;
        walk(m_window->window()->contentItem(), 1.0, m_spanish, found);
        EXPECT_TRUE(found.unnamed.isEmpty()) << found.unnamed.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(found.spanish.isEmpty()) << found.spanish.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(found.passwordsShown.isEmpty())
            << found.passwordsShown.join(QLatin1Char('\n')).toStdString();
        EXPECT_GT(found.named, 0) << "nothing to walk";
        m_walked.append(where);
        return found.passwordsHidden;
    }

    // Opens each closed popup of the shown pages in turn, walks it and closes it again.
    void expectDialogsNamed(const QString& where) {
        for (QObject* popup : closedPopups(m_window->window()->contentItem())) {
            QMetaObject::invokeMethod(popup, "open");
            if (!QTest::qWaitFor([popup] { return popup->property("opened").toBool(); }, 3000))
                continue;
            expectNamed(where + QStringLiteral(" / ") + popup->metaObject()->className() +
                        QStringLiteral(" ") + popup->objectName());
            QMetaObject::invokeMethod(popup, "close");
            EXPECT_TRUE(QTest::qWaitFor([popup] { return !popup->property("visible").toBool(); }, test::loadedWaitMs));
        }
    }

    // Each section of a sub-navigation shown now (management, reports, settings...), pages and dialogs.
    void expectSectionsNamed(const QString& tab) {
        QQuickItem* sections =
            test::ScreenHarness::findShown(m_window->window()->contentItem(), [](QQuickItem* item) {
                return item->property("routes").isValid() && item->property("activeIndex").isValid() &&
                       item->property("labels").isValid();
            });
        if (!sections) {
            expectNamed(tab);
            expectDialogsNamed(tab);
            return;
        }
        const QStringList labels = sections->property("labels").toStringList();
        for (int i = 0; i < labels.size(); ++i) {
            sections->setProperty("activeIndex", i);
            QTest::qWait(400);
            expectNamed(tab + QStringLiteral(" / ") + labels[i]);
            expectDialogsNamed(tab + QStringLiteral(" / ") + labels[i]);
        }
        sections->setProperty("activeIndex", 0);
    }

    // The counter with a cart of two lines, then its payment dialog.
    void expectPointOfSaleNamed(AppScope& scope) {
        for (const char* id : {"bread", "tea"}) {
            ProductViewModel product;
            product.id = product.code = QString::fromLatin1(id);
            product.name = product.id;
            product.unitaryPriceSell = 2.5;
            product.stock = 10;
            ASSERT_TRUE(QCoro::waitFor(scope.cart()->addToCart(product)));
        }
        QQuickItem* counter = m_window->waitShown("posView");
        ASSERT_NE(counter, nullptr);
        QTest::qWait(500);
        expectNamed(QStringLiteral("point of sale with two lines"));
        auto* flow = counter->findChild<PosPaymentFlow*>();
        ASSERT_NE(flow, nullptr);
        auto* payment = counter->property("paymentDialog").value<QObject*>();
        ASSERT_NE(payment, nullptr);
        flow->pay();
        ASSERT_TRUE(QTest::qWaitFor([payment] { return payment->property("opened").toBool(); }, test::loadedWaitMs));
        expectNamed(QStringLiteral("payment dialog"));
        QMetaObject::invokeMethod(payment, "close");
        EXPECT_TRUE(QTest::qWaitFor([payment] { return !payment->property("visible").toBool(); }, test::loadedWaitMs));
    }

    // The tabs whose index leaves `part` over by the number of parts, each with its sections and dialogs.
    void expectTabsNamed(AppScope& scope, int part, int parts) {
        QCoro::waitFor(scope.database().database().run([](Connection& connection) {
            connection.execute(
                QStringLiteral("INSERT INTO products (id, name, code, stock, unitary_price_sell) "
                               "VALUES ('bread', 'Bread', 'bread', 10, 2.5), "
                               "('tea', 'Tea', 'tea', 10, 1.5)"));
        }));
        const QStringList tabs = scope.rootView()->tabRoutes();
        const QStringList labels = scope.rootView()->tabLabels();
        qsizetype walked = 0;
        for (qsizetype i = part; i < tabs.size(); i += parts) {
            scope.rootView()->tabs()->activateRoute(tabs[i]);
            QTest::qWait(600);
            if (tabs[i] == routes::pos)
                expectPointOfSaleNamed(scope);
            expectSectionsNamed(labels[i]);
            ++walked;
        }
        EXPECT_GT(walked, 0) << "no tab in part " << part;
        EXPECT_GE(m_walked.size(), walked) << m_walked.join(QLatin1Char('\n')).toStdString();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Window> m_window;
    QSet<QString> m_spanish = untranslatedSpanish();
    QStringList m_walked;
};

const QString administrator = QStringLiteral("Boss");
const QString administratorPassword = QStringLiteral("secret1");

using AccessibilityWalkFirstStartTest = AccessibilityWalk;

TEST_F(AccessibilityWalkFirstStartTest,
       EveryControlUpToTheShiftDialogsHasAnEnglishNameAndPasswordsAreMarked) {
    setCurrentLanguage(AppLanguage::en);
    AppScope scope(m_dir.path());
    m_window = std::make_unique<Window>(test::QmlWarnings::tolerate);
    scope.start();

    auto* mode = shownRouteModel<StartupModePageModel>(*m_window, "StartupModeRoute");
    ASSERT_NE(mode, nullptr);
    expectNamed(QStringLiteral("start-up mode"));
    mode->chooseServer();

    auto* setup = shownRouteModel<AdminSetupPageModel>(*m_window, "AdminSetupRoute");
    ASSERT_NE(setup, nullptr);
    setup->form()->nameControl()->setValue(administrator);
    setup->form()->passwordControl()->setValue(administratorPassword);
    setup->form()->confirmPasswordControl()->setValue(administratorPassword);
    EXPECT_EQ(expectNamed(QStringLiteral("first administrator")), 2) << "the password and its confirmation";
    setup->createAdmin();

    auto* auth = shownRouteModel<AuthPageModel>(*m_window, "AuthRoute");
    ASSERT_NE(auth, nullptr);
    auth->form()->control(QStringLiteral("user"))->setValue(administrator);
    auth->form()->control(QStringLiteral("password"))->setValue(administratorPassword);
    EXPECT_EQ(expectNamed(QStringLiteral("sign-in")), 1);
    auth->signIn();
    ASSERT_NE(m_window->waitShown("rootPage"), nullptr);
    expectNamed(QStringLiteral("root"));

    // The shift control's dialogs: opening a turn, then closing the open turn.
    QQuickItem* shift = m_window->waitShown("shiftControl");
    ASSERT_NE(shift, nullptr);
    for (const char* dialogName : {"openWorkingTurnDialog", "closeWorkingTurnDialog"}) {
        QQmlExpression request(qmlContext(shift), shift, QStringLiteral("ShiftControl.requestDialog()"));
        request.evaluate();
        // The host destroys a dialog once it closes.
        QPointer<QObject> dialog;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                dialog = m_window->window()->findChild<QObject*>(QString::fromLatin1(dialogName));
                return dialog && dialog->property("opened").toBool();
            }, test::loadedWaitMs))
            << dialogName;
        expectNamed(QString::fromLatin1(dialogName));
        QMetaObject::invokeMethod(dialog, "close");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog || !dialog->property("visible").toBool(); }, test::loadedWaitMs));
        if (QByteArray(dialogName) == "openWorkingTurnDialog")
            QCoro::waitFor(scope.workingTurn()->openTurn(0, std::nullopt));
    }
    EXPECT_EQ(m_walked.size(), 6) << m_walked.join(QLatin1Char('\n')).toStdString();
}

// The tabs are walked in parts, each the administrator's from a fresh start with a turn open.
constexpr int tabParts = 4;

class AccessibilityWalkTabsTest : public AccessibilityWalk, public ::testing::WithParamInterface<int> {};

TEST_P(AccessibilityWalkTabsTest, EveryReachableControlOfThePartsTabsHasAnEnglishName) {
    setCurrentLanguage(AppLanguage::en);
    AppScope scope(m_dir.path());
    m_window = std::make_unique<Window>(test::QmlWarnings::tolerate);
    scope.start();
    test::createFirstAdmin(*m_window, administrator, administratorPassword);
    test::signIn(*m_window, administrator, administratorPassword);
    ASSERT_NE(m_window->waitShown("rootPage"), nullptr);
    QCoro::waitFor(scope.workingTurn()->openTurn(0, std::nullopt));
    expectTabsNamed(scope, GetParam(), tabParts);
}

// A suite per part: CTest runs each suite as a test of its own, so the parts run side by side.
INSTANTIATE_TEST_SUITE_P(First, AccessibilityWalkTabsTest, ::testing::Values(0));
INSTANTIATE_TEST_SUITE_P(Second, AccessibilityWalkTabsTest, ::testing::Values(1));
INSTANTIATE_TEST_SUITE_P(Third, AccessibilityWalkTabsTest, ::testing::Values(2));
INSTANTIATE_TEST_SUITE_P(Fourth, AccessibilityWalkTabsTest, ::testing::Values(3));

} // namespace
} // namespace brixo
