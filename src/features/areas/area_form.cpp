#include "features/areas/area_form.h"

#include "core/l10n/l10n.h"
#include "core/services/task_spawner.h"
#include "data/providers/area_commands.h"
#include "features/areas/areas_list_model.h"

namespace brixo {

AreaForm::AreaForm(QObject* parent)
    : QObject(parent) {
    startNew();
}

void AreaForm::startNew() {
    startEdit({});
}

void AreaForm::startEdit(const QVariantMap& area) {
    m_id = area.value(QStringLiteral("id")).toString();
    m_name = area.value(QStringLiteral("name")).toString();
    m_description = area.value(QStringLiteral("description")).toString();
    m_iconCode = area.value(QStringLiteral("iconCode"), defaultAreaIconCode).toLongLong();
    m_colorValue = area.value(QStringLiteral("colorValue"), defaultAreaColor).toLongLong();
    m_active = area.value(QStringLiteral("active"), true).toBool();
    m_openedName = m_name;
    m_openedDescription = m_description;
    m_marked = false;
    emit opened();
    emit valuesChanged();
}

void AreaForm::setName(const QString& name) {
    if (m_name == name)
        return;
    m_name = name;
    emit valuesChanged();
}

void AreaForm::setDescription(const QString& description) {
    if (m_description == description)
        return;
    m_description = description;
    emit valuesChanged();
}

void AreaForm::setIconCode(qint64 iconCode) {
    if (m_iconCode == iconCode)
        return;
    m_iconCode = iconCode;
    mark();
}

void AreaForm::setColorValue(qint64 colorValue) {
    if (m_colorValue == colorValue)
        return;
    m_colorValue = colorValue;
    mark();
}

void AreaForm::setActive(bool active) {
    if (m_active == active)
        return;
    m_active = active;
    mark();
}

void AreaForm::mark() {
    m_marked = true;
    emit valuesChanged();
}

bool AreaForm::dirty() const {
    return m_marked || m_name != m_openedName || m_description != m_openedDescription;
}

void AreaForm::submit() {
    if (m_busy || !m_commands)
        return;
    if (m_name.trimmed().isEmpty()) {
        emit failed(currentL10n().sElNombreEsObligatorio());
        return;
    }
    spawn(save());
}

QCoro::Task<> AreaForm::save() {
    QPointer<AreaForm> self(this);
    setBusy(true);
    const AreaFields fields{m_active, m_colorValue,
                            m_description.isEmpty() ? std::nullopt : std::optional(m_description), m_iconCode,
                            m_name.trimmed()};
    QString failure;
    try {
        if (editing())
            co_await m_commands->updateArea(m_id, fields);
        else
            co_await m_commands->createArea(fields);
    } catch (...) {
        failure = areaFailureText(std::current_exception());
    }
    if (!self)
        co_return;
    setBusy(false);
    if (!failure.isEmpty()) {
        emit failed(currentL10n().sErrorErr(failure));
        co_return;
    }
    // The saved values are the new starting point: the guard has nothing to ask.
    m_openedName = m_name;
    m_openedDescription = m_description;
    m_marked = false;
    emit valuesChanged();
    emit saved();
}

void AreaForm::setBusy(bool busy) {
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

} // namespace brixo
