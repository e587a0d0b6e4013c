/*
 * Builds the rows the manual screen shows, either the selected section or the search results. The
 * language, query and selection setters store their value and call rebuild(), which replaces all
 * rows and emits contentChanged; a selection made during a search skips the rebuild. Sections come
 * from the shared per-language lists, and the search index is made on the first search in a
 * language.
 */
#include "features/user_manual/user_manual_model.h"

#include "data/enums/labels/enum_labels.h"

#include <QVariantMap>

namespace brixo {
namespace {

const QList<ManualSection>& sectionsFor(const QString& languageName) {
    return userManualSections(appLanguageFromSetting(languageName));
}

QVariantMap topicCard(const ManualTopic& topic) {
    QStringList roleLabels;
    for (const UserRole role : topic.roles)
        roleLabels.append(label(role));
    return {{QStringLiteral("title"), topic.title},
            {QStringLiteral("icon"), topic.icon},
            {QStringLiteral("description"), topic.description},
            {QStringLiteral("steps"), topic.steps},
            {QStringLiteral("tips"), topic.tips},
            {QStringLiteral("limitations"), topic.limitations},
            {QStringLiteral("moduleLabel"), topic.module ? label(*topic.module) : QString()},
            {QStringLiteral("roleLabels"), roleLabels}};
}

// One shape for all kinds of row; those that are not topics carry an empty topic map.
QVariantMap row(const char* kind, const QString& text, const QVariantMap& topic = {}) {
    return {{QStringLiteral("kind"), QLatin1String(kind)},
            {QStringLiteral("text"), text},
            {QStringLiteral("topic"), topic}};
}

} // namespace

UserManualModel::UserManualModel(QObject* parent)
    : QObject(parent) {
    rebuild();
}

// No signal is emitted here because languageName is notified by contentChanged, which rebuild()
// emits.
void UserManualModel::setLanguageName(const QString& name) {
    if (name == m_languageName)
        return;
    m_languageName = name;
    rebuild();
}

void UserManualModel::setQuery(const QString& query) {
    if (query == m_query)
        return;
    // queryChanged goes out while the rows are still the former ones; contentChanged from
    // rebuild() then announces the new rows and noResults.
    m_query = query;
    emit queryChanged();
    rebuild();
}

QString UserManualModel::selectedId() const {
    return toName(m_selected);
}

// Unknown ids and the current one are ignored. A selection made during a search is still stored,
// so clearing the query shows that section.
void UserManualModel::setSelectedId(const QString& id) {
    const auto selected = enumFromName<ManualSectionId>(id);
    if (!selected || *selected == m_selected)
        return;
    m_selected = *selected;
    emit selectionChanged();
    // During a search the results stay; only the highlight moves.
    if (!searching())
        rebuild();
}

QVariantList UserManualModel::sections() const {
    QVariantList list;
    for (const ManualSection& section : sectionsFor(m_languageName))
        list.append(QVariantMap{{QStringLiteral("id"), toName(section.id)},
                                {QStringLiteral("title"), section.title},
                                {QStringLiteral("icon"), section.icon}});
    return list;
}

// Repeats an active search too, since the labels also decide which topics match.
void UserManualModel::refreshLabels() {
    rebuild();
}

// Shared by all instances and keyed by the address of the section list. This works because
// userManualSections() keeps its lists in a static map: an address stays valid and stands for one
// content language.
const ManualSearchIndex& UserManualModel::index() const {
    static std::map<const QList<ManualSection>*, std::unique_ptr<ManualSearchIndex>> indexes;
    const QList<ManualSection>& sections = sectionsFor(m_languageName);
    auto& index = indexes[&sections];
    if (!index)
        index = std::make_unique<ManualSearchIndex>(sections);
    return *index;
}

void UserManualModel::rebuild() {
    m_rows.clear();
    if (searching()) {
        for (const ManualSearchGroup& group : ManualSearch::run(index(), m_query)) {
            m_rows.append(row("heading", group.title));
            for (const ManualTopic* topic : group.topics)
                m_rows.append(row("topic", topic->title, topicCard(*topic)));
        }
    } else {
        // Relies on the list holding the sections in enumeration order, as the position is the
        // enumeration index and not a search by id.
        const ManualSection& section = sectionsFor(m_languageName)[enumIndex(m_selected)];
        m_rows.append(row("title", section.title));
        m_rows.append(row("summary", section.summary));
        for (const ManualTopic& topic : section.topics)
            m_rows.append(row("topic", topic.title, topicCard(topic)));
    }
    emit contentChanged();
}

} // namespace brixo
