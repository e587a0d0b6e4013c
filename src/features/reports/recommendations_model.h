#pragma once

#include "features/reports/report_providers.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The recommendations tab's cards by priority, in the list's order, and the line over them. The list is
// followed only while `active`.
class RecommendationsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(brixo::ReportProviders* reports READ reports WRITE setReports NOTIFY reportsChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // {title, description, icon} per card.
    Q_PROPERTY(QVariantList high READ high NOTIFY changed)
    Q_PROPERTY(QVariantList medium READ medium NOTIFY changed)
    Q_PROPERTY(QVariantList low READ low NOTIFY changed)
    // "high" (red), "medium" (orange) or "" (no banner), and its text.
    Q_PROPERTY(QString bannerKind READ bannerKind NOTIFY changed)
    Q_PROPERTY(QString bannerText READ bannerText NOTIFY changed)

public:
    explicit RecommendationsModel(QObject* parent = nullptr);
    ~RecommendationsModel() override;

    [[nodiscard]] ReportProviders* reports() const { return m_reports; }
    void setReports(ReportProviders* reports);
    [[nodiscard]] bool active() const { return m_active; }
    void setActive(bool active);

    [[nodiscard]] bool loading() const;
    [[nodiscard]] QVariantList high() const;
    [[nodiscard]] QVariantList medium() const;
    [[nodiscard]] QVariantList low() const;
    [[nodiscard]] QString bannerKind() const;
    [[nodiscard]] QString bannerText() const;

signals:
    void reportsChanged();
    void activeChanged();
    void changed();

private:
    void hold(bool held);
    [[nodiscard]] QVariantList cardsOf(int priority) const;
    [[nodiscard]] qint64 count(int priority) const;

    QPointer<ReportProviders> m_reports;
    bool m_active = false;
    bool m_holding = false;
    QMetaObject::Connection m_connection;
};

} // namespace brixo
