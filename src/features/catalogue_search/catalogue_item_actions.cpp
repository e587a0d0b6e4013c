/*
 * Runs catalogue deletes as spawned tasks and reports the outcome through deleteFinished while the
 * object lives. A command's exception stops in runDelete and becomes a false result.
 */
#include "features/catalogue_search/catalogue_item_actions.h"

#include "core/services/task_spawner.h"
#include "data/providers/catalogue_commands.h"

#include <QPointer>

namespace brixo {
namespace {

// The commands published the failure already; here it only ends the delete.
QCoro::Task<> runDelete(QPointer<CatalogueItemActions> self, QCoro::Task<> command, QString id) {
    bool deleted = true;
    try {
        co_await std::move(command);
    } catch (...) {
        deleted = false;
    }
    // The object may be gone after the wait. The id is held by value, since the caller's reference
    // need not last that long.
    if (self)
        emit self->deleteFinished(id, deleted);
}

} // namespace

CatalogueItemActions::CatalogueItemActions(CatalogueCommands& commands, QObject* parent)
    : QObject(parent)
    , m_commands(commands) {}

void CatalogueItemActions::deleteProduct(const QString& id) {
    spawn(runDelete(this, m_commands.deleteProductItem(id), id));
}

void CatalogueItemActions::deleteIngredient(const QString& id) {
    spawn(runDelete(this, m_commands.deleteIngredientItem(id), id));
}

} // namespace brixo
