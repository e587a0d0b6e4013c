import QtQuick
import Brixo.AuditLog

// The audit log on its reports tab, over the application's filter, repositories and users.
AuditLogView {
    required property var scope

    filter: scope.auditLogFilter
    repositories: scope.repositories
    users: scope.userList
    saveFiles: scope.saveFiles || null
}
