#pragma once

#include "core/l10n/app_language.h"
#include "data/enums/brixo_modules.h"
#include "data/enums/stored_enum.h"
#include "data/enums/user_role.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace brixo {

// The manual's sections, the same in every language.
enum class ManualSectionId {
    gettingStarted,
    navigation,
    workingTurns,
    dashboard,
    pos,
    comandas,
    inventory,
    management,
    reports,
    settings,
    globalLimitations
};

template <> struct EnumNames<ManualSectionId> {
    static constexpr std::string_view typeName = "ManualSectionId";
    static constexpr std::array<std::string_view, 11> names{
        "gettingStarted", "navigation", "workingTurns", "dashboard", "pos",          "comandas",
        "inventory",      "management", "reports",      "settings",  "globalLimitations"};
};
static_assert(EnumNames<ManualSectionId>::names.size() ==
              static_cast<std::size_t>(ManualSectionId::globalLimitations) + 1);

struct ManualTopic {
    QString title;
    QString icon;
    QString description;
    QStringList steps;
    QStringList tips;
    QStringList limitations;
    std::optional<BrixoModules> module;
    // The roles allowed to do what the topic describes, in enumeration order.
    QList<UserRole> roles;
};

struct ManualSection {
    ManualSectionId id = ManualSectionId::gettingStarted;
    QString title;
    QString icon;
    QString summary;
    QList<ManualTopic> topics;
};

// The sections of one language's manual file; throws std::runtime_error on a malformed file.
[[nodiscard]] QList<ManualSection> parseManualSections(const QByteArray& json);

// The manual of the language the value stands for on this PC; Spanish for a language without one.
[[nodiscard]] const QList<ManualSection>& userManualSections(AppLanguage language);

} // namespace brixo
