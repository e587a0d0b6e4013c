#pragma once

#include "core/l10n/app_language.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace brixo {

struct LegalSection {
    // Begins with the section's position: "1. ", "2. " and so on.
    QString title;
    // Paragraphs separated by one empty line; a list item begins with "• ".
    QString body;
};

// The addresses the contact sections give, in place of "{email}", "{telegram}" and "{whatsapp}".
struct LegalContacts {
    QString email;
    QString telegram;
    QString whatsapp;

    // The support channels of the application.
    [[nodiscard]] static LegalContacts support();
};

// The date both documents carry.
inline constexpr QLatin1String legalLastUpdated{"2026-09-10"};

// The sections of one document file; throws std::runtime_error on a malformed file.
[[nodiscard]] QList<LegalSection> parseLegalSections(const QByteArray& json, const LegalContacts& contacts);

// The documents of the language the value stands for on this PC; Spanish for a language without them.
[[nodiscard]] const QList<LegalSection>& termsSections(AppLanguage language);
[[nodiscard]] const QList<LegalSection>& privacySections(AppLanguage language);

// The body cut at every empty line; every piece is a paragraph, an empty one included.
[[nodiscard]] QStringList legalParagraphs(const QString& body);

} // namespace brixo
