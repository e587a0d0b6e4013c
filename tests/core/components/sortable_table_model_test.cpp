/*
 * Drives a sortable table model the way a view does: rows go in, sorted cells come out through
 * roles, header taps change the order, and exports run as coroutines. Each test gets a fresh model
 * from lineModel, watched by Qt's model tester, and reads the results through signals and
 * properties. The export tests swap in exporters that finish, throw or suspend, to follow the
 * exporting flag and the finished and failed signals.
 */
#include "core/components/sortable_table_model.h"
#include "core/exceptions/app_exception.h"
#include "core/exceptions/dao_errors.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "signal_waits.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QHash>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotimer.h>
#include <stdexcept>

namespace brixo {
namespace {

struct Line {
    QString item;
    double amount;
    bool operator==(const Line&) const = default;
};

using LineModel = SortableTableModelOf<Line>;

// Builds an empty model with a text column, a numeric column and one that does not sort. It starts
// on column 1, descending. The second function makes the shown text, apart from the sort values,
// so 10 sorts as a number but shows as "10.00".
std::unique_ptr<LineModel> lineModel() {
    SortableTable<Line> table(
        {{"Item", [](const Line& l) { return SortValue(l.item); }, false, 140, true},
         {"Amount", [](const Line& l) { return SortValue(l.amount); }, true, 100, true},
         {"Note", [](const Line&) { return SortValue(QStringLiteral("-")); }, false, 100, false}},
        1, false);
    return std::make_unique<LineModel>(std::move(table), [](const Line& l, int column) {
        return column == 0 ? l.item : column == 1 ? QString::number(l.amount, 'f', 2) : QStringLiteral("-");
    });
}

class SortableTableModelTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // QCoreApplication keeps references to argc and argv, so they must live as long as it
        // does; hence the statics. The application itself is left alive until the process ends.
        static int argc = 1;
        static char name[] = "sortable_table_model_test";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }

    // The first column's text from top to bottom, read through the model's own index and data
    // calls, so it shows the order a view would see.
    QStringList column0() const {
        QStringList out;
        for (int row = 0; row < model->rowCount(); ++row)
            out.append(model->data(model->index(row, 0), SortableTableModel::TextRole).toString());
        return out;
    }

