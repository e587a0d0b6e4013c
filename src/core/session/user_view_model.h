#pragma once

#include "data/enums/brixo_modules.h"
#include "data/enums/user_role.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace brixo {

// The signed-in user as screens and guards see it; modules and areas in stored order.
struct UserViewModel {
    QString id;
    QString name;
    UserRole role = UserRole::cashier;
    QList<BrixoModules> modules;
    QStringList areaIds;
    std::optional<QString> avatarPath;

    [[nodiscard]] bool hasModule(BrixoModules module) const { return modules.contains(module); }
    friend bool operator==(const UserViewModel&, const UserViewModel&) = default;
};

} // namespace brixo
