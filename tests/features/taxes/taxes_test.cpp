/*
 * Drives the taxes list model and the edit form together over one test database, without any QML.
 * A save goes from the form through the repositories into the taxes table, and the model later
 * reports the change, so the tests wait on the model after a write. Raw SQL sets up rows and reads
 * columns back, which checks the stored values apart from what the model shows.
 */
#include "core/l10n/l10n.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/sync_test_scope.h"
#include "data/repositories/tax_repository.h"
#include "features/taxes/tax_form.h"
#include "features/taxes/tax_rules.h"
#include "features/taxes/taxes_list_model.h"
#include "signal_waits.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// The model and the form share one set of repositories. The constructor waits for the first load
// to finish, so each test starts from a loaded, empty list.
class TaxesScreenTest : public testing::Test {
protected:
    TaxesScreenTest() {
        setCurrentLanguage(AppLanguage::en);
        model.setRepositories(&providers);
        form.setProperty("repositories", QVariant::fromValue(&providers));
        waitForTaxes(0);
    }

    // The count alone is not enough: 0 is also what a list that has not loaded yet can show, so
    // loading must be over too.
    void waitForTaxes(int count) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !model.loading() && model.count() == count; }, test::loadedWaitMs))
            << model.count();
    }
    // Submits the form and returns the failure message, or an empty string on success. A timeout
    // also returns an empty string, but it has already failed the test.
    [[nodiscard]] QString save() {
        // Both spies must exist before submit(), since a signal emitted during the call would
        // otherwise be missed.
        QSignalSpy saved(&form, &TaxForm::saved);
        QSignalSpy failed(&form, &TaxForm::failed);
        form.submit();
        if (saved.isEmpty() && failed.isEmpty()) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !saved.isEmpty() || !failed.isEmpty(); }, test::loadedWaitMs));
        }
        return failed.isEmpty() ? QString() : failed.front().front().toString();
    }
    [[nodiscard]] SqlValue column(const char* name, const QString& id) {
        // A column name cannot be bound as a parameter, so it is placed in the SQL text, while the
        // id is bound.
        return scope.db.scalar(QStringLiteral("SELECT %1 FROM taxes WHERE id = ?").arg(QLatin1String(name)),
                               {id});
    }
    // Unix seconds of a day's local midnight, `days` from today.
    static qint64 midnight(int days) {
        return QDate::currentDate().addDays(days).startOfDay().toSecsSinceEpoch();
    }
    // Inserts a row behind the form's back, with the rate fixed at 18 and the note, icon and
    // colour left out. A date that is not given is stored as NULL.
    void addTax(const char* id, const char* name, bool active, std::optional<qint64> start = {},
                std::optional<qint64> end = {}) {
        scope.db.execute(QStringLiteral("INSERT INTO taxes (id, name, rate, is_active, start_date, end_date) "
                                        "VALUES (?, ?, 18, ?, ?, ?)"),
                         {QString::fromLatin1(id), QString::fromLatin1(name), qint64(active),
                          start ? SqlValue(*start) : SqlValue(), end ? SqlValue(*end) : SqlValue()});
    }
    // Returns the names from the first list that the active stream delivers. The optional tells
    // "nothing delivered yet" from an empty list. On an error nothing is delivered, so the wait
    // runs out and fails the test.
    [[nodiscard]] QStringList activeTaxNames() {
        std::optional<QStringList> names;
        // The callback writes to names by reference; watch is declared after names and so is
        // destroyed before it.
        WatchHandle watch = providers.taxRepository()->watchActiveTaxes().listen(
            [&names](std::vector<Tax> taxes) {
                names.emplace();
                for (const Tax& tax : taxes)
                    names->append(tax.name);
            },
            &model, [](std::exception_ptr) {});
        EXPECT_TRUE(QTest::qWaitFor([&] { return names.has_value(); }, test::loadedWaitMs));
        return names.value_or(QStringList());
    }

    test::SyncTestScope scope;
    RepositoryProviders providers{scope.db.app(), scope.interceptor, scope.mode};
    TaxesListModel model;
    // Checks the model's signals and indexes as it changes, and aborts the run on the first broken
    // rule.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    TaxForm form;
};

