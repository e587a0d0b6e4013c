#pragma once

#include "core/forms/form_group.h"
#include "core/forms/saving_form.h"
#include "core/session/user_view_model.h"
#include "data/enums/user_role.h"
#include "data/providers/user_commands.h"

#include <QCoroTask>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace brixo {

class DirtyTracker;

// The editor's values.
struct UserFormModel {
    QString name;
    std::optional<QString> password;
    std::optional<UserRole> role;
    QList<BrixoModules> modules;
    QStringList areaIds;

    [[nodiscard]] static UserFormModel fromUserViewModel(const UserViewModel& user);
    friend bool operator==(const UserFormModel&, const UserFormModel&) = default;
};

// The edited user: its id and its values.
struct UpsertUserParam {
    QString id;
    UserFormModel user;

    [[nodiscard]] static UpsertUserParam fromUserViewModel(const UserViewModel& user);
    friend bool operator==(const UpsertUserParam&, const UpsertUserParam&) = default;
};

// The user editor's form: controls "name", "password" (required on creation only), "role" (a role name),
// "modules" (module names, at least one) and "areaIds". Choosing a role loads its default modules, and a
// save stores the chosen role's defaults whatever the control holds; an area worker keeps its areas, every
// other role is saved without any.
class UserForm : public SavingForm {
    Q_OBJECT
    Q_MOC_INCLUDE("data/providers/user_commands.h")
    Q_MOC_INCLUDE("core/forms/form_group.h")
    Q_MOC_INCLUDE("core/components/dirty_tracker.h")
    QML_ELEMENT
    Q_PROPERTY(brixo::UserCommands* commands READ commands WRITE setCommands NOTIFY commandsChanged)
    Q_PROPERTY(brixo::FormGroup* form READ form NOTIFY formChanged)
    Q_PROPERTY(brixo::DirtyTracker* tracker READ tracker NOTIFY formChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY formChanged)
    Q_PROPERTY(bool showsAreas READ showsAreas NOTIFY roleChanged)
    Q_PROPERTY(QStringList roleNames READ roleNames CONSTANT)
    Q_PROPERTY(QStringList roleLabels READ roleLabels CONSTANT)

public:
    explicit UserForm(QObject* parent = nullptr);

    [[nodiscard]] UserCommands* commands() const { return m_commands; }
    void setCommands(UserCommands* commands);
    [[nodiscard]] FormGroup* form() const { return m_form; }
    // Whether the values differ from the opening ones, for the unsaved-changes guard.
    [[nodiscard]] DirtyTracker* tracker() const;
    [[nodiscard]] bool editing() const { return m_param.has_value(); }
    [[nodiscard]] bool showsAreas() const;
    [[nodiscard]] static QStringList roleNames();
    [[nodiscard]] static QStringList roleLabels();

    // Creation: an empty form whose modules are the cashier's defaults.
    Q_INVOKABLE void startNew();
    // Editing the user of UsersListModel::userAt.
    Q_INVOKABLE void startEdit(const QVariantMap& user);
    void start(std::optional<UpsertUserParam> param);

    Q_INVOKABLE void chooseRole(const QString& roleName);
    Q_INVOKABLE void setAreaSelected(const QString& areaId, bool selected);
    // saved() on success; failed("Error: " + text) otherwise, the values kept.
    Q_INVOKABLE void submit();

    [[nodiscard]] UserFormModel model() const;

signals:
    void commandsChanged();
    void formChanged();
    void roleChanged();

private:
    [[nodiscard]] QCoro::Task<> write(UserFormModel values);
    void takeSavedValues() override;

    QPointer<UserCommands> m_commands;
    QPointer<FormGroup> m_form;
    std::optional<UpsertUserParam> m_param;
};

} // namespace brixo
