/*
 * Turns the dashboard's value records into text and hashes. Each toText hands its record's fields
 * to one shared formatter, and each qHash folds the same fields into a running seed. Nothing here
 * keeps state, so the functions can be called in any order. A field added to a record must be
 * added by hand to its toText and qHash, whereas the defaulted equality in the header picks it up
 * by itself.
 */
#include "features/dashboard/dashboard_records.h"

#include <QHashFunctions>
#include <QStringList>

namespace brixo {
namespace {

// A real as the records' text shows it: always with a decimal part (12.0, 12.5).
QString realText(double x) {
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 reads 0.3. Two unequal
    // reals can therefore share one text, so compare the records and not their texts.
    QString text = QString::number(x, 'g', 15);
    // The letters mark forms that must stay without a suffix: 1e+20 has an e, nan an n, inf an i.
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n') && !text.contains(u'i'))
        text += QStringLiteral(".0");
    return text;
}

// Gives sizes in place of contents. Absent pictures read null and an empty list reads [], so the
// two states stay apart.
QString imagesText(const std::optional<ImageList>& images) {
    if (!images)
        return QStringLiteral("null");
    QStringList sizes;
    for (const QByteArray& image : *images)
        sizes.append(QStringLiteral("<%1 bytes>").arg(image.size()));
    return u'[' + sizes.join(QStringLiteral(", ")) + u']';
}

QString record(const char* name, const QList<std::pair<const char*, QString>>& fields) {
    QStringList parts;
    for (const auto& [field, value] : fields)
        parts.append(QString::fromLatin1(field) + QStringLiteral(": ") + value);
    return QString::fromLatin1(name) + u'(' + parts.join(QStringLiteral(", ")) + u')';
}

// The presence flag goes in first because an empty list adds nothing to the seed: without it,
// absent and empty would hash alike.
size_t hashImages(const std::optional<ImageList>& images, size_t seed) {
    seed = qHashMulti(seed, images.has_value());
    return images ? qHashRange(images->cbegin(), images->cend(), seed) : seed;
}

} // namespace

// Filled by position, so the values must follow the declaration order of the members.
DashboardKpis DashboardKpis::fromSummary(const SalesSummary& summary) {
    return {summary.totalSales, summary.count, summary.byMethod};
}

// QMap walks its keys in ascending order, so equal maps give the same text however they were
// filled.
QString toText(const DashboardKpis& kpis) {
    QStringList methods;
    for (auto it = kpis.byMethod.cbegin(); it != kpis.byMethod.cend(); ++it)
        methods.append(it.key() + QStringLiteral(": ") + realText(it.value()));
    return record("DashboardKpis", {{"totalSales", realText(kpis.totalSales)},
                                    {"salesCount", QString::number(kpis.salesCount)},
                                    {"byMethod", u'{' + methods.join(QStringLiteral(", ")) + u'}'}});
}

QString toText(const SalesByDay& day) {
    return record("SalesByDay", {{"date", day.date.toString(Qt::ISODateWithMs)},
                                 {"total", realText(day.total)},
                                 {"count", QString::number(day.count)}});
}

QString toText(const PaymentByDay& day) {
    return record("PaymentByDay",
                  {{"date", day.date.toString(Qt::ISODateWithMs)}, {"total", realText(day.total)}});
}

QString toText(const TopProductItem& item) {
    return record("TopProductItem", {{"productId", item.productId},
                                     {"name", item.name},
                                     {"code", item.code},
                                     {"quantity", QString::number(item.quantity)},
                                     {"revenue", realText(item.revenue)},
                                     {"images", imagesText(item.images)}});
}

QString toText(const StockAlert& alert) {
    return record("StockAlert", {{"id", alert.id},
                                 {"name", alert.name},
                                 {"code", alert.code},
                                 {"currentStock", realText(alert.currentStock)},
                                 {"minStock", realText(alert.minStock)},
                                 {"isIngredient", alert.isIngredient ? QStringLiteral("true") : QStringLiteral("false")},
                                 {"images", imagesText(alert.images)}});
}

// Relies on the map's key order too: equal records must hash alike.
size_t qHash(const DashboardKpis& kpis, size_t seed) {
    seed = qHashMulti(seed, kpis.totalSales, kpis.salesCount);
    for (auto it = kpis.byMethod.cbegin(); it != kpis.byMethod.cend(); ++it)
        seed = qHashMulti(seed, it.key(), it.value());
    return seed;
}

size_t qHash(const SalesByDay& day, size_t seed) {
    return qHashMulti(seed, day.date, day.total, day.count);
}

size_t qHash(const PaymentByDay& day, size_t seed) {
    return qHashMulti(seed, day.date, day.total);
}

// Hashes the pictures' bytes, not just their sizes, so the cost grows with them.
size_t qHash(const TopProductItem& item, size_t seed) {
    return hashImages(item.images,
                      qHashMulti(seed, item.productId, item.name, item.code, item.quantity, item.revenue));
}

size_t qHash(const StockAlert& alert, size_t seed) {
    return hashImages(alert.images, qHashMulti(seed, alert.id, alert.name, alert.code, alert.currentStock,
                                               alert.minStock, alert.isIngredient));
}

} // namespace brixo
