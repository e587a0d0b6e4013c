#pragma once

#include <QString>
#include <QtGlobal>

namespace brixo {

struct ExpenseCategory;

// The icon and colour that keywords in a category's name suggest: the name lower-cased (accents kept) is
// tried against the groups in order and the first group with a keyword inside it wins; none gives the
// default tag glyph in blue.
class ExpenseCategoryIcon {
public:
    // 1 to 16 for a keyword group, 0 for the default.
    [[nodiscard]] static int groupForName(const QString& name);
    [[nodiscard]] static qint64 forName(const QString& name);
    [[nodiscard]] static quint32 colorForName(const QString& name);
    // Every icon code the groups and the default give.
    [[nodiscard]] static QList<qint64> tableCodes();

    // What a category shows: its stored icon and colour, else those its name suggests.
    [[nodiscard]] static qint64 iconOf(const ExpenseCategory& category);
    [[nodiscard]] static quint32 colorOf(const ExpenseCategory& category);
};

} // namespace brixo
