/*
 * Builds the user editor's form, keeps role, modules and areas in step, and saves the result as a
 * new or a changed user. start replaces the whole FormGroup, and m_param decides the mode from
 * then on: set means editing, empty means creation. submit takes the values through model and
 * passes them to write, inside runSave. write then picks updateUser or createUser by m_param and
 * derives the modules from the role.
 */
#include "features/users/user_form.h"

#include "core/components/dirty_tracker.h"
#include "core/forms/form_group.h"
#include "core/notifications/friendly_error_message.h"
#include "core/services/task_spawner.h"
#include "data/enums/labels/enum_labels.h"
#include "data/providers/user_commands.h"

#include <QCoroTask>

namespace brixo {

namespace {

QVariantList moduleNames(const QList<BrixoModules>& modules) {
    QVariantList names;
    for (const BrixoModules module : modules)
        names.append(QString(toName(module)));
    return names;
}

// Names that brixoModulesFromName does not know are dropped, so the result can be shorter than the
// input.
QList<BrixoModules> modulesOf(const QVariant& value) {
    QList<BrixoModules> modules;
    for (const QVariant& name : value.toList()) {
        if (const std::optional<BrixoModules> module = brixoModulesFromName(name.toString()))
            modules.append(*module);
    }
    return modules;
}

// roleNames and roleLabels both walk this array, so the same index means the same role in both
// lists. A role left out here cannot be offered by either.
constexpr UserRole allRoles[] = {UserRole::admin, UserRole::manager, UserRole::cashier, UserRole::waiter,
                                 UserRole::areaWorker};

} // namespace

// The password is left unset, so the editor opens with that field blank.
UserFormModel UserFormModel::fromUserViewModel(const UserViewModel& user) {
    return {user.name, std::nullopt, user.role, user.modules, user.areaIds};
}

UpsertUserParam UpsertUserParam::fromUserViewModel(const UserViewModel& user) {
    return {user.id, UserFormModel::fromUserViewModel(user)};
}

UserForm::UserForm(QObject* parent)
    : SavingForm(friendlyWriteFailure, parent) {
    startNew();
}

void UserForm::setCommands(UserCommands* commands) {
    if (m_commands == commands)
        return;
    m_commands = commands;
    emit commandsChanged();
}

QStringList UserForm::roleNames() {
    QStringList names;
    for (const UserRole role : allRoles)
        names.append(QString(toName(role)));
    return names;
}

QStringList UserForm::roleLabels() {
    QStringList labels;
    for (const UserRole role : allRoles)
        labels.append(label(role));
    return labels;
}

void UserForm::startNew() {
    start(std::nullopt);
}

void UserForm::startEdit(const QVariantMap& user) {
    UserViewModel viewModel;
    viewModel.id = user.value(QStringLiteral("id")).toString();
    viewModel.name = user.value(QStringLiteral("name")).toString();
    // An unknown or absent role name opens as cashier; other absent keys become empty values.
    viewModel.role =
        userRoleFromName(user.value(QStringLiteral("role")).toString()).value_or(UserRole::cashier);
    viewModel.modules = modulesOf(user.value(QStringLiteral("modules")));
    viewModel.areaIds = user.value(QStringLiteral("areaIds")).toStringList();
    start(UpsertUserParam::fromUserViewModel(viewModel));
}

void UserForm::start(std::optional<UpsertUserParam> param) {
    // Deletion waits for the event loop, so code further up the call stack that still uses the old
    // group does not lose it midway.
    if (m_form)
        m_form->deleteLater();
    m_param = std::move(param);
    const UserFormModel values = m_param ? m_param->user : UserFormModel{};
    m_form = new FormGroup(this);
    m_form->addControl(QStringLiteral("name"), values.name, {validators::required()});
    // Without a rule the field may stay blank while editing, where model and write leave the
    // password out anyway.
    std::vector<FormValidator> passwordRules;
    if (!m_param)
        passwordRules.push_back(validators::required());
    m_form->addControl(QStringLiteral("password"), values.password.value_or(QString()),
                       std::move(passwordRules));
    m_form->addControl(QStringLiteral("role"), values.role ? QString(toName(*values.role)) : QString(),
                       {validators::required()});
    // A new user starts with the defaults of the role it has not chosen yet: the cashier's.
    const QList<BrixoModules> modules = m_param ? values.modules : defaultModules(UserRole::cashier);
    m_form->addControl(QStringLiteral("modules"), moduleNames(modules), {validators::required()});
    m_form->addControl(QStringLiteral("areaIds"), values.areaIds);
    // Each start creates a new role control, so the connection has to be made again; the old one
    // ends with the old control.
    connect(m_form->control(QStringLiteral("role")), &FormControl::valueChanged, this,
            &UserForm::roleChanged);
    emit formChanged();
    // The role got its first value before the connection above existed, so showsAreas has to be
    // announced by hand.
    emit roleChanged();
}

DirtyTracker* UserForm::tracker() const {
    return m_form ? DirtyTracker::forForm(m_form) : nullptr;
}

bool UserForm::showsAreas() const {
    return m_form &&
           m_form->control(QStringLiteral("role"))->value().toString() == toName(UserRole::areaWorker);
}

// Sets the role and then overwrites the modules with that role's defaults, which discards modules
// picked before. An unknown name changes neither control.
void UserForm::chooseRole(const QString& roleName) {
    const std::optional<UserRole> role = userRoleFromName(roleName);
    if (!role)
        return;
    m_form->control(QStringLiteral("role"))->setValue(roleName);
    m_form->control(QStringLiteral("modules"))->setValue(moduleNames(defaultModules(*role)));
}

// Edits a copy of the id list and writes it back whole, so the control sees one new value.
// Selecting an id twice keeps one entry: with a and b selected, selecting b again leaves both, and
// deselecting a leaves b.
void UserForm::setAreaSelected(const QString& areaId, bool selected) {
    FormControl* control = m_form->control(QStringLiteral("areaIds"));
    QStringList ids = control->value().toStringList();
    if (selected && !ids.contains(areaId))
        ids.append(areaId);
    if (!selected)
        ids.removeAll(areaId);
    control->setValue(ids);
    control->setTouched(true);
}

UserFormModel UserForm::model() const {
    UserFormModel values;
    values.name = m_form->control(QStringLiteral("name"))->value().toString();
    // When editing, the password stays nullopt instead of becoming an empty text.
    if (!m_param)
        values.password = m_form->control(QStringLiteral("password"))->value().toString();
    values.role = userRoleFromName(m_form->control(QStringLiteral("role"))->value().toString());
    values.modules = modulesOf(m_form->control(QStringLiteral("modules"))->value());
    values.areaIds = m_form->control(QStringLiteral("areaIds"))->value().toStringList();
    return values;
}

void UserForm::submit() {
    if (busy() || !m_form->valid() || !m_commands)
        return;
    // The values are read now, so typing during the save does not reach this write.
    Write save = [this, values = model()] { return write(values); };
    spawn(runSave(std::move(save)));
}

// Takes the values by value, so the coroutine owns them across its suspensions. The cashier
// fallback applies when the role text names no known role.
QCoro::Task<> UserForm::write(UserFormModel values) {
    const UserRole role = values.role.value_or(UserRole::cashier);
    const QList<BrixoModules> defaults = defaultModules(role);
    const std::vector<BrixoModules> modules(defaults.begin(), defaults.end());
    std::vector<QString> areaIds;
    // chooseRole does not clear the areas, so ids picked earlier as an area worker may still be in
    // the control; for another role they are left out here.
    if (role == UserRole::areaWorker)
        areaIds.assign(values.areaIds.begin(), values.areaIds.end());
    if (m_param) {
        UserChanges changes{areaIds, m_param->id, modules, values.name, role};
        co_await m_commands->updateUser(std::move(changes));
    } else {
        NewUser user{areaIds, modules, values.name, values.password.value_or(QString()), role};
        co_await m_commands->createUser(std::move(user));
    }
}

void UserForm::takeSavedValues() {
    tracker()->reset();
}

} // namespace brixo
