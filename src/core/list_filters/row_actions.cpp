/*
 * Builds the entries a row offers from one yes-or-no right, which canChangeListRows takes from the
 * user's role. The sheet appends the menu's own entries, so edit and delete are worded in one
 * place. Texts are fetched at the call, so a list already built keeps its language.
 */
#include "core/list_filters/row_actions.h"

#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"

namespace brixo {
namespace {

QVariantMap action(const char* name, const QString& text, const char* icon) {
    return {{QStringLiteral("action"), QString::fromLatin1(name)},
            {QStringLiteral("text"), text},
            {QStringLiteral("icon"), QString::fromLatin1(icon)}};
}

} // namespace

bool canChangeListRows(const std::optional<UserViewModel>& user) {
    return user && (user->role == UserRole::admin || user->role == UserRole::manager);
}

// True gives view, edit, delete in that order; false gives view alone.
QVariantList rowQuickActions(bool canChange) {
    const AppLocalizations& texts = currentL10n();
    QVariantList actions{action("view", texts.sVerDetalle(), "visibility")};
    if (canChange)
        actions << rowMenuEntries(true);
    return actions;
}

QVariantList rowMenuEntries(bool canChange) {
    if (!canChange)
        return {};
    const AppLocalizations& texts = currentL10n();
    return {action("edit", texts.commonEdit(), "edit"), action("delete", texts.commonDelete(), "delete")};
}

} // namespace brixo
