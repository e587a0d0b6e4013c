/*
 * Turns a list of fixed expenses into what the screen shows and exports: summed figures, a
 * sortable table definition, cell texts, a sentence on the active filter and badge colours. The
 * functions keep no state. The table definition supplies the sort values while the cell texts are
 * made separately, so the two can differ for one column and are tied together only by the column's
 * position.
 */
#include "features/fixed_expenses/fixed_expense_rows.h"

#include "core/components/date_presets.h"
#include "core/formatting/currency_formatter.h"
#include "core/l10n/app_localizations.h"
#include "data/enums/labels/enum_labels.h"

#include <chrono>

namespace brixo {
namespace {

// The order must match both the column list in fixedExpensesTable and the switch in
// fixedExpenseCellText. Moving one entry alone would put a column's text under another title.
enum Column { lastGenerated, category, description, frequency, amount, status };

} // namespace

QString FixedExpenseFigures::activeText() const {
    return QStringLiteral("%1 / %2").arg(active).arg(count);
}

// Paused expenses count towards the total and the average too. Amounts 100, 50 and 30 with the
// last paused give total 180, count 3, average 60 and active 2.
FixedExpenseFigures fixedExpenseFigures(const std::vector<FixedExpense>& fixedExpenses) {
    FixedExpenseFigures figures;
    for (const FixedExpense& fixedExpense : fixedExpenses) {
        figures.total += fixedExpense.amount;
        figures.active += fixedExpense.active ? 1 : 0;
    }
    figures.count = static_cast<int>(fixedExpenses.size());
    // An empty list has to give 0 here, since 0.0 / 0 would be NaN.
    figures.average = figures.count == 0 ? 0.0 : figures.total / figures.count;
    return figures;
}

SortableTable<FixedExpense> fixedExpensesTable(const AppLocalizations& texts) {
    auto milliseconds = [](const FixedExpense& f) {
        // With 0 standing for never, such rows come after the dated ones when the newest are
        // first.
        return SortValue(std::chrono::milliseconds(f.lastGeneratedDate ? f.lastGeneratedDate->toMSecsSinceEpoch() : 0));
    };
    auto frequencyText = [](const FixedExpense& f) { return SortValue(label(f.frequency)); };
    std::vector<SortableColumn<FixedExpense>> columns{
        {texts.sUltimaGen(), milliseconds},
        {texts.sCategoria(), [](const FixedExpense& f) { return SortValue(f.category); }},
        {texts.productDescriptionLabel(), [](const FixedExpense& f) { return SortValue(f.description); }},
        {texts.sFrecuencia(), frequencyText},
        {texts.sMonto(), [](const FixedExpense& f) { return SortValue(f.amount); }, true},
        {texts.productStatus(), [](const FixedExpense& f) { return SortValue(f.active ? 1.0 : 0.0); }},
    };
    // The enum value serves as the index of the column the table opens on.
    return SortableTable<FixedExpense>(std::move(columns), lastGenerated, false);
}

QString fixedExpenseCellText(const FixedExpense& fixedExpense, int column) {
    switch (Column(column)) {
    case lastGenerated:
        return fixedExpense.lastGeneratedDate ? fixedExpense.lastGeneratedDate->toString(QStringLiteral("dd/MM/yyyy"))
                                              : QStringLiteral("Nunca");
    case category:
        return fixedExpense.category;
    case description:
        return fixedExpense.description;
    case frequency:
        return toName(fixedExpense.frequency);
    case amount:
        // The minus sign exists only in the text. The sort value stays the plain amount, so
        // sorting goes by size.
        return QStringLiteral("-$") + CurrencyFormatter::formatPrice(fixedExpense.amount);
    case status:
        return fixedExpense.active ? QStringLiteral("1") : QStringLiteral("0");
    }
    return {};
}

QString fixedExpensesFilterDescription(const AppLocalizations& texts, const FixedExpensesFilterRecord& filter) {
    std::optional<QString> status;
    // An unset optional means no status filter and leaves the entry without a value, whereas a
    // stored false means paused ones only.
    if (filter.active)
        status = *filter.active ? texts.sActivos() : texts.sPausados();
    return buildFilterDescription(
        texts, {{texts.sCategoria(), filter.category},
                {QStringLiteral("Estado"), status},
                {texts.sBusqueda(),
                 filter.searchQuery.isEmpty() ? std::nullopt : std::optional(filter.searchQuery)}});
}

QColor frequencyColor(FixedExpenseFrequency frequency) {
    switch (frequency) {
    case FixedExpenseFrequency::daily:
        return QColor::fromRgba(0xFFFF9800);
    case FixedExpenseFrequency::weekly:
        return QColor::fromRgba(0xFF2196F3);
    case FixedExpenseFrequency::monthly:
        // Monthly shares the final return, which also covers a value outside the enum.
        break;
    case FixedExpenseFrequency::annual:
        return QColor::fromRgba(0xFF9C27B0);
    }
    return QColor::fromRgba(0xFF4CAF50);
}

} // namespace brixo
