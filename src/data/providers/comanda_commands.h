#pragma once

#include "data/enums/comanda_status.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <optional>

namespace brixo {

class ComandaMoves;
class RepositoryProviders;

// The two moves of a comanda card: the comanda is read from the repository of the PC's mode and handed to
// the comanda moves, which check the right and the transition, release the waiting comandas and report.
// An id that matches no comanda does nothing; every failure reaches the caller wrapped in the general
// AppException, carrying the error, and nothing is notified here.
class ComandaCommands : public QObject {
    Q_OBJECT

public:
    ComandaCommands(RepositoryProviders& repositories, ComandaMoves& moves, QObject* parent = nullptr);

    [[nodiscard]] QCoro::Task<> deliverComanda(QString comandaId);
    [[nodiscard]] QCoro::Task<> updateComandaStatus(QString comandaId, ComandaStatus status);

private:
    QCoro::Task<> move(QString comandaId, std::optional<ComandaStatus> status);

    RepositoryProviders& m_repositories;
    ComandaMoves& m_moves;
};

} // namespace brixo
