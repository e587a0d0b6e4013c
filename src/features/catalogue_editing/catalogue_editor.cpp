/*
 * Takes a catalogue item's dialog through opening, editing and saving, while derived editors
 * supply the texts, form, read and save command. Openings are numbered, so a read that finishes
 * late can tell through stillCurrent that another one has taken over. submit checks the form
 * before it hands the save to runSave.
 */
#include "features/catalogue_editing/catalogue_editor.h"

#include "core/components/dirty_tracker.h"
#include "core/forms/form_group.h"
#include "core/notifications/friendly_error_message.h"
#include "core/services/task_spawner.h"
#include "data/providers/catalogue_editing.h"

namespace brixo {

CatalogueEditor::CatalogueEditor(QObject* parent)
    : SavingForm(friendlyWriteFailure, parent) {}

CatalogueEditor::~CatalogueEditor() = default;

CatalogueEditing* CatalogueEditor::services() const {
    return m_services;
}

void CatalogueEditor::setServices(CatalogueEditing* services) {
    if (m_services == services)
        return;
    m_services = services;
    emit servicesChanged();
}

DirtyTracker* CatalogueEditor::tracker() const {
    return DirtyTracker::forForm(form());
}

QString CatalogueEditor::title() const {
    const Texts t = texts();
    return m_editing ? t.editTitle : t.newTitle;
}

QString CatalogueEditor::subtitle() const {
    const Texts t = texts();
    return m_editing ? t.editSubtitle : t.newSubtitle;
}

QString CatalogueEditor::saveLabel() const {
    return m_editing ? QStringLiteral("Guardar Cambios") : texts().createLabel;
}

void CatalogueEditor::startStored(const QString& id) {
    spawn(openStored(id));
}

void CatalogueEditor::beginOpening(bool editing) {
    // A read begun in opening 3 finds 4 here after the next call, so stillCurrent(self, 3) turns
    // false.
    ++m_opening;
    m_editing = editing;
    forgetRunningSave();
}

void CatalogueEditor::takeCleanSnapshot() const {
    // The tracker of a group takes its snapshot when it is first asked for.
    [[maybe_unused]] const DirtyTracker* snapshot = DirtyTracker::forForm(form());
}

bool CatalogueEditor::stillCurrent(const QPointer<CatalogueEditor>& self, int opening) {
    return self && self->m_opening == opening;
}

QCoro::Task<> CatalogueEditor::openStored(QString id) {
    QPointer<CatalogueEditor> self(this);
    bool started = false;
    // Missing services, a failed read and an id that matches nothing all end the same way: started
    // is false and a new item opens.
    if (m_services) {
        try {
            started = co_await startStoredItem(id);
        } catch (...) {
            started = false;
        }
    }
    // The editor may be destroyed during the read, so no member is touched before this test.
    if (!self)
        co_return;
    if (!started)
        startNew();
    emit ready();
}

void CatalogueEditor::submit() {
    if (busy())
        return;
    if (!form()->valid()) {
        form()->markAllAsTouched();
        return;
    }
    if (!m_services)
        return;
    // saveCommand() is called now, not inside the lambda, so the save is built from the form as it
    // stands at submission.
    Write save = [this, command = saveCommand()] { return command(m_services->commands()); };
    spawn(runSave(std::move(save)));
}

void CatalogueEditor::takeSavedValues() {
    tracker()->reset();
}

} // namespace brixo
