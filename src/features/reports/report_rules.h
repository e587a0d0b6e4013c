#pragma once

#include "features/reports/inventory_stock_item.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace brixo {

// How the report screens write their figures and when their layouts switch.
namespace report_texts {

// One decimal and "%"; a figure that rounds to zero reads "0.0%", never "-0.0%".
[[nodiscard]] QString percent(double value);
// A growth: "+" in front of a figure at or above zero, so no growth reads "+0.0%".
[[nodiscard]] QString growth(double pct);
// A share of a donut section: no decimals and "%"; 0 when the total is not above 0.
[[nodiscard]] double share(double amount, double total);
[[nodiscard]] QString shareTitle(double amount, double total);
[[nodiscard]] QString shareLegend(double amount, double total);
// A stock figure: 5 for 5.0, 2.50 for 2.5.
[[nodiscard]] QString quantity(double value);
// The margin of a profit over its revenue, in percent; 0 without revenue.
[[nodiscard]] double margin(double profit, double revenue);
// The mean sale; 0 without sales.
[[nodiscard]] double averageTicket(double totalSales, qint64 salesCount);
// The green banner's line; it reads the same in every language.
[[nodiscard]] QString profitableBanner(double marginPct);

// The stock table's count pill: "—" while its rows are not there, then "1 artículo" or "n artículos".
[[nodiscard]] QString stockCount(bool haveRows, int count);
// The filters that narrow the stock table: a query of blanks narrows nothing.
[[nodiscard]] int activeStockFilters(const InventoryStockFilterState& filter);
// "Búsqueda: leche | Estado: Stock bajo", or "Sin filtros aplicados"; "Tipo" and "Estado" stay Spanish.
[[nodiscard]] QString stockFilterDescription(const InventoryStockFilterState& filter);
// Below 800 px the stock filter bar stacks its fields.
[[nodiscard]] bool stockFiltersStacked(double width);
// The stock table's fixed height: taller when narrow, as its rows scroll sideways.
[[nodiscard]] double stockTableHeight(double width);

} // namespace report_texts

// The same rules for the report screens, with the colours that carry a meaning there.
class ReportRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor green READ green CONSTANT)
    Q_PROPERTY(QColor red READ red CONSTANT)
    Q_PROPERTY(QColor orange READ orange CONSTANT)
    Q_PROPERTY(QColor blue READ blue CONSTANT)
    // The text of a low stock figure, darker than the warning orange.
    Q_PROPERTY(QColor lowStockText READ lowStockText CONSTANT)

public:
    [[nodiscard]] static ReportRules* create(QQmlEngine*, QJSEngine*);

    [[nodiscard]] static QColor green() { return QColor(0x4C, 0xAF, 0x50); }
    [[nodiscard]] static QColor red() { return QColor(0xF4, 0x43, 0x36); }
    [[nodiscard]] static QColor orange() { return QColor(0xFF, 0x98, 0x00); }
    [[nodiscard]] static QColor blue() { return QColor(0x21, 0x96, 0xF3); }
    [[nodiscard]] static QColor lowStockText() { return QColor(0xEF, 0x6C, 0x00); }

    Q_INVOKABLE [[nodiscard]] static QString percent(double value) { return report_texts::percent(value); }
    Q_INVOKABLE [[nodiscard]] static QString growth(double pct) { return report_texts::growth(pct); }
    Q_INVOKABLE [[nodiscard]] static QString shareTitle(double amount, double total) {
        return report_texts::shareTitle(amount, total);
    }
    Q_INVOKABLE [[nodiscard]] static QString shareLegend(double amount, double total) {
        return report_texts::shareLegend(amount, total);
    }
    Q_INVOKABLE [[nodiscard]] static QString quantity(double value) { return report_texts::quantity(value); }
    Q_INVOKABLE [[nodiscard]] static double margin(double profit, double revenue) {
        return report_texts::margin(profit, revenue);
    }
    Q_INVOKABLE [[nodiscard]] static double averageTicket(double totalSales, qint64 salesCount) {
        return report_texts::averageTicket(totalSales, salesCount);
    }
    Q_INVOKABLE [[nodiscard]] static QString profitableBanner(double marginPct) {
        return report_texts::profitableBanner(marginPct);
    }
    Q_INVOKABLE [[nodiscard]] static QString money(double amount);
    Q_INVOKABLE [[nodiscard]] static bool stockFiltersStacked(double width) {
        return report_texts::stockFiltersStacked(width);
    }
    Q_INVOKABLE [[nodiscard]] static double stockTableHeight(double width) {
        return report_texts::stockTableHeight(width);
    }

private:
    ReportRules() = default;
};

} // namespace brixo
