#pragma once

#include "data/enums/comanda_status.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace brixo {

class AuthSession;

// The status chips of the board, in chip order; all selects no status.
enum class ComandaFilterStatus { all, pendiente, enPreparacion, listo, entregado, bloqueado, cancelado };

[[nodiscard]] std::optional<ComandaStatus> selectedStatus(ComandaFilterStatus status);
// "Todas" for all, else the status's label.
[[nodiscard]] QString filterStatusLabel(ComandaFilterStatus status);

struct ComandasFilter {
    std::optional<QString> areaId; // none: every area
    ComandaFilterStatus status = ComandaFilterStatus::all;
    friend bool operator==(const ComandasFilter&, const ComandasFilter&) = default;
};

// The board's filter for the run of the application. It starts again from every area and every status
// whenever another user signs in, so that a filter left by someone else cannot hide comandas from a
// viewer who has no filter bar to undo it (a waiter).
class ComandasFilterNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The board's filter lives in the application scope")
    Q_PROPERTY(QString areaId READ areaIdText NOTIFY filterChanged)
    Q_PROPERTY(int status READ statusIndex NOTIFY filterChanged)
    Q_PROPERTY(QStringList statusLabels READ statusLabels CONSTANT)
    Q_PROPERTY(QStringList statusIcons READ statusIcons CONSTANT)

public:
    explicit ComandasFilterNotifier(QObject* parent = nullptr);

    // Resets the filter whenever the signed-in user of the session is another one than before.
    void followUser(AuthSession& auth);

    [[nodiscard]] const ComandasFilter& filter() const { return m_filter; }
    void setAreaId(std::optional<QString> areaId);
    void setStatus(ComandaFilterStatus status);

    // QML: an empty id means every area.
    Q_INVOKABLE void chooseArea(const QString& areaId);
    Q_INVOKABLE void chooseStatus(int status);
    [[nodiscard]] QString areaIdText() const { return m_filter.areaId.value_or(QString()); }
    [[nodiscard]] int statusIndex() const { return int(m_filter.status); }
    [[nodiscard]] static QStringList statusLabels();
    [[nodiscard]] static QStringList statusIcons();

signals:
    void filterChanged();

private:
    void replace(ComandasFilter filter);
    void userMayHaveChanged();

    ComandasFilter m_filter;
    QPointer<AuthSession> m_auth;
    std::optional<QString> m_userId;
};

} // namespace brixo
