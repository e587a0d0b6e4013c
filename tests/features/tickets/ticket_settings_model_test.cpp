/*
 * Drives TicketSettingsModel without a screen: tests put rows in a test database, connect the
 * model to its states, call its edits and compare both the model and the stored JSON. Edits are
 * written in the background, so results are polled while the event loop runs. The checks that
 * nothing was stored wait a short fixed time first. The layout is one app_settings row,
 * ticketConfig, which is absent until something is saved.
 */
#include "core/l10n/l10n.h"
#include "data/providers/app_settings_state.h"
#include "data/providers/repository_providers.h"
#include "data/providers/tax_state.h"
#include "data/repositories/sync_test_scope.h"
#include "features/tickets/ticket_settings_model.h"
#include "signal_waits.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// The model over a real file: the settings map, the taxes and the writes of the layout.
class TicketSettingsModelTest : public testing::Test {
protected:
    TicketSettingsModelTest() { setCurrentLanguage(AppLanguage::es); }
    // The edits' writes are not awaited: their last steps end before the file and its capture go.
    ~TicketSettingsModelTest() override {
        setCurrentLanguage(AppLanguage::en);
        // The members are destroyed only after this body, so the late steps still find them alive.
        QTest::qWait(200);
    }

    // Waits only until the model leaves Loading, so a failed phase passes too and the test must
    // check for Ready itself where it matters. A failed ASSERT here ends this helper, not the test
    // that called it.
    void open() {
        model.setAppSettings(&settings);
        model.setRepositories(&providers);
        model.setTaxes(&taxes);
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.phase() != TicketSettingsModel::Loading; }, test::loadedWaitMs));
    }
    void addTax(const QString& id, const QString& name, double rate) {
        scope.db.execute(QStringLiteral("INSERT INTO taxes (id, name, rate, is_active) VALUES (?, ?, ?, 1)"),
                         {id, name, rate});
    }
    // Replaces the row if there is one, so the key stays unique whatever was saved before.
    void store(const QString& json) {
        scope.db.execute(QStringLiteral("INSERT OR REPLACE INTO app_settings (key, value) VALUES ('ticketConfig', ?)"),
                         {json});
    }
    // Gives no value when the row is missing, which is how the tests recognise that nothing has
    // been saved.
    std::optional<QString> stored() {
        const SqlValue value =
            scope.db.scalar(QStringLiteral("SELECT value FROM app_settings WHERE key = 'ticketConfig'"));
        const auto* text = std::get_if<QString>(&value);
        return text ? std::optional<QString>(*text) : std::nullopt;
    }
    // Polls the file and the model together, since one may have the new layout before the other.
    bool storedBecomes(const TicketConfig& config) {
        return QTest::qWaitFor([&] { return stored() == config.toJson() && model.config() == config; }, 5000);
    }

    test::SyncTestScope scope;
    RepositoryProviders providers{scope.db.app(), scope.interceptor, scope.mode};
    AppSettingsState settings{providers};
    TaxState taxes{providers};
    // Declared after the states it points to, so that it is destroyed before them.
    TicketSettingsModel model;
    // These testers check each signal and index of the three lists as they change, and Fatal
    // aborts the run at the first inconsistency. They come after the model because they are built
    // from its lists.
    QAbstractItemModelTester elementsTester{model.elements(), QAbstractItemModelTester::FailureReportingMode::Fatal};
    QAbstractItemModelTester taxesTester{model.taxRows(), QAbstractItemModelTester::FailureReportingMode::Fatal};
    QAbstractItemModelTester previewTester{model.preview(), QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(TicketSettingsModelTest, TheSettingsLoadFirstThenTheTaxes) {
    const struct {
        const char* name;
        const char* drop;
        TicketSettingsModel::Phase phase;
    } cases[] = {
        {"settings fail", "DROP TABLE app_settings", TicketSettingsModel::SettingsFailed},
        {"taxes fail", "DROP TABLE taxes", TicketSettingsModel::TaxesFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a database of its own, since a dropped table would spoil the fixture's for
        // the rest of the test.
        test::SyncTestScope failing;
        RepositoryProviders failingProviders{failing.db.app(), failing.interceptor, failing.mode};
        failing.db.execute(QString::fromLatin1(c.drop));
        AppSettingsState failingSettings{failingProviders};
        TaxState failingTaxes{failingProviders};
        TicketSettingsModel shown;
        shown.setAppSettings(&failingSettings);
        shown.setRepositories(&failingProviders);
        shown.setTaxes(&failingTaxes);
        // Read before the event loop turns again: connecting the model must leave it in Loading,
        // not in a failure or an empty Ready.
        EXPECT_EQ(shown.phase(), TicketSettingsModel::Loading);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown.phase() == c.phase; }, test::loadedWaitMs)) << shown.phase();
        EXPECT_FALSE(shown.errorMessage().isEmpty());
    }
    open();
    EXPECT_EQ(model.phase(), TicketSettingsModel::Ready);
    EXPECT_EQ(model.countText(), "15 elementos");
    EXPECT_EQ(model.elements()->rowCount(), 15);
}