    // The model must be declared before the tester: the tester is built from its pointer, and
    // members are destroyed in reverse order, so the tester goes first.
    std::unique_ptr<LineModel> model = lineModel();
    // In Fatal mode a broken model rule, such as a wrong row count or a missing change signal,
    // aborts the run instead of failing one check.
    QAbstractItemModelTester tester{model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(SortableTableModelTest, ShowsTheRowsSortedWithRolesFromUserRole) {
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(model->columnCount(), 3) << "an empty table keeps its header";
    model->setRows({{"tea", 2.5}, {"bread", 10}, {"Apple", 1}});
    // The amounts are 10, 2.5 and 1, so the order comes from the numbers and not from the names.
    EXPECT_EQ(column0(), (QStringList{"bread", "tea", "Apple"})) << "initial sort: amount descending";
    const auto cell = model->index(0, 1);
    EXPECT_EQ(model->data(cell, SortableTableModel::TextRole).toString(), QStringLiteral("10.00"));
    EXPECT_DOUBLE_EQ(model->data(cell, SortableTableModel::ValueRole).toDouble(), 10);
    EXPECT_TRUE(model->data(cell, SortableTableModel::NumericRole).toBool());
    // QML delegates reach a role by its name, so the first role must keep the name "text".
    EXPECT_EQ(model->roleNames().value(Qt::UserRole), QByteArray("text"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Amount"));
    EXPECT_EQ(model->baseWidths(), (QVariantList{140.0, 100.0, 100.0}));
}

TEST_F(SortableTableModelTest, HeaderTapsSortAndSignalOnlyWhenTheOrderChanges) {
    model->setRows({{"tea", 2.5}, {"bread", 10}, {"Apple", 1}});
    QSignalSpy sortChanged(model.get(), &SortableTableModel::sortChanged);
    model->sortBy(2);
    EXPECT_EQ(sortChanged.count(), 0) << "the note column does not sort";
    model->sortBy(0);
    // A newly chosen column starts ascending, with the capital "A" before the small letters. The
    // second tap on it, below, turns the direction round.
    EXPECT_EQ(column0(), (QStringList{"Apple", "bread", "tea"}));
    EXPECT_EQ(model->sortColumn(), 0);
    EXPECT_TRUE(model->ascending());
    model->sortBy(0);
    EXPECT_EQ(column0(), (QStringList{"tea", "bread", "Apple"}));
    // Two taps changed the order and the ignored one on column 2 added nothing.
    EXPECT_EQ(sortChanged.count(), 2);
}

TEST_F(SortableTableModelTest, LoadingIsAPropertyWithItsSignal) {
    QSignalSpy changed(model.get(), &SortableTableModel::loadingChanged);
    model->setLoading(true);
    // Setting the value it already has must not signal again, so the count below stays at 1.
    model->setLoading(true);
    EXPECT_TRUE(model->loading());
    EXPECT_EQ(changed.count(), 1);
}

// The co_return after the throw is never reached, but it makes this function a coroutine. The
// exception is therefore stored in the task and appears when the task is awaited, not at the call.
QCoro::Task<> failingExport(TableExport) {
    throw std::runtime_error("disk full");
    co_return;
}

TEST_F(SortableTableModelTest, ExportHandsOverTheDisplayOrderAndReportsTheOutcome) {
    model->setRows({{"tea", 2.5}, {"bread", 10}});
    model->setExportFileName(QStringLiteral("turnos"));
    model->setExportSubtitle(QStringLiteral("Date: 01/12/2026 - Today"));
    std::optional<TableExport> written;
    // The exporter never suspends, and a QCoro task starts running when it is called. The whole
    // export is thus over when exportAs returns, and the checks need no event loop.
    model->setExporter([&written](TableExport data) -> QCoro::Task<> {
        written = std::move(data);
        co_return;
    });
    QSignalSpy finished(model.get(), &SortableTableModel::exportFinished);
    model->exportAs(SortableTableModel::Pdf);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->format, TableExport::Format::pdf);
    EXPECT_EQ(written->fileName, QStringLiteral("turnos"));
    EXPECT_EQ(written->subtitle, QStringLiteral("Date: 01/12/2026 - Today"));
    EXPECT_EQ(written->headers, (QList<QString>{"Item", "Amount", "Note"}));
    ASSERT_EQ(written->rows.size(), 2u);
    // "bread" was set second but comes first, because its amount of 10 leads the descending order:
    // the export follows the screen, not the input.
    EXPECT_EQ(std::get<QString>(written->rows[0][0]), QStringLiteral("bread"));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(model->exporting());

    // The same model exports again, which also shows that the first export left it ready for
    // another.
    model->setExporter(failingExport);
    model->setErrorText([](const std::exception& error) {
        return QStringLiteral("Friendly: ") + QString::fromUtf8(error.what());
    });
    QSignalSpy failed(model.get(), &SortableTableModel::exportFailed);
    model->exportAs(SortableTableModel::Xls);
    ASSERT_EQ(failed.count(), 1) << "a failed export is reported, not lost";
    EXPECT_EQ(failed.at(0).at(0).toString(), QStringLiteral("Friendly: disk full"));
    EXPECT_FALSE(model->exporting()) << "the export button comes back after a failure";
}

TEST_F(SortableTableModelTest, AFailedExportSaysWhatWentWrongInFriendlyWords) {
    // Must come before the table of cases: their expected texts are read from the current language
    // while the table is built.
    setCurrentLanguage(AppLanguage::en);
    const struct {
        const char* name;
        SortableTableModel::Exporter exporter;
        QString text;
    } cases[] = {
        {"app error",
         [](TableExport) -> QCoro::Task<> {
             throw AppException::unauthorized();
             co_return;
         },
         AppException::unauthorized().message()},
        {"plain error",
         [](TableExport) -> QCoro::Task<> {
             throw PlainError(QStringLiteral("locked"));
             co_return;
         },
         QStringLiteral("locked")},
        {"not an exception",
         [](TableExport) -> QCoro::Task<> {
             // An int does not derive from std::exception, so a handler for that type alone would
             // miss it. It carries no text, so the general message is expected.
             throw 42;
             co_return;
         },
         currentL10n().errorUnexpected()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model->setExporter(c.exporter);
        // A new spy for each case starts its count at zero, although the model is shared.
        QSignalSpy failed(model.get(), &SortableTableModel::exportFailed);
        model->exportAs(SortableTableModel::Xls);
        ASSERT_EQ(failed.count(), 1);
        EXPECT_EQ(failed.at(0).at(0).toString(), c.text);
        EXPECT_FALSE(model->exporting());
    }
}

TEST_F(SortableTableModelTest, ASecondExportWaitsForTheFirst) {
    int started = 0;
    QSignalSpy exporting(model.get(), &SortableTableModel::exportingChanged);
    model->setExporter([&started](TableExport) -> QCoro::Task<> {
        ++started;
        // Suspends the first export so that the second call comes while it is still running.
        co_await QCoro::sleepFor(std::chrono::milliseconds(20));
    });
    model->exportAs(SortableTableModel::Xls);
    EXPECT_TRUE(model->exporting());
    model->exportAs(SortableTableModel::Pdf);
    // The second call did not start the exporter while the first was running.
    EXPECT_EQ(started, 1);
    // Runs the event loop until the flag has changed twice, to true at the start and to false at
    // the end. The timer that resumes the export needs that loop.
    ASSERT_TRUE(test::waitForSignals(exporting, 2));
    EXPECT_FALSE(model->exporting());
}

} // namespace
} // namespace brixo
