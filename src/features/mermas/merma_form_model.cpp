/*
 * Holds the state of the form that records, edits or deletes a merma, and runs its database work
 * in coroutines. startNew or startEdit sets the fields, the setters and chooseItem change them,
 * and submit checks them before save writes. The presence of m_original means editing. Coroutines
 * hold the model through a QPointer and check it after suspending, and m_lookup numbers the item
 * choice so that a late name lookup cannot overwrite a newer one.
 */
#include "features/mermas/merma_form_model.h"

#include "core/components/inventory_texts.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "core/services/task_spawner.h"
#include "core/session/session_services.h"
#include "data/app_database/app_database.h"
#include "data/enums/labels/enum_labels.h"
#include "data/enums/stored_enum.h"
#include "data/repositories/merma_repository.h"
#include "features/mermas/merma_form_services.h"
#include "features/mermas/merma_writes.h"
#include "features/mermas/mermas_model.h"
#include "network/interceptor/sync_interceptor.h"

#include <QRegularExpression>
#include <cmath>

namespace brixo {

// Judges text while it is being typed, so unfinished input such as "", "." or "12." passes, while
// "12.345", "-1" and "1,5" do not. Whether it is a usable number is decided by quantityMessage.
bool acceptsQuantityText(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[0-9]*\\.?[0-9]{0,2}$"));
    return pattern.match(text).hasMatch();
}

QString quantityMessage(const QString& text, StockEntityType type) {
    const AppLocalizations& texts = currentL10n();
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused along with 0 and negative values.
    if (!ok || !(value > 0))
        return texts.sLaCantidadDebeSerMayorA0();
    // The store takes whole units of a product: 1.5 would take 2 and 0.4 none.
    if (type == StockEntityType::product && value != std::floor(value))
        return texts.validationInteger();
    return {};
}

MermaFormModel::MermaFormModel(QObject* parent)
    : QObject(parent) {}

void MermaFormModel::setServices(MermaFormServices* services) {
    if (services == m_services)
        return;
    m_services = services;
    emit servicesChanged();
    // canDelete depends on the services, so its answer can change here although the record does
    // not.
    emit recordChanged();
}

// Leaves m_original and the quantity and notes texts to the caller and emits nothing, so that the
// signals go out once the whole state is set.
void MermaFormModel::reset(StockEntityType type, MermaReason reason) {
    ++m_lookup;
    m_entityType = type;
    m_reason = reason;
    m_entityId.reset();
    m_entityName.reset();
    m_unitText.reset();
    m_quantityError.clear();
    m_marked = false;
}

void MermaFormModel::startNew() {
    m_original.reset();
    reset(StockEntityType::product, MermaReason::damaged);
    m_quantityText = m_initialQuantityText = QString();
    m_notesText = m_initialNotesText = QString();
    emit recordChanged();
    emit fieldsChanged();
}

void MermaFormModel::startEdit(const Merma& merma) {
    m_original = merma;
    reset(merma.entityType, merma.reason);
    m_entityId = merma.entityId;
    // A quantity of 3 becomes "3.00", within the two decimals the field accepts. The same text is
    // kept as the initial one, so a freshly opened record is not dirty.
    m_quantityText = m_initialQuantityText = QString::number(merma.quantity, 'f', 2);
    m_notesText = m_initialNotesText = merma.description.value_or(QString());
    emit recordChanged();
    emit fieldsChanged();
    // The record holds just the item's id, so name and unit are read separately. Services must be
    // set before startEdit for this to run.
    if (m_services)
        spawn(lookUpName(this));
}

bool MermaFormModel::startEditFrom(MermasModel* list, const QString& id) {
    const auto merma = list ? list->mermaWithId(id) : std::nullopt;
    if (merma)
        startEdit(*merma);
    return merma.has_value();
}

QCoro::Task<> MermaFormModel::lookUpName(QPointer<MermaFormModel> self) {
    // Number, kind and id are copied before suspending, since the form may be showing another
    // record or item when the read returns.
    const int lookup = self->m_lookup;
    const StockEntityType type = self->m_original->entityType;
    const QString id = self->m_original->entityId;
    AppDatabase& database = self->m_services->database();
    // One read that picks the table. The read is a named local: GCC 12 destroys a temporary made inside a
    // co_await expression twice.
    auto read = [products = database.productsDao(), ingredients = database.ingredientsDao(), type,
                 id](Connection& c) -> std::optional<std::pair<QString, QString>> {
        if (type == StockEntityType::product) {
            const auto product = products.getProductById(c, id);
            return product ? std::optional(std::pair(product->name, QStringLiteral("u"))) : std::nullopt;
        }
        const auto ingredient = ingredients.getById(c, id);
        return ingredient ? std::optional(std::pair(ingredient->name, unitAbbreviation(ingredient->unit)))
                          : std::nullopt;
    };
    const std::optional<std::pair<QString, QString>> found =
        co_await database.database().run(std::move(read));
    // A changed number means the item was chosen, its kind switched or the form restarted during
    // the read, so the result is dropped. An item that no longer exists leaves the name unset.
    if (!self || lookup != self->m_lookup || !found)
        co_return;
    self->m_entityName = found->first;
    self->m_unitText = found->second;
    emit self->fieldsChanged();
}

QString MermaFormModel::title() const {
    return editing() ? currentL10n().sEditarMerma() : currentL10n().sNuevaMerma2();
}

bool MermaFormModel::canDelete() const {
    return editing() && m_services && canManageMermas(m_services->auth().userNow());
}

QString MermaFormModel::entityType() const {
    return toName(m_entityType);
}

// An id belongs to one kind's table, so switching kind drops the chosen item and outdates a
// running lookup. An unknown name is ignored.
void MermaFormModel::setEntityType(const QString& type) {
    const auto value = enumFromName<StockEntityType>(type);
    if (!value || *value == m_entityType)
        return;
    ++m_lookup;
    m_entityType = *value;
    m_entityId.reset();
    m_entityName.reset();
    m_unitText.reset();
    m_marked = true;
    emit fieldsChanged();
}

QString MermaFormModel::reason() const {
    return toName(m_reason);
}

void MermaFormModel::setReason(const QString& reason) {
    const auto value = enumFromName<MermaReason>(reason);
    if (!value || *value == m_reason)
        return;
    m_reason = *value;
    m_marked = true;
    emit fieldsChanged();
}

void MermaFormModel::setQuantityText(const QString& text) {
    // The signal goes out even when nothing is stored, because the field may already display the
    // refused text and must read the old value again.
    if (text == m_quantityText || !acceptsQuantityText(text)) {
        emit fieldsChanged(); // a refused edit puts the field back
        return;
    }
    m_quantityText = text;
    emit fieldsChanged();
}

void MermaFormModel::setNotesText(const QString& text) {
    if (text == m_notesText)
        return;
    m_notesText = text;
    emit fieldsChanged();
}

QString MermaFormModel::pickerLabel() const {
    return label(m_entityType) + QStringLiteral(" *");
}

QString MermaFormModel::pickerPlaceholder() const {
    return QStringLiteral("Seleccionar ") + label(m_entityType).toLower();
}

// Kind, reason and item set a mark that stays even if the old value is chosen again. The texts are
// compared, so retyping the original quantity makes them clean, though "3" still differs from
// "3.00".
bool MermaFormModel::dirty() const {
    return m_marked || m_quantityText != m_initialQuantityText || m_notesText != m_initialNotesText;
}

// Raising the number keeps a lookup still running for the record's old item from replacing this
// name.
void MermaFormModel::chooseItem(const QString& id, const QString& name, const QString& unitText) {
    ++m_lookup;
    m_entityId = id;
    m_entityName = name;
    m_unitText = unitText;
    m_marked = true;
    emit fieldsChanged();
}

void MermaFormModel::setSaving(bool saving) {
    m_saving = saving;
    emit savingChanged();
}

// The checks run from the quantity, whose message belongs to its field, to item, user and
// permission, which are reported through failed. save relies on them when it dereferences the item
// id and the user.
void MermaFormModel::submit() {
    if (m_saving || !m_services)
        return;
    const AppLocalizations& texts = currentL10n();
    // A valid quantity gives an empty message, which also clears the error of an earlier attempt.
    m_quantityError = quantityMessage(m_quantityText, m_entityType);
    emit fieldsChanged();
    if (!m_quantityError.isEmpty())
        return;
    if (!m_entityId) {
        emit failed(texts.sSeleccionaUnProductoOIngrediente());
        return;
    }
    const double quantity = m_quantityText.trimmed().toDouble();
    const auto user = m_services->auth().userNow();
    if (!user) {
        emit failed(texts.sNoHayUsuarioAutenticado());
        return;
    }
    if (editing() && !canManageMermas(user)) {
        emit failed(texts.sSoloAdministradoresYGerentesPuedenEditarMermas());
        return;
    }
    // Set before the coroutine is spawned, so a second submit or a delete is refused while this
    // one runs.
    setSaving(true);
    spawn(save(this, quantity));
}

QCoro::Task<> MermaFormModel::save(QPointer<MermaFormModel> self, double quantity) {
    MermaFormServices& services = *self->m_services;
    // Copied because the model may be gone or reopened by the time the result is reported.
    const bool editing = self->editing();
    const std::optional<QString> description =
        self->m_notesText.isEmpty() ? std::nullopt : std::optional(self->m_notesText.trimmed());
    // Presence, not text, marks a failure: an unsuccessful result without a message still counts,
    // with an empty text.
    std::optional<QString> failure;
    try {
        auto repository = services.mermaRepository();
        if (editing) {
            // Starts from the stored record so that fields the form does not edit, such as id,
            // user, turn and creation time, are kept.
            Merma edited = *self->m_original;
            edited.entityType = self->m_entityType;
            edited.entityId = *self->m_entityId;
            edited.reason = self->m_reason;
            edited.quantity = quantity;
            edited.description = description;
            // Calls made before their co_await: GCC 12 may destroy an argument made inside a co_await
            // expression twice.
            QCoro::Task<CommandResult> updating = repository->update(std::move(edited));
            const CommandResult result = co_await std::move(updating);
            if (!result.success())
                failure = result.errorMessage().value_or(QString());
        } else {
            // Only a turn without an end time is linked; with no turn or an ended one the record
            // is saved without a turn.
            const auto turn = services.turns().turnNow();
            NewMerma merma{.entityType = self->m_entityType,
                           .entityId = *self->m_entityId,
                           .reason = self->m_reason,
                           .quantity = quantity,
                           .description = description,
                           .userId = services.auth().userNow()->id,
                           .workingTurnId = turn && !turn->endTime ? std::optional(turn->id) : std::nullopt};
            // Reported with the row read back inside the record's transaction, so the audit row and the
            // replication commit with the record or not at all.
            const Merma row{.id = {},
                            .entityType = merma.entityType,
                            .entityId = merma.entityId,
                            .reason = merma.reason,
                            .quantity = merma.quantity,
                            .description = merma.description,
                            .userId = merma.userId,
                            .workingTurnId = merma.workingTurnId,
                            .createdAt = QDateTime::currentDateTime()};
            ResultReport<QString> report = [&interceptor = services.interceptor(), row](const QString& id) {
                Merma stored = row;
                stored.id = id;
                return interceptor.syncMerma(stored);
            };
            QCoro::Task<QString> creating = repository->createMerma(std::move(merma), std::move(report));
            co_await std::move(creating);
        }
    } catch (...) {
        // An update reports failure through its result and a creation by throwing; both end up in
        // failure and share the handling below.
        failure = errorText(std::current_exception());
    }
    if (!self)
        co_return;
    // Released before either outcome is emitted, so a handler already finds the form ready for
    // another attempt.
    self->setSaving(false);
    const AppLocalizations& texts = currentL10n();
    if (failure) {
        emit self->failed(texts.sErrorErr(*failure));
        co_return;
    }
    // What was just saved becomes the clean state, so dirty() is false when succeeded is emitted.
    // A failure skips this and keeps the edits marked.
    self->m_marked = false;
    self->m_initialQuantityText = self->m_quantityText;
    self->m_initialNotesText = self->m_notesText;
    emit self->fieldsChanged();
    emit self->succeeded(editing ? texts.sMermaActualizadaExitosamente()
                                 : texts.sMermaRegistradaExitosamente());
}

void MermaFormModel::confirmDelete() {
    // canDelete ensures a record, the services and a permitted user, which removeRecord then uses
    // unchecked.
    if (m_saving || !canDelete())
        return;
    setSaving(true);
    spawn(removeRecord(this));
}

QCoro::Task<> MermaFormModel::removeRecord(QPointer<MermaFormModel> self) {
    // Repository and id are held as locals, so the deletion can finish even if the model is
    // destroyed meanwhile.
    const std::shared_ptr<MermaRepository> repository = self->m_services->mermaRepository();
    const QString id = self->m_original->id;
    const std::optional<QString> failure = co_await deleteMerma(*repository, id);
    if (!self)
        co_return;
    self->setSaving(false);
    if (failure) {
        emit self->failed(currentL10n().sErrorErr(*failure));
        co_return;
    }
    // Unsaved edits of a deleted record no longer matter, so the form is made clean before success
    // is announced.
    self->m_marked = false;
    self->m_initialQuantityText = self->m_quantityText;
    self->m_initialNotesText = self->m_notesText;
    emit self->fieldsChanged();
    emit self->succeeded(currentL10n().sMermaEliminadaExitosamente());
}

} // namespace brixo
