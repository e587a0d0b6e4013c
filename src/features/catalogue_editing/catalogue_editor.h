#pragma once

#include "core/forms/saving_form.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

namespace brixo {

class CatalogueCommands;
class CatalogueEditing;
class DirtyTracker;
class FormGroup;

// What the product and ingredient editors share: the services they reach, one opening's form group and its
// dirty tracker, the three ways of opening (new, an item of the lists, a stored item read first) and the
// save with its outcome. Each editor gives its texts, its form, its reads and its save command.
class CatalogueEditor : public SavingForm {
    Q_OBJECT
    Q_MOC_INCLUDE("data/providers/catalogue_editing.h")
    Q_MOC_INCLUDE("core/forms/form_group.h")
    Q_MOC_INCLUDE("core/components/dirty_tracker.h")
    Q_PROPERTY(brixo::CatalogueEditing* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(brixo::FormGroup* form READ form NOTIFY formChanged)
    Q_PROPERTY(brixo::DirtyTracker* tracker READ tracker NOTIFY formChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY formChanged)
    Q_PROPERTY(QString title READ title NOTIFY formChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY formChanged)
    Q_PROPERTY(QString saveLabel READ saveLabel NOTIFY formChanged)

public:
    ~CatalogueEditor() override;

    [[nodiscard]] CatalogueEditing* services() const;
    void setServices(CatalogueEditing* services);
    [[nodiscard]] virtual FormGroup* form() const = 0;
    [[nodiscard]] DirtyTracker* tracker() const;
    [[nodiscard]] bool editing() const { return m_editing; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString subtitle() const;
    [[nodiscard]] QString saveLabel() const;

    // A new item, with the code when one is given (a scan or a search text).
    Q_INVOKABLE virtual void startNew(const QString& prefillCode = {}) = 0;
    // An item of the lists: its view model.
    Q_INVOKABLE virtual void startEdit(const QVariant& item) = 0;
    // A stored item by id, read first; ready() tells when. An id that matches nothing starts a new item.
    Q_INVOKABLE void startStored(const QString& id);
    // saved() on success; failed(message) otherwise, the values kept. An invalid form shows its errors.
    Q_INVOKABLE void submit();

signals:
    void servicesChanged();
    void formChanged();
    void ready();

protected:
    // The fixed and localized texts of the dialog in each mode.
    struct Texts {
        QString editTitle;
        QString newTitle;
        QString editSubtitle;
        QString newSubtitle;
        QString createLabel;
    };
    // The create or update command of one save, its values taken when it was made.
    using SaveCommand = std::function<QCoro::Task<>(CatalogueCommands&)>;

    explicit CatalogueEditor(QObject* parent = nullptr);

    [[nodiscard]] virtual Texts texts() const = 0;
    // Reads the stored item and starts editing it; false when there is none.
    [[nodiscard]] virtual QCoro::Task<bool> startStoredItem(QString id) = 0;
    [[nodiscard]] virtual SaveCommand saveCommand() const = 0;

    // A new opening: the reads and the save of an earlier one no longer land. Its form follows.
    void beginOpening(bool editing);
    // The opening's form is filled: the clean state is what it holds now.
    void takeCleanSnapshot() const;
    [[nodiscard]] int opening() const { return m_opening; }
    // Whether a wait that began in the given opening may still touch the editor.
    [[nodiscard]] static bool stillCurrent(const QPointer<CatalogueEditor>& self, int opening);

private:
    void takeSavedValues() override;
    [[nodiscard]] QCoro::Task<> openStored(QString id);

    QPointer<CatalogueEditing> m_services;
    bool m_editing = false;
    int m_opening = 0;
};

} // namespace brixo
