/*
 * Builds the tile and donut lists from two inputs, the totals by method and the streams of payment
 * methods. Both setters and the streams' allChanged signal end in rebuild(), which throws both
 * lists away and fills them again in one pass. The methods are copied afresh on each rebuild, so
 * nothing from an earlier load lingers in the lists.
 */
#include "features/reports/sales_method_tiles.h"

#include "features/payment_methods/payment_method_streams.h"
#include "features/reports/report_rules.h"
#include "features/reports/sales_report_rules.h"

namespace brixo {
namespace {

std::vector<PaymentMethod> loadedMethods(PaymentMethodStreams* streams) {
    std::vector<PaymentMethod> rows;
    if (streams == nullptr)
        return rows;
    const auto& all = streams->all();
    if (!streams->allLoaded() || !streams->allError().isEmpty())
        return rows;
    // Copies just the four fields that the look and colour rules read; the rest of the record
    // keeps its defaults.
    for (const PaymentMethodModel& model : all) {
        PaymentMethod row;
        row.id = model.id;
        row.label = model.label;
        row.iconCode = model.iconCode;
        row.colorValue = model.colorValue;
        rows.push_back(row);
    }
    return rows;
}

} // namespace

PaymentMethodStreams* SalesMethodTiles::methods() const {
    return m_methods;
}

void SalesMethodTiles::setMethods(PaymentMethodStreams* methods) {
    if (m_methods == methods)
        return;
    // Without this the previous streams would go on triggering rebuilds. Streams already destroyed
    // read as null here.
    if (m_methods)
        disconnect(m_methods, nullptr, this, nullptr);
    m_methods = methods;
    if (m_methods)
        connect(m_methods, &PaymentMethodStreams::allChanged, this, &SalesMethodTiles::rebuild);
    emit methodsChanged();
    rebuild();
}

void SalesMethodTiles::setByMethod(const QVariantMap& byMethod) {
    if (m_byMethod == byMethod)
        return;
    m_byMethod = byMethod;
    emit byMethodChanged();
    rebuild();
}

void SalesMethodTiles::rebuild() {
    const std::vector<PaymentMethod> methods = loadedMethods(m_methods);
    m_tiles.clear();
    m_sections.clear();
    // The map iterates in ascending key order, so a tile and its section share the same index.
    for (auto it = m_byMethod.cbegin(); it != m_byMethod.cend(); ++it) {
        const double amount = it.value().toDouble();
        const MethodLook look = methodTileLook(it.key(), methods);
        m_tiles.append(QVariantMap{{"label", look.label},
                                   {"amount", amount},
                                   {"value", ReportRules::money(amount)},
                                   {"iconCode", look.iconCode.value_or(0)},
                                   {"color", look.color}});
        // For an unknown key the two colours differ: the tile is grey, the section takes a palette
        // colour.
        m_sections.append(QVariantMap{
            {"label", look.label}, {"amount", amount}, {"color", methodSectionColor(it.key(), methods)}});
    }
    emit looksChanged();
}

} // namespace brixo