TEST_F(TaxesScreenTest, SaveStoresTheCheckedValuesOrRefusesWithItsMessage) {
    // Rows pile up from case to case, so the three accepted saves leave 1, 2 and then 3 taxes, and
    // the refused ones leave the count at 3. The storedRate of a refused case is not compared.
    const struct {
        const char* name;
        const char* rate;
        const char* note;
        const char* error;
        double storedRate;
    } cases[] = {
        {"  IVA  ", "", "   ", "", 0},
        {"Propina", ".", "", "", 0},
        {"Servicio", "100", " En sala ", "", 100},
        {"Extra", "100.01", "", "Rate must be between 0 and 100%", 0},
        {"   ", "18", "", "Name is required", 0},
    };
    int stored = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form.startNew();
        form.setName(c.name);
        form.setRateText(c.rate);
        form.setNote(c.note);
        EXPECT_EQ(save(), c.error);
        if (*c.error != '\0') {
            EXPECT_EQ(scope.db.count("taxes"), stored) << "a refused save writes nothing";
            continue;
        }
        ++stored;
        waitForTaxes(stored);
        // The form gets the name with its spaces, but the stored one is trimmed, so the search has
        // to use the trimmed form.
        const QString name = QString::fromLatin1(c.name).trimmed();
        const auto written = std::find_if(model.taxes().begin(), model.taxes().end(),
                                          [&](const Tax& t) { return t.name == name; });
        ASSERT_NE(written, model.taxes().end());
        EXPECT_DOUBLE_EQ(written->rate, c.storedRate);
        EXPECT_EQ(written->note, storedTaxNote(c.note));
        EXPECT_FALSE(form.dirty());
    }
    EXPECT_TRUE(std::holds_alternative<std::monostate>(
        scope.db.scalar(QStringLiteral("SELECT note FROM taxes WHERE name = 'IVA'"))))
        << "a blank note is stored as none";
}

TEST_F(TaxesScreenTest, ANewTaxStartsActiveWithTheDefaultsAndStoresPickedDaysAtMidnight) {
    form.startNew();
    EXPECT_TRUE(form.active());
    EXPECT_EQ(form.rateText(), "0.00");
    EXPECT_EQ(form.iconCode(), 984391);
    EXPECT_EQ(form.colorValue(), 4279858898);
    EXPECT_FALSE(form.dirty());
    form.setName("IVA");
    // The time of day has to be dropped: 15:42 on the 5th and 23:59 on the 10th are both stored as
    // 00:00 of their own day.
    form.pickStart(QDateTime(QDate(2026, 3, 5), QTime(15, 42)));
    EXPECT_TRUE(form.dirty()) << "a picked date marks the dialog changed";
    form.pickEnd(QDateTime(QDate(2026, 3, 10), QTime(23, 59)));
    EXPECT_EQ(form.startText(), "05/03/2026");
    ASSERT_EQ(save(), "");
    waitForTaxes(1);
    // The test gives no id for a new tax, so it takes the one the model reports.
    const QString id = model.taxes().front().id;
    EXPECT_EQ(dao::integerValue(column("start_date", id)), QDate(2026, 3, 5).startOfDay().toSecsSinceEpoch());
    EXPECT_EQ(dao::integerValue(column("end_date", id)), QDate(2026, 3, 10).startOfDay().toSecsSinceEpoch());
    EXPECT_EQ(dao::integerValue(column("is_active", id)), 1);
    EXPECT_EQ(dao::integerValue(column("icon_code", id)), 984391);
    EXPECT_EQ(dao::integerValue(column("color_value", id)), 4279858898);
    EXPECT_EQ(model.index(0).data(TaxesListModel::RangeTextRole).toString(),
              QString::fromUtf8("05/03/2026 → 10/03/2026"));
}

TEST_F(TaxesScreenTest, HeaderCountsTheFlagWhileTheActiveStreamFollowsTheDates) {
    // Two flags are set, so the header says 2. The stream drops "Caducado", whose end was
    // yesterday's midnight, and "Pausado", whose flag is off, which leaves "Hoy".
    addTax("t1", "Caducado", true, std::nullopt, midnight(-1));
    addTax("t2", "Hoy", true, midnight(0), std::nullopt);
    addTax("t3", "Pausado", false);
    waitForTaxes(3);
    EXPECT_EQ(model.countText(), "3 taxes");
    EXPECT_EQ(model.activeCountText(), "2 active");
    EXPECT_TRUE(model.index(0).data(TaxesListModel::ActiveRole).toBool())
        << "the expired tax still reads active";
    EXPECT_EQ(activeTaxNames(), (QStringList{"Hoy"}));

    // An end date is the midnight that opens its day, so a tax ending today has already run out
    // and yesterday was its last active day.
    addTax("t5", "Termina hoy", true, std::nullopt, midnight(0));
    waitForTaxes(4);
    EXPECT_EQ(activeTaxNames(), (QStringList{"Hoy"})) << "an end date of today is excluded";
}

