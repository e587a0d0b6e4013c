#pragma once

#include "data/enums/comanda_status.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <optional>
#include <vector>

namespace brixo {

class ComandaMoves;
class OpenCartUpdates;
class RepositoryProviders;
struct Area;

struct AreaFields {
    bool active = true;
    std::optional<qint64> colorValue;
    std::optional<QString> description;
    std::optional<qint64> iconCode;
    QString name;
};

// The areas screen's writes, the area lists and the two moves of a comanda card. Every failure reaches the
// caller wrapped in the general AppException, carrying the error; nothing is notified here.
class AreaCommands : public QObject {
    Q_OBJECT

public:
    AreaCommands(RepositoryProviders& repositories, OpenCartUpdates& carts, ComandaMoves& comandas,
                 QObject* parent = nullptr);

    [[nodiscard]] QCoro::Task<std::vector<Area>> getAreas();
    [[nodiscard]] QCoro::Task<std::vector<Area>> getActiveAreas();

    [[nodiscard]] QCoro::Task<> createArea(AreaFields fields);
    // Also switches an area on or off, the stored values passed for the rest; none clears a field. An id
    // that matches no area does nothing.
    [[nodiscard]] QCoro::Task<> updateArea(QString id, AreaFields fields);
    // Refused while any comanda names the area; then the open carts forget it.
    [[nodiscard]] QCoro::Task<> deleteArea(QString areaId);

signals:
    // After every area write: the two area lists load again.
    void areasChanged();

private:
    RepositoryProviders& m_repositories;
    OpenCartUpdates& m_carts;
    ComandaMoves& m_comandas;
};

} // namespace brixo
