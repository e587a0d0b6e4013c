#pragma once

#include "features/user_manual/manual_content.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace brixo {

// The normalised texts of one language's manual, made once so that a keystroke only compares.
class ManualSearchIndex {
public:
    explicit ManualSearchIndex(const QList<ManualSection>& sections);

    [[nodiscard]] const QList<ManualSection>& sections() const { return m_sections; }

private:
    friend struct ManualSearch;

    struct TopicTexts {
        // Title, description, steps, tips and limitations, in the order they are tested.
        QStringList texts;
    };
    struct SectionTexts {
        QString title;
        QString summary;
        QList<TopicTexts> topics;
    };

    const QList<ManualSection>& m_sections;
    QList<SectionTexts> m_texts;
};

struct ManualSearchGroup {
    ManualSectionId id = ManualSectionId::gettingStarted;
    QString title;
    QList<const ManualTopic*> topics;
};

struct ManualSearch {
    // Whether the field's text asks for a search: anything but blanks.
    [[nodiscard]] static bool isActive(const QString& fieldText);

    // The topics that match the field's text, grouped by section in content order. A topic matches by its
    // texts or by the current language's label of its module or of one of its roles; a hit on a section's
    // title or summary takes every topic of the section.
    [[nodiscard]] static QList<ManualSearchGroup> run(const ManualSearchIndex& index, const QString& fieldText);
};

} // namespace brixo
