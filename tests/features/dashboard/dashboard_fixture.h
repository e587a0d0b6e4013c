/*
 * Supplies tests with dashboard feeds and payment method streams over one database, plus helpers
 * that write sales, methods and pictures to it directly by SQL.
 */
#pragma once

#include "data/converters/images_list_converter.h"
#include "features/dashboard/dashboard_providers.h"
#include "features/payment_methods/payment_method_streams.h"
#include "features/reports/report_fixture.h"

namespace brixo::test {

// The dashboard feeds and the payment methods over a real server PC's database, at a clock the test sets.
class DashboardTest : public ReportTest {
protected:
    DashboardTest() {
        now = QDateTime(QDate(2026, 3, 5), QTime(15, 0));
        // Empties the table first, so a test sees just the methods it adds itself.
        db.execute("DELETE FROM payment_methods");
    }

    // addSale takes no payment method, so it is set by a second statement.
    void addPaidSale(const QString& id, const QDateTime& at, double total, const QString& method,
                     const std::vector<SaleLine>& lines = {}) {
        addSale(id, at, total, lines);
        db.execute("UPDATE sales SET payment_method = ? WHERE id = ?", {method, id});
    }
    void addMethod(const QString& id, const QString& label, bool active = true, qint64 sortOrder = 0,
                   qint64 iconCode = 0xEE32, qint64 colorValue = 0xFF4CAF50) {
        db.execute("INSERT INTO payment_methods (id, label, icon_code, color_value, requires_evidence, "
                   "is_built_in, active, sort_order) VALUES (?, ?, ?, ?, 0, 0, ?, ?)",
                   {id, label, iconCode, colorValue, qint64(active), sortOrder});
    }
    void setImages(const QString& table, const QString& id, const QList<QByteArray>& images) {
        // The table name goes into the text, as it can't be bound.
        db.execute("UPDATE " + table + " SET images = ? WHERE id = ?", {ImagesListConverter::toSql(images), id});
    }

    // The lambda reads now at each call, so a test that assigns now moves the dashboard's clock
    // too.
    DashboardProviders dashboard{providers, nullptr, [this] { return now; }};
    PaymentMethodStreams methods{providers};
};

} // namespace brixo::test
