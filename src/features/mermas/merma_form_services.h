#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

namespace brixo {

class AppDatabase;
class AuthSession;
class MermaRepository;
class RepositoryProviders;
class SyncInterceptor;
class WorkingTurnSource;

// What the waste form and list write and read through, owned by the application scope: the mode's waste
// repository, the sign-in and turn state, the interceptor that reports a new record, and this PC's own
// database for the item names of an edit.
class MermaFormServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application scope")

public:
    using RepositoryOf = std::function<std::shared_ptr<MermaRepository>()>;

    MermaFormServices(RepositoryProviders& repositories, AuthSession& auth, WorkingTurnSource& turns,
                      SyncInterceptor& interceptor, AppDatabase& database, QObject* parent = nullptr);

    [[nodiscard]] std::shared_ptr<MermaRepository> mermaRepository() const;
    // The repository another mode would hand out, for tests of that mode.
    void setRepositoryOf(RepositoryOf repositoryOf) { m_repositoryOf = std::move(repositoryOf); }
    [[nodiscard]] AuthSession& auth() const { return m_auth; }
    [[nodiscard]] WorkingTurnSource& turns() const { return m_turns; }
    [[nodiscard]] SyncInterceptor& interceptor() const { return m_interceptor; }
    [[nodiscard]] AppDatabase& database() const { return m_database; }

private:
    RepositoryProviders& m_repositories;
    AuthSession& m_auth;
    WorkingTurnSource& m_turns;
    SyncInterceptor& m_interceptor;
    AppDatabase& m_database;
    RepositoryOf m_repositoryOf;
};

} // namespace brixo