TEST_F(TaxesScreenTest, AnEditPreselectsTheStoredValuesAndATaxWithoutIconOrColourShowsTheDefaults) {
    addTax("t1", "IVA", true);
    waitForTaxes(1);
    const QModelIndex row = model.index(0);
    EXPECT_EQ(row.data(TaxesListModel::RateTextRole).toString(), "18.00%");
    // A missing icon is replaced by the default code in the model itself, whereas a missing colour
    // is reported as missing and left to the card.
    EXPECT_EQ(row.data(TaxesListModel::IconCodeRole).toLongLong(), 984391);
    EXPECT_FALSE(row.data(TaxesListModel::HasColorRole).toBool())
        << "the card falls back on the primary colour";
    EXPECT_EQ(model.taxAt(0).value("validityText").toString(), "Indefinida");

    // Loading a tax into the form does not count as a change; the first setter that alters a value
    // does.
    form.startEdit(model.taxAt(0));
    EXPECT_TRUE(form.editing());
    EXPECT_EQ(form.rateText(), "18.00");
    EXPECT_FALSE(form.dirty());
    form.setActive(false);
    EXPECT_TRUE(form.dirty());
    form.setNote("  ");
    ASSERT_EQ(save(), "");
    // The number of rows stays at 1 through an edit, so waitForTaxes(1) could return before the
    // update arrives. The active count does change, from 1 to 0.
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.activeCount() == 0; }, test::loadedWaitMs));
    EXPECT_EQ(model.taxAt(0).value("note").toString(), "");
    // Still one row: saving an edit updates the tax and does not add another.
    EXPECT_EQ(scope.db.count("taxes"), 1);
    EXPECT_FALSE(std::holds_alternative<std::monostate>(column("updated_at", "t1")));
}

TEST_F(TaxesScreenTest, ToggleWritesTheInvertedFlagAndDeleteRemovesTheTax) {
    addTax("t1", "IVA", true);
    addTax("t2", "Propina", false);
    waitForTaxes(2);
    model.toggleActive("t1");
    // The active count starts at 1 and ends at 1, so the 0 in between is what proves that the
    // first toggle took effect.
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.activeCount() == 0; }, test::loadedWaitMs));
    model.toggleActive("t2");
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.activeCount() == 1; }, test::loadedWaitMs));
    EXPECT_EQ(dao::integerValue(column("is_active", "t2")), 1);
    EXPECT_DOUBLE_EQ(dao::realValue(column("rate", "t2")), 18) << "every other field unchanged";

    // A product that refers to the tax must not block the delete, nor be deleted along with it.
    scope.db.addProduct("p1", 1);
    scope.db.execute("UPDATE products SET tax_id = 't1' WHERE id = 'p1'");
    QSignalSpy deleted(&model, &TaxesListModel::deleted);
    model.deleteTax("t1");
    ASSERT_TRUE(test::waitForSignals(deleted));
    waitForTaxes(1);
    EXPECT_EQ(scope.db.count("products"), 1);
}

TEST_F(TaxesScreenTest, FailedWritesReportTheErrorMessageAndKeepTheDialogValues) {
    addTax("t1", "IVA", true);
    waitForTaxes(1);
    form.startEdit(model.taxAt(0));
    form.setName("IVA reducido");
    // The mode changes after the tax is loaded and edited, so reading works and the write is what
    // gets refused.
    scope.mode.setMode(SyncOperationMode::client);
    // The error's prefix is checked and the rest of the message is left open.
    EXPECT_TRUE(save().startsWith("Error: "));
    EXPECT_EQ(form.name(), "IVA reducido");
    EXPECT_TRUE(form.dirty());

    // A refused delete is reported through the model's own failed signal, with no deleted signal,
    // and the row stays in the table.
    QSignalSpy failed(&model, &TaxesListModel::failed);
    QSignalSpy deleted(&model, &TaxesListModel::deleted);
    model.deleteTax("t1");
    ASSERT_TRUE(test::waitForSignals(failed));
    EXPECT_TRUE(failed.front().front().toString().startsWith("Error: "));
    EXPECT_TRUE(deleted.isEmpty());
    EXPECT_EQ(scope.db.count("taxes"), 1);
}

} // namespace
} // namespace brixo
