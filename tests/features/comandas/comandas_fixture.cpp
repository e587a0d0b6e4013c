/*
 * Seeds the rows and session state that the comanda tests share, and reads the board back as plain
 * lists. Construction adds a user, a cart and a pre-sale in that order, since each refers to the
 * one before. Comandas are written with the turn id "turn", so a test calls openTurn with its
 * default id, adds comandas, then settles before reading.
 */
#include "comandas_fixture.h"

#include <QCoreApplication>
#include <QTest>

namespace brixo::test {

ComandasFixture::ComandasFixture() {
    scope.db.addUser(QStringLiteral("owner"), QStringLiteral("Olga"));
    scope.db.addCartInstance(QStringLiteral("cart"), QStringLiteral("owner"));
    scope.db.addPreSale(QStringLiteral("presale"), QStringLiteral("cart"));
    filter.followUser(auth);
    QObject::connect(&notifications, &NotificationCenter::notified,
                     [this](const AppException& exception) { notices.append(exception.toString()); });
}

void ComandasFixture::signIn(UserRole role, QStringList areaIds, QString id) {
    auth.signIn(UserViewModel{std::move(id), QStringLiteral("Viewer"), role, {}, std::move(areaIds), {}});
}

// Comandas refer to the database row while the board is given the session's turn source, so both
// are set under one id.
void ComandasFixture::openTurn(const QString& id) {
    scope.db.addWorkingTurn(id, QStringLiteral("owner"));
    turns.setTurn(WorkingTurnViewModel{
        .id = id, .openedByUserId = QStringLiteral("owner"), .startTime = QDateTime::currentDateTime()});
}

// Ids count up from c1 within one fixture, so a test can name a comanda by its position.
QString ComandasFixture::addComanda(const QString& areaId, ComandaStatus status,
                                    std::vector<QString> products, qint64 minutesAgo) {
    const QString id = QStringLiteral("c%1").arg(++m_sequence);
    NewComanda comanda;
    comanda.id = id;
    comanda.areaId = areaId;
    comanda.preSaleId = QStringLiteral("presale");
    comanda.status = status;
    comanda.workingTurnId = QStringLiteral("turn");
    for (const QString& product : products)
        comanda.items.push_back({product, 1, std::nullopt});
    ComandasDao& dao = scope.db.app().comandasDao();
    scope.db.run([&](Connection& connection) { dao.createComanda(connection, comanda); });
    // The new comanda carries no time of its own, so its age is written afterwards in seconds: 20
    // minutes ago is now minus 1200.
    scope.db.execute(QStringLiteral("UPDATE comandas SET created_at = ? WHERE id = ?"),
                     {QDateTime::currentSecsSinceEpoch() - minutesAgo * 60, id});
    return id;
}

void ComandasFixture::settle() {
    // A delivery can set off further work, so draining the database and running the event loop
    // alternate for five rounds.
    for (int i = 0; i < 5; ++i) {
        scope.db.settle();
        QTest::qWait(5);
    }
}

QStringList ComandasFixture::groupNames() {
    QStringList names;
    for (int row = 0; row < board().rowCount(); ++row)
        names.append(board().index(row).data(ComandaBoardModel::AreaNameRole).toString());
    return names;
}

QStringList ComandasFixture::cardIds(const QString& areaId) {
    const auto* cards = board().cardsOf(areaId);
    return cards ? cards->comandaIds() : QStringList();
}

} // namespace brixo::test
