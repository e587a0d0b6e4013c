/*
 * Matches a category name against an ordered keyword table to find an icon and a colour. The
 * name-based lookups go through groupOf, so icon, colour and group number agree for the same name;
 * iconOf and colorOf put the category's stored values first.
 */
#include "features/expense_categories/expense_category_icon.h"

#include "data/records/expense_category.h"

#include <QList>
#include <initializer_list>

namespace brixo {
namespace {

struct KeywordGroup {
    std::initializer_list<const char*> keywords;
    qint64 iconCode;
    quint32 color;
};

// The codes are those of the outlined icon font: home_work, bolt, payments, inventory_2, build, campaign,
// local_shipping, description, receipt_long, shield, cloud, devices, school, flight_takeoff, handshake and
// category.
constexpr KeywordGroup groups[] = {
    {{"alquil"}, 0xF109, 0xFF1976D2},
    {{"servicio"}, 0xEEDD, 0xFFF9A825},
    {{"salari", "sueldo"}, 0xF266, 0xFF388E3C},
    {{"suministro", "insumo"}, 0xF134, 0xFFEF6C00},
    {{"mantenim"}, 0xEF06, 0xFF757575},
    {{"market", "publicidad"}, 0xEF27, 0xFF7B1FA2},
    {{"transport"}, 0xF18E, 0xFF3F51B5},
    {{"papeler", "office"}, 0xEFAE, 0xFF795548},
    {{"impuest", "tax"}, 0xF2EF, 0xFFD32F2F},
    {{"segur"}, 0xF379, 0xFF00897B},
    {{"software", "suscrip"}, 0xEF62, 0xFF0097A7},
    {{"equipo", "tecnolog", "hardware"}, 0xEFBB, 0xFF455A64},
    {{"capacit", "training"}, 0xF33C, 0xFF512DA8},
    {{"viaj", "viatic"}, 0xF086, 0xFF0288D1},
    {{"represent"}, 0xF06A4, 0xFFC2185B},
    {{"otro"}, 0xEF37, 0xFF9E9E9E},
};
// The shared icon table's "sell" tag.
constexpr KeywordGroup fallback{{}, 0xF05B, 0xFF1976D2};

// Order decides when several keywords fit: "Software office" takes the "office" group, which
// stands before "software". The result refers to a table entry or to `fallback` itself, never to a
// copy, because groupForName compares addresses.
const KeywordGroup& groupOf(const QString& name) {
    const QString lowered = name.toLower();
    for (const KeywordGroup& group : groups)
        for (const char* keyword : group.keywords)
            if (lowered.contains(QLatin1String(keyword)))
                return group;
    return fallback;
}

} // namespace

int ExpenseCategoryIcon::groupForName(const QString& name) {
    const KeywordGroup& group = groupOf(name);
    // The distance from the table's start is the index, and 1 is added to keep 0 for the fallback:
    // "Viajes" matches index 13 and gives 14.
    return &group == &fallback ? 0 : static_cast<int>(&group - groups) + 1;
}

qint64 ExpenseCategoryIcon::forName(const QString& name) {
    return groupOf(name).iconCode;
}

quint32 ExpenseCategoryIcon::colorForName(const QString& name) {
    return groupOf(name).color;
}

QList<qint64> ExpenseCategoryIcon::tableCodes() {
    QList<qint64> codes;
    for (const KeywordGroup& group : groups)
        codes.append(group.iconCode);
    codes.append(fallback.iconCode);
    return codes;
}

qint64 ExpenseCategoryIcon::iconOf(const ExpenseCategory& category) {
    return category.iconCode.value_or(forName(category.name));
}

// Icon and colour fall back separately, so a category with only a stored icon still gets its
// colour from the name.
quint32 ExpenseCategoryIcon::colorOf(const ExpenseCategory& category) {
    return category.colorValue ? static_cast<quint32>(*category.colorValue) : colorForName(category.name);
}

} // namespace brixo
