/*
 * Runs the area lists and the area writes as coroutines over the repository that the providers
 * give at the time of the call. A write goes to the repository first and then emits areasChanged,
 * so listeners reload what has been stored. Deleting an area additionally has the open carts drop
 * it.
 */
#include "data/providers/area_commands.h"

#include "core/exceptions/rethrow_as_app_exception.h"
#include "data/converters/uuid.h"
#include "data/providers/point_of_sale_ports.h"
#include "data/providers/repository_providers.h"
#include "data/records/area.h"
#include "data/repositories/areas_repository.h"

#include <QDateTime>

namespace brixo {

AreaCommands::AreaCommands(RepositoryProviders& repositories, OpenCartUpdates& carts, ComandaMoves& comandas,
                           QObject* parent)
    : QObject(parent)
    , m_repositories(repositories)
    , m_carts(carts)
    , m_comandas(comandas) {}

QCoro::Task<std::vector<Area>> AreaCommands::getAreas() {
    try {
        // The local shared_ptr keeps the repository alive while the coroutine is suspended, even
        // if the providers switch to another one meanwhile.
        const std::shared_ptr<AreasRepository> repository = m_repositories.areasRepository();
        co_return co_await repository->getAll();
    } catch (...) {
        rethrowAsAppException(std::current_exception(), CaughtAppException::wrap);
    }
}

QCoro::Task<std::vector<Area>> AreaCommands::getActiveAreas() {
    try {
        const std::shared_ptr<AreasRepository> repository = m_repositories.areasRepository();
        co_return co_await repository->getActiveAreas();
    } catch (...) {
        rethrowAsAppException(std::current_exception(), CaughtAppException::wrap);
    }
}

QCoro::Task<> AreaCommands::createArea(AreaFields fields) {
    try {
        const std::shared_ptr<AreasRepository> repository = m_repositories.areasRepository();
        // Taken once, so that both time stamps of a new area are equal.
        const QDateTime now = QDateTime::currentDateTime();
        const Area area{generateUuid(),
                        fields.name,
                        fields.description,
                        fields.iconCode,
                        fields.colorValue,
                        fields.active,
                        now,
                        now};
        co_await repository->create(area);
    } catch (...) {
        rethrowAsAppException(std::current_exception(), CaughtAppException::wrap);
    }
    // Reached only after a successful write, since the handler above throws.
    emit areasChanged();
}

QCoro::Task<> AreaCommands::updateArea(QString id, AreaFields fields) {
    try {
        const std::shared_ptr<AreasRepository> repository = m_repositories.areasRepository();
        const std::optional<Area> stored = co_await repository->getById(id);
        // Leaves without the signal as well, because nothing was written.
        if (!stored)
            co_return;
        const Area updated = stored->copyWith({.name = fields.name,
                                               .description = fields.description,
                                               .iconCode = fields.iconCode,
                                               .colorValue = fields.colorValue,
                                               .active = fields.active,
                                               .updatedAt = QDateTime::currentDateTime()});
        // The whole record is written back, built on the one just read rather than on what the
        // form was opened with.
        co_await repository->update(updated);
    } catch (...) {
        rethrowAsAppException(std::current_exception(), CaughtAppException::wrap);
    }
    emit areasChanged();
}

QCoro::Task<> AreaCommands::deleteArea(QString areaId) {
    try {
        const std::shared_ptr<AreasRepository> repository = m_repositories.areasRepository();
        // Deleting comes first: when it is refused, the exception skips the signal and leaves the
        // carts as they were.
        co_await repository->deleteById(areaId);
        // Sent before the carts are updated, so the lists reload even if that step throws.
        emit areasChanged();
        co_await m_carts.clearAreaForCartItems(areaId);
    } catch (...) {
        rethrowAsAppException(std::current_exception(), CaughtAppException::wrap);
    }
}

} // namespace brixo
