/*
 * Turns a comanda id into a freshly read comanda and hands it to the injected moves. Both public
 * calls share one coroutine, where the optional status picks between an advance and a delivery.
 */
#include "data/providers/comanda_commands.h"

#include "core/exceptions/rethrow_as_app_exception.h"
#include "data/providers/point_of_sale_ports.h"
#include "data/providers/repository_providers.h"
#include "data/records/comanda.h"
#include "data/repositories/comandas_repository.h"

namespace brixo {

ComandaCommands::ComandaCommands(RepositoryProviders& repositories, ComandaMoves& moves, QObject* parent)
    : QObject(parent)
    , m_repositories(repositories)
    , m_moves(moves) {}

QCoro::Task<> ComandaCommands::deliverComanda(QString comandaId) {
    co_await move(std::move(comandaId), std::nullopt);
}

QCoro::Task<> ComandaCommands::updateComandaStatus(QString comandaId, ComandaStatus status) {
    co_await move(std::move(comandaId), status);
}

// No status: a delivery, which needs the deliver right and a ready comanda.
QCoro::Task<> ComandaCommands::move(QString comandaId, std::optional<ComandaStatus> status) {
    std::exception_ptr failure;
    try {
        // Holding the shared pointer in the coroutine keeps this repository alive across the read,
        // even if the provider lets go of it meanwhile.
        const std::shared_ptr<ComandasRepository> repository = m_repositories.comandasRepository();
        const std::optional<Comanda> comanda = co_await repository->getById(comandaId);
        if (!comanda)
            co_return;
        if (status)
            co_await m_moves.advanceStatus(*comanda, *status);
        else
            co_await m_moves.deliverComanda(*comanda);
    } catch (...) {
        failure = std::current_exception();
    }
    // A failure of the read or of the move leaves here wrapped; the return for an unknown id never
    // gets this far.
    if (failure)
        rethrowAsAppException(failure, CaughtAppException::wrap);
}

} // namespace brixo
