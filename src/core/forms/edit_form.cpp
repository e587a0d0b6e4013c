#include "core/forms/edit_form.h"

#include "core/l10n/l10n.h"
#include "core/services/task_spawner.h"

#include <QPointer>

namespace brixo {

EditForm::EditForm(FailureText failureText, QObject* parent)
    : QObject(parent)
    , m_failureText(std::move(failureText)) {}

void EditForm::open(const QString& id) {
    m_id = id;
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
    if (m_busy || !canWrite())
        return;
    if (check())
        spawn(save());
}

QCoro::Task<> EditForm::save() {
    QPointer<EditForm> self(this);
    setBusy(true);
    QString failure;
    try {
        co_await write();
    } catch (...) {
        failure = m_failureText(std::current_exception());
    }
    if (!self)
        co_return;
    setBusy(false);
    if (!failure.isEmpty()) {
        emit failed(failure);
        co_return;
    }
    // The saved values are the new starting point: closing asks nothing.
    m_openedTexts = texts();
    m_marked = false;
    emit valuesChanged();
    emit saved();
}

void EditForm::setBusy(bool busy) {
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

} // namespace brixo
