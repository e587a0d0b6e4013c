/*
 * Holds the starting point an edit dialog is compared with and drives its save: open() sets that
 * point, submit() runs the derived form's check and write, and takeSavedValues() moves the point
 * once the write went through.
 */
#include "core/forms/edit_form.h"

#include "core/l10n/l10n.h"
#include "core/services/task_spawner.h"

namespace brixo {

EditForm::EditForm(FailureText failureText, QObject* parent)
    : SavingForm(std::move(failureText), parent) {}

void EditForm::open(const QString& id) {
    m_id = id;
    // Read from the derived form's fields, so these must be set before open() is called.
    m_openedTexts = texts();
    m_marked = false;
    emit opened();
    emit valuesChanged();
}

void EditForm::setText(QString& field, const QString& value) {
    if (field == value)
        return;
    field = value;
    emit valuesChanged();
}

void EditForm::mark() {
    m_marked = true;
    emit valuesChanged();
}

bool EditForm::refuse(const QString& message) {
    emit failed(message);
    return false;
}

bool EditForm::requireName(const QString& name) {
    return !name.trimmed().isEmpty() || refuse(currentL10n().sElNombreEsObligatorio());
}

void EditForm::submit() {
    // busy() keeps a second submit from starting a write alongside the first.
    if (busy() || !canWrite())
        return;
    if (!check())
        return;
    Write save = [this] { return write(); };
    spawn(runSave(std::move(save)));
}

void EditForm::takeSavedValues() {
    m_openedTexts = texts();
    m_marked = false;
    emit valuesChanged();
}

} // namespace brixo
