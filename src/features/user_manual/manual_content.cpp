/*
 * Turns a language's JSON manual into sections and topics and keeps the parsed lists in a static
 * map. A lookup resolves the wanted language to the one that has content, parses that file unless
 * its list is already stored, and returns a reference into the map. Section, module and role names
 * must be known enumeration names; otherwise the parse throws.
 */
#include "features/user_manual/manual_content.h"

#include "core/help/help_content_file.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <map>
#include <stdexcept>

namespace brixo {
namespace {

template <class E> E requiredEnum(const QJsonValue& value, std::optional<E> (*fromName)(QStringView)) {
    const auto parsed = fromName(value.toString());
    if (!parsed)
        throw std::runtime_error("unknown value in the manual: " + value.toString().toStdString());
    return *parsed;
}

std::optional<ManualSectionId> sectionIdFromName(QStringView name) {
    return enumFromName<ManualSectionId>(name);
}

ManualTopic topicFrom(const QJsonObject& object) {
    ManualTopic topic;
    topic.title = object.value(u"title").toString();
    topic.icon = object.value(u"icon").toString();
    topic.description = object.value(u"description").toString();
    topic.steps = help::stringList(object.value(u"steps"));
    topic.tips = help::stringList(object.value(u"tips"));
    topic.limitations = help::stringList(object.value(u"limitations"));
    // A topic without a module has to say null: for a missing key value() gives an undefined
    // value, which isNull() does not accept, so it would be parsed as a name.
    if (const QJsonValue module = object.value(u"module"); !module.isNull())
        topic.module = requiredEnum<BrixoModules>(module, &brixoModulesFromName);
    for (const QJsonValue role : object.value(u"roles").toArray())
        topic.roles.append(requiredEnum<UserRole>(role, &userRoleFromName));
    return topic;
}

} // namespace

// Keeps the order of the file. UserManualModel picks a section by enumeration index, so the file
// has to list one section per ManualSectionId in that order: dashboard is read from position 3.
QList<ManualSection> parseManualSections(const QByteArray& json) {
    QList<ManualSection> sections;
    for (const QJsonValue value : help::sectionsArray(json)) {
        const QJsonObject object = value.toObject();
        ManualSection section;
        section.id = requiredEnum<ManualSectionId>(object.value(u"id"), &sectionIdFromName);
        section.title = object.value(u"title").toString();
        section.icon = object.value(u"icon").toString();
        section.summary = object.value(u"summary").toString();
        for (const QJsonValue topic : object.value(u"topics").toArray())
            section.topics.append(topicFrom(topic.toObject()));
        sections.append(section);
    }
    return sections;
}

const QList<ManualSection>& userManualSections(AppLanguage language) {
    static const QString document = QStringLiteral("user_manual/manual");
    static std::map<AppLanguage, QList<ManualSection>> loaded;
    const AppLanguage effective = help::contentLanguage(document, language);
    auto found = loaded.find(effective);
    // The parse runs before anything is stored, so a throw leaves no entry and the next call tries
    // again. Map nodes do not move, so references handed out earlier survive later insertions.
    if (found == loaded.end())
        found = loaded.emplace(effective, parseManualSections(help::readContentFile(document, effective))).first;
    return found->second;
}

} // namespace brixo
