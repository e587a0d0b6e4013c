/*
 * Loads a category's values into the dialog, a new category being an empty map, and refuses a
 * blank name when EditForm::submit() calls check().
 */
#include "core/forms/category_form.h"

#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"

namespace brixo {

CategoryForm::CategoryForm(FailureText failureText, NameLook iconForName, NameLook colorForName, QObject* parent)
    : EditForm(std::move(failureText), parent)
    , m_iconForName(iconForName)
    , m_colorForName(colorForName) {}

void CategoryForm::startNew() {
    startEdit({});
}

void CategoryForm::startEdit(const QVariantMap& category) {
    m_createdAt = category.value(QStringLiteral("createdAt")).toDateTime();
    // Read before the icon and colour, whose fallbacks look up this name; a fallback is used only
    // when the category lacks the key.
    m_name = category.value(QStringLiteral("name")).toString();
    m_iconCode = category.value(QStringLiteral("iconCode"), m_iconForName(m_name)).toLongLong();
    m_colorValue = category.value(QStringLiteral("colorValue"), m_colorForName(m_name)).toLongLong();
    m_nameError.clear();
    // Last, because open() copies the name as the opening text and announces the values set above.
    open(category.value(QStringLiteral("id")).toString());
}

bool CategoryForm::check() {
    m_nameError = m_name.trimmed().isEmpty() ? currentL10n().sElNombreEsObligatorio() : QString();
    emit valuesChanged();
    return m_nameError.isEmpty();
}

} // namespace brixo
