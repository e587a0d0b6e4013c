/*
 * Finds the manual topics whose texts or chip labels contain the typed text. The index normalises
 * the manual once and keeps the results in lists parallel to the sections and topics; a run
 * normalises the query the same way and walks both sides by the same positions. The index refers
 * to the caller's section list instead of copying it, and the results point into that list, so it
 * has to outlive both.
 */
#include "features/user_manual/manual_search.h"

#include "core/formatting/text_normalizer.h"
#include "data/enums/labels/enum_labels.h"

#include <array>

namespace brixo {
namespace {

// The current language's normalised labels, by enumeration index.
struct NormalisedLabels {
    std::array<QString, enumCount<BrixoModules>()> modules;
    std::array<QString, enumCount<UserRole>()> roles;

    // Built anew by each run, because the labels follow the interface language while the indexed
    // texts stay those of one manual.
    NormalisedLabels() {
        for (const BrixoModules module : enumValues<BrixoModules>())
            modules[enumIndex(module)] = TextNormalizer::normalize(label(module));
        for (const UserRole role : enumValues<UserRole>())
            roles[enumIndex(role)] = TextNormalizer::normalize(label(role));
    }
};

bool anyContains(const QStringList& texts, const QString& query) {
    for (const QString& text : texts)
        if (text.contains(query))
            return true;
    return false;
}

// Tests the labels shown on the topic's card rather than the enumeration names, so a user can
// search for what the chips say. A topic without a module is matched by its roles alone.
bool chipsMatch(const ManualTopic& topic, const NormalisedLabels& labels, const QString& query) {
    if (topic.module && labels.modules[enumIndex(*topic.module)].contains(query))
        return true;
    for (const UserRole role : topic.roles)
        if (labels.roles[enumIndex(role)].contains(query))
            return true;
    return false;
}

} // namespace

ManualSearchIndex::ManualSearchIndex(const QList<ManualSection>& sections)
    : m_sections(sections) {
    for (const ManualSection& section : sections) {
        SectionTexts texts{TextNormalizer::normalize(section.title), TextNormalizer::normalize(section.summary),
                           {}};
        for (const ManualTopic& topic : section.topics) {
            TopicTexts topicTexts;
            topicTexts.texts << TextNormalizer::normalize(topic.title)
                             << TextNormalizer::normalize(topic.description);
            // Goes through pointers so that the three lists are not copied into the initializer
            // list.
            for (const QStringList* list : {&topic.steps, &topic.tips, &topic.limitations})
                for (const QString& text : *list)
                    topicTexts.texts << TextNormalizer::normalize(text);
            texts.topics.append(topicTexts);
        }
        m_texts.append(texts);
    }
}

bool ManualSearch::isActive(const QString& fieldText) {
    return !fieldText.trimmed().isEmpty();
}

QList<ManualSearchGroup> ManualSearch::run(const ManualSearchIndex& index, const QString& fieldText) {
    // An empty query is contained in every text and would return the whole manual, so callers ask
    // isActive() first.
    const QString query = TextNormalizer::normalize(fieldText.trimmed());
    const NormalisedLabels labels;
    QList<ManualSearchGroup> groups;
    for (qsizetype s = 0; s < index.m_sections.size(); ++s) {
        const ManualSection& section = index.m_sections[s];
        const ManualSearchIndex::SectionTexts& texts = index.m_texts[s];
        const bool wholeSection = texts.title.contains(query) || texts.summary.contains(query);
        ManualSearchGroup group{section.id, section.title, {}};
        for (qsizetype t = 0; t < section.topics.size(); ++t) {
            const ManualTopic& topic = section.topics[t];
            // A section hit wins over the topic tests: if the query is in the section's title, all
            // its topics are listed, even those that do not contain it.
            if (wholeSection || anyContains(texts.topics[t].texts, query) || chipsMatch(topic, labels, query))
                group.topics.append(&topic);
        }
        // Sections without a match give no group, so an empty result means that nothing was found.
        if (!group.topics.isEmpty())
            groups.append(group);
    }
    return groups;
}

} // namespace brixo