TEST_F(TicketSettingsModelTest, TheCountOfSelectedTaxesIsOfStoredIdsAndTheItemLinesStaySwitchedOn) {
    addTax("iva", "IVA", 16);
    // Two ids are stored but only iva has a tax: the text counts 2 while the list has 1 row.
    store(TicketConfig().withTaxVisible("iva", true).withTaxVisible("gone", true).toJson());
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.taxRows()->rowCount() == 1; }, test::loadedWaitMs));
    EXPECT_EQ(model.selectedText(), "2 seleccionados");
    const QModelIndex row = model.taxRows()->index(0);
    EXPECT_EQ(row.data(TicketTaxRowsModel::TextRole), "IVA (16%)");
    EXPECT_EQ(row.data(TicketTaxRowsModel::VisibleRole), true);

    const TicketConfig before = model.config();
    // Neither of these two elements can be switched by itself: items always prints, and taxes
    // depends on which taxes are visible. The wait gives a wrongly accepted edit time to show.
    model.setEnabled("items", false);
    model.setEnabled("taxes", false);
    QTest::qWait(50);
    EXPECT_EQ(model.config(), before);
    // The stored layout changed only the taxes, so items is at its default place, the ninth, index
    // 8.
    const QModelIndex items = model.elements()->index(8);
    EXPECT_EQ(items.data(TicketElementsModel::NameRole), "items");
    EXPECT_EQ(items.data(TicketElementsModel::SwitchableRole), false);
}

// Blank text changes nothing; the default text submitted as it stands is stored and keeps its language.
TEST_F(TicketSettingsModelTest, TheThankYouTextIsStoredOnlyWhenNotBlank) {
    open();
    EXPECT_EQ(model.thankYouMessage(), "¡Gracias por su compra!");
    for (const char* blank : {"", "   "})
        model.submitThankYouMessage(QString::fromLatin1(blank));
    QTest::qWait(100);
    EXPECT_EQ(stored(), std::nullopt);

    // Once submitted, the default is a stored text like any other, so it stays Spanish after the
    // switch to English. The reset below removes it, and the default then follows the current
    // language.
    model.submitThankYouMessage(model.thankYouMessage());
    ASSERT_TRUE(storedBecomes(TicketConfig().withThankYouMessage("¡Gracias por su compra!")));
    setCurrentLanguage(AppLanguage::en);
    EXPECT_EQ(model.thankYouMessage(), "¡Gracias por su compra!");

    EXPECT_TRUE(model.thankYouEditable());
    model.setEnabled("thankYouMessage", false);
    // Checked with no wait in between: the model shows an edit before it has been stored.
    EXPECT_FALSE(model.thankYouEditable());
    // Sent while the switch's write may still be under way; the layout must still end as the
    // default.
    model.reset();
    EXPECT_TRUE(storedBecomes(TicketConfig()));
    EXPECT_EQ(model.thankYouMessage(), "Thank you for your purchase!");
}

TEST_F(TicketSettingsModelTest, AViewDropStoresTheReorderOfItsSlot) {
    open();
    // The logo dropped between the address and the phone: the view shows it third.
    model.moveFromView(0, 2);
    EXPECT_TRUE(storedBecomes(TicketConfig().withOrder(movedElement(TicketConfig().order(), 0, 3))));
    EXPECT_EQ(model.elements()->index(2).data(TicketElementsModel::NameRole), "logo");
}

// A switch changes its rows in place: no tile or tax row is made again.
TEST_F(TicketSettingsModelTest, ASwitchedTaxChangesItsRowsInPlace) {
    for (int n = 0; n < 20; ++n)
        addTax(QStringLiteral("t%1").arg(n), QStringLiteral("Tasa %1").arg(n), n + 1);
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.taxRows()->rowCount() == 20; }, test::loadedWaitMs));
    // The spies start after the load, so the signals that filled the lists are not counted.
    QSignalSpy elementResets(model.elements(), &QAbstractItemModel::modelReset);
    QSignalSpy taxResets(model.taxRows(), &QAbstractItemModel::modelReset);
    QSignalSpy taxChanges(model.taxRows(), &QAbstractItemModel::dataChanged);
    QSignalSpy elementChanges(model.elements(), &QAbstractItemModel::dataChanged);
    model.setTaxVisible("t4", true);
    // This waits until the write has come back, so the counts below also show that the stored
    // layout, being equal, causes no second change.
    EXPECT_TRUE(storedBecomes(TicketConfig().withTaxVisible("t4", true)));
    EXPECT_EQ(elementResets.size(), 0);
    EXPECT_EQ(taxResets.size(), 0);
    ASSERT_EQ(taxChanges.size(), 1);
    EXPECT_EQ(taxChanges.front().at(0).toModelIndex().data(TicketTaxRowsModel::TaxIdRole), "t4");
    // t4 is the first visible tax, so the taxes element goes from not printing to printing and its
    // row changes too.
    ASSERT_EQ(elementChanges.size(), 1) << "the taxes tile now prints";
    EXPECT_EQ(elementChanges.front().at(0).toModelIndex().data(TicketElementsModel::NameRole), "taxes");
}

} // namespace
} // namespace brixo
