/*
 * Loads the area dialog's values from a map and writes them as a create or an update. An empty id
 * marks a new area.
 */
#include "features/areas/area_form.h"

#include "data/providers/area_commands.h"
#include "features/areas/areas_list_model.h"

namespace brixo {

AreaForm::AreaForm(QObject* parent)
    : EditForm(areaWriteFailure, parent) {
    startNew();
}

void AreaForm::startNew() {
    // With an empty map each value takes its fallback: empty texts, the default icon and colour,
    // and active.
    startEdit({});
}

void AreaForm::startEdit(const QVariantMap& area) {
    m_name = area.value(QStringLiteral("name")).toString();
    m_description = area.value(QStringLiteral("description")).toString();
    m_iconCode = area.value(QStringLiteral("iconCode"), defaultAreaIconCode).toLongLong();
    m_colorValue = area.value(QStringLiteral("colorValue"), defaultAreaColor).toLongLong();
    m_active = area.value(QStringLiteral("active"), true).toBool();
    open(area.value(QStringLiteral("id")).toString());
}

QCoro::Task<> AreaForm::write() {
    // The initializers are positional and must follow the member order of AreaFields. A name typed
    // as " Bar " is stored as "Bar", while the description is not trimmed.
    const AreaFields fields{m_active, m_colorValue,
                            m_description.isEmpty() ? std::nullopt : std::optional(m_description), m_iconCode,
                            m_name.trimmed()};
    if (editing())
        co_await m_commands->updateArea(id(), fields);
    else
        co_await m_commands->createArea(fields);
}

} // namespace brixo
