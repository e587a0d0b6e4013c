/*
 * Turns point-of-sale calls into server queries and commands, and the answers back into records. A
 * read awaits QueryRows and passes them to a row reader; a watch hands such a reader to a stream,
 * which applies it to what arrives. A write builds one Command and sends it either through
 * sendStrict, which leaves no result to look at here, or through send, whose CommandResult can be
 * checked for acceptance or an entity id. The readers at the top are shared by one-off reads and
 * streams, and the repositories keep no records between calls.
 */
#include "network/remote/remote_pos_repositories.h"

#include "data/records/server_rows.h"

#include <nlohmann/json.hpp>

namespace brixo {

namespace remote {

namespace {

// Reads the first row and ignores later ones; no rows give nullopt, not a default record. It takes
// the whole QueryRows, so it serves awaited reads and also fits as the reader of a stream, as in
// watchOpenTurn.
template <class T> std::optional<T> firstOf(const QueryRows& rows) {
    if (rows.empty())
        return std::nullopt;
    return T::fromJson(rows.front());
}

// Treats a missing key and an explicit null alike: both {} and {"area": null} give nullopt for
// "area". The value is returned as a copy, so it doesn't depend on the row staying alive.
std::optional<Json> present(const Json& row, const char* key) {
    const auto it = row.find(key);
    if (it == row.end() || it->is_null())
        return std::nullopt;
    return *it;
}

// Each entry of "items" nests two records, the line under "item" and its product under "product",
// and both are read into one pair. The lines keep the order of the server's array.
std::vector<ComandaItemWithProduct> comandaLines(const Json& row) {
    std::vector<ComandaItemWithProduct> lines;
    for (const Json& line : list(row, "items"))
        lines.emplace_back(ComandaItem::fromJson(object(line, "item")),
                           Product::fromJson(object(line, "product")));
    return lines;
}

} // namespace

// Only the comanda and its lines are read unconditionally; area, cart, user and working turn are
// filled in when the row has them and stay empty otherwise, so callers must test these four.
ComandaHistoryEntry readComandaHistoryEntry(const Json& row) {
    // The initialiser is positional: the comanda comes first and the lines third, with the
    // optional parts left empty around them. Reordering the fields of ComandaHistoryEntry means
    // reordering this list too.
    ComandaHistoryEntry entry{Comanda::fromJson(object(row, "comanda")), {}, comandaLines(row), {}, {}, {}};
    if (const std::optional<Json> area = present(row, "area"))
        entry.area = Area::fromJson(*area);
    if (const std::optional<Json> cart = present(row, "cartInstance"))
        entry.cartInstance = CartInstance::fromJson(*cart);
    if (const std::optional<Json> user = present(row, "user"))
        entry.user = readServerUser(*user);
    if (const std::optional<Json> turn = present(row, "workingTurn"))
        entry.workingTurn = WorkingTurn::fromJson(*turn);
    return entry;
}

// Here the user is read without a presence test, unlike in readComandaHistoryEntry, because the
// result has a place for a user and not for an absent one.
WorkingTurnWithUser readWorkingTurnWithUser(const Json& row) {
    return WorkingTurnWithUser{WorkingTurn::fromJson(object(row, "workingTurn")),
                               readServerUser(object(row, "user"))};
}

} // namespace remote

using namespace remote;

// --- Carts ---

RemoteCartRepository::RemoteCartRepository(RemoteContext context)
    : m_remote(std::move(context)) {}

// Common path of the cart writes that address an existing cart and need no answer. The cart id
// travels as the command's entity id and the remaining arguments as data; without data, as for
// clearCart, the optional stays empty. The parameters are taken by value because they must live in
// the coroutine, not in the caller, which may return first.
QCoro::Task<> RemoteCartRepository::cartCommand(const char* action, QString cartInstanceId,
                                                std::optional<Json> data) {
    // The task gets a name before it is awaited, so the temporaries that built the command are
    // destroyed at the end of this statement and don't stay alive across the suspension. The other
    // coroutines below follow the same two steps.
    QCoro::Task<> sending = m_remote.sendStrict(Command::custom(
        QString::fromUtf8(action), QStringLiteral("cart"), std::move(cartInstanceId), std::move(data)));
    co_await std::move(sending);
}

// The cart doesn't exist yet, so the command has no entity id (nullopt) and the new id is taken
// from the result.
QCoro::Task<QString> RemoteCartRepository::createCartInstance(QString name, QString userId,
                                                              CartInstanceReport) {
    QCoro::Task<CommandResult> sending =
        m_remote.send(Command::custom(QStringLiteral("createCartInstance"), QStringLiteral("cart"),
                                      std::nullopt, Params().put("userId", userId).put("name", name).json()));
    const CommandResult result = co_await std::move(sending);
    // A new cart is of no use without its id, so the id is required here and the text names the
    // failed action. createPreSale and createComanda differ: they accept an answer that carries no
    // id.
    co_return requireEntityId(result, QStringLiteral("createCartInstance failed"));
}

// An unknown id that yields no rows ends as nullopt through firstOf, so the caller can tell it
// from a cart that is merely empty.
QCoro::Task<std::optional<CartInstance>> RemoteCartRepository::getCartInstanceById(QString id) {
    QCoro::Task<QueryRows> reading =
        m_remote.first(QStringLiteral("getCartInstanceById:cart"), Params().put("id", id));
    const QueryRows rows = co_await std::move(reading);
    co_return firstOf<CartInstance>(rows);
}

// Each row becomes one cart together with its items, so the caller needs no second query for the
// lines. This is the one read in these classes that goes through once and not first.
QCoro::Task<std::vector<CartInstanceWithItems>>
RemoteCartRepository::getCartInstancesForUser(QString userId) {
    QCoro::Task<QueryRows> reading =
        m_remote.once(QStringLiteral("getCartInstancesForUser:cart"), Params().put("userId", userId));
    const QueryRows rows = co_await std::move(reading);
    co_return readRows(rows, &readServerCart);
}

// Replaces the record by a general update of type "cartInstance", whereas the cart's own actions
// use the type "cart". The full JSON of the instance is sent, so the caller should start from a
// current copy: a stale field goes to the server with the changed ones.
QCoro::Task<> RemoteCartRepository::updateCartInstance(CartInstance instance, CartInstanceReport) {
    // The instance supplies both the id and the JSON, and the order in which arguments are
    // evaluated is not fixed, so neither may be moved out of it here.
    QCoro::Task<> sending =
        m_remote.sendStrict(Command::update(QStringLiteral("cartInstance"), instance.id, instance.toJson()));
    co_await std::move(sending);
}

// Like the update, this is a general command on "cartInstance", not a "cart" action.
QCoro::Task<> RemoteCartRepository::deleteCartInstance(QString id, WriteReport) {
    QCoro::Task<> sending =
        m_remote.sendStrict(Command::delete_(QStringLiteral("cartInstance"), std::move(id)));
    co_await std::move(sending);
}

// Every caller adds one unit at a time.
QCoro::Task<> RemoteCartRepository::addItem(QString cartInstanceId, QString productId, qint64,
                                            CartLineReport) {
    // The payload holds the constant 1 and the quantity parameter stays unnamed. For another
    // amount, updateItemQuantity and addItemReservingStock pass on the number they are given.
    // Params is converted to the optional JSON that cartCommand takes.
    return cartCommand("addItem", std::move(cartInstanceId),
                       Params().put("productId", productId).put("quantity", Json(1)));
}

// One command that the server runs in one transaction; a stock shortage answers false, any other failure
// is the caller's.
QCoro::Task<bool> RemoteCartRepository::addItemReservingStock(QString cartInstanceId, QString productId,
                                                              qint64 quantity, CartLineReport) {
    // The action is the same "addItem" as above; "reserveStock" is what asks the server to take
    // the stock along with the line. This version needs the result, so it uses send and not
    // cartCommand.
    QCoro::Task<CommandResult> sending = m_remote.send(
        Command::custom(QStringLiteral("addItem"), QStringLiteral("cart"), std::move(cartInstanceId),
                        Params()
                            .put("productId", productId)
                            .put("quantity", Json(quantity))
                            .put("reserveStock", Json(true))
                            .json()));
    const CommandResult result = co_await std::move(sending);
    // A shortage is recognised by its message, so this text is part of the agreement with the
    // server. The match is a case-sensitive substring: "Stock insuficiente: 2" answers false,
    // while a failure with other wording, or with no message, goes on to requireSuccess. The test
    // has to come before requireSuccess, or a plain shortage would be treated like any other
    // failure.
    if (!result.success() &&
        result.errorMessage().value_or(QString()).contains(QLatin1String("Stock insuficiente")))
        co_return false;
    requireSuccess(result);
    co_return true;
}

// Names the line by its product and sends no quantity, so it isn't a way to take off a single
// unit.
QCoro::Task<> RemoteCartRepository::removeItem(QString cartInstanceId, QString productId, CartLineReport) {
    return cartCommand("removeItem", std::move(cartInstanceId), Params().put("productId", productId));
}

QCoro::Task<> RemoteCartRepository::clearCart(QString cartInstanceId, ClearedLinesReport) {
    return cartCommand("clearCart", std::move(cartInstanceId));
}

// The quantity is sent as given, with no range check on this side; zero and negative numbers reach
// the server too.
QCoro::Task<> RemoteCartRepository::updateItemQuantity(QString cartInstanceId, QString productId,
                                                       qint64 quantity, CartLineReport) {
    return cartCommand("updateItemQuantity", std::move(cartInstanceId),
                       Params().put("productId", productId).put("quantity", Json(quantity)));
}

// The notes are added by put, while createComanda adds its line notes by filter. Keep the two
// apart when copying a payload.
QCoro::Task<> RemoteCartRepository::updateItemNotes(QString cartInstanceId, QString productId,
                                                    std::optional<QString> notes, CartLineReport) {
    return cartCommand("updateItemNotes", std::move(cartInstanceId),
                       Params().put("productId", productId).put("notes", notes));
}

// The strategy is sent by its name, not its number, so the order of the enumerators doesn't matter
// to the server, but their names do. The product it depends on goes through filter, since not
// every strategy comes with one.
QCoro::Task<> RemoteCartRepository::updateItemSendStrategy(QString cartInstanceId, QString productId,
                                                           SendStrategy sendStrategy,
                                                           std::optional<QString> dependsOnProductId,
                                                           CartLineReport) {
    return cartCommand("updateItemSendStrategy", std::move(cartInstanceId),
                       Params()
                           .put("productId", productId)
                           .put("sendStrategy", toName(sendStrategy))
                           .filter("dependsOnProductId", dependsOnProductId));
}

// Type and value describe one discount and go in a single command, so the server never sees one
// changed by this call without the other. The value is sent even when there is no type.
QCoro::Task<> RemoteCartRepository::updateInstanceDiscount(QString cartInstanceId,
                                                           std::optional<QString> discountType,
                                                           double discountValue, CartInstanceReport) {
    return cartCommand(
        "updateInstanceDiscount", std::move(cartInstanceId),
        Params().filter("discountType", discountType).put("discountValue", Json(discountValue)));
}

// --- Pre-sales ---

RemotePreSaleRepository::RemotePreSaleRepository(RemoteContext context)
    : BaseRemoteRepository(std::move(context), QStringLiteral("preSale")) {}

// The command is refused or accepted before the id is read: requireAccepted comes first so that a
// refusal isn't returned as an empty id. An accepted answer without an id gives an empty string,
// which the caller must be ready for.
QCoro::Task<QString> RemotePreSaleRepository::createPreSale(QString cartInstanceId, PreSaleReport) {
    QCoro::Task<CommandResult> sending =
        m_remote.send(Command::custom(QStringLiteral("createPreSale"), m_entityType, std::nullopt,
                                      Params().put("cartInstanceId", cartInstanceId).json()));
    const CommandResult result = co_await std::move(sending);
    requireAccepted(result);
    co_return entityIdOrEmpty(result);
}

// Finds the pre-sale through its cart, not its own id; a cart without one gives nullopt.
QCoro::Task<std::optional<PreSale>> RemotePreSaleRepository::getByCartInstanceId(QString cartInstanceId) {
    QCoro::Task<QueryRows> reading = m_remote.first(QStringLiteral("getByCartInstanceId:preSale"),
                                                    Params().put("cartInstanceId", cartInstanceId));
    const QueryRows rows = co_await std::move(reading);
    co_return firstOf<PreSale>(rows);
}

// Needs no data, as the entity id says it all. The extra text passed to requireAccepted names the
// action that failed.
QCoro::Task<> RemotePreSaleRepository::resetToActive(QString preSaleId, PreSaleReport) {
    QCoro::Task<CommandResult> sending =
        m_remote.send(Command::custom(QStringLiteral("resetToActive"), m_entityType, std::move(preSaleId)));
    const CommandResult result = co_await std::move(sending);
    requireAccepted(result, QStringLiteral("preSale resetToActive failed"));
}

// --- Comandas ---

RemoteComandasRepository::RemoteComandasRepository(RemoteContext context)
    : BaseRemoteRepository(std::move(context), QStringLiteral("comanda")) {}

// Builds the whole comanda, lines included, as one command, so no further calls are needed to add
// its items. The comanda has no id yet, hence the nullopt, and the id comes back in the result.
QCoro::Task<QString> RemoteComandasRepository::createComanda(ComandaRequest comanda, ResultReport<QString>) {
    // Json::array() matters for a comanda without lines: a default Json would be null, whereas
    // this sends []. Two lines give an array of two objects in the order of the request.
    Json items = Json::array();
    for (const NewComandaItem& line : comanda.items) {
        Params item;
        item.put("productId", line.productId)
            .put("quantity", Json(line.quantity))
            .filter("notes", line.notes);
        items.push_back(item.json());
    }
    const Json data = Params()
                          .put("areaId", comanda.areaId)
                          .put("preSaleId", comanda.preSaleId)
                          .put("workingTurnId", comanda.workingTurnId)
                          .put("items", std::move(items))
                          .put("status", toName(comanda.status))
                          .filter("dependsOnProductId", comanda.dependsOnProductId)
                          .json();
    QCoro::Task<CommandResult> sending =
        m_remote.send(Command::custom(QStringLiteral("createComanda"), m_entityType, std::nullopt, data));
    const CommandResult result = co_await std::move(sending);
    requireAccepted(result);
    co_return entityIdOrEmpty(result);
}

// No "notes": the item's notes stay as they are.
QCoro::Task<QString> RemoteComandasRepository::upsertComandaItem(QString comandaId, QString productId,
                                                                 qint64 quantity, ResultReport<QString>) {
    // The comanda id goes into the data and the entity id stays empty, unlike in
    // updateComandaStatus and cancelComanda, where it is the entity id. The server has to find it
    // where each action expects it.
    const Json data = Params()
                          .put("comandaId", comandaId)
                          .put("productId", productId)
                          .put("quantity", Json(quantity))
                          .json();
    QCoro::Task<CommandResult> sending =
        m_remote.send(Command::custom(QStringLiteral("upsertComandaItem"), m_entityType, std::nullopt, data));
    const CommandResult result = co_await std::move(sending);
    requireAccepted(result);
    co_return entityIdOrEmpty(result);
}

// Shared body of the two reads below that return bare comandas, one for each row. The query is a
// pointer kept by the coroutine, so callers pass string literals; the params are taken by value
// and moved into the request.
QCoro::Task<std::vector<Comanda>> RemoteComandasRepository::comandasOf(const char* query, Json params) {
    QCoro::Task<QueryRows> reading = m_remote.first(QString::fromUtf8(query), std::move(params));
    const QueryRows rows = co_await std::move(reading);
    co_return readRows(rows, &Comanda::fromJson);
}

QCoro::Task<std::vector<ComandaItem>> RemoteComandasRepository::getComandaItems(QString comandaId) {
    QCoro::Task<QueryRows> reading =
        m_remote.first(QStringLiteral("getComandaItems:comanda"), Params().put("comandaId", comandaId));
    const QueryRows rows = co_await std::move(reading);
    co_return readRows(rows, &ComandaItem::fromJson);
}

// Not a coroutine itself: it builds the params and returns the task of comandasOf, which already
// owns all it needs when this function returns.
QCoro::Task<std::vector<Comanda>> RemoteComandasRepository::getComandasByPreSaleId(QString preSaleId) {
    return comandasOf("getComandasByPreSaleId:comanda", Params().put("preSaleId", preSaleId).json());
}

QCoro::Task<std::vector<Comanda>>
RemoteComandasRepository::getComandasByPreSaleAndProduct(QString preSaleId, QString productId) {
    return comandasOf("getComandasByPreSaleAndProduct:comanda",
                      Params().put("preSaleId", preSaleId).put("productId", productId).json());
}

QCoro::Task<qint64> RemoteComandasRepository::getPendingComandasCountByWorkingTurn(QString workingTurnId) {
    QCoro::Task<QueryRows> reading =
        m_remote.first(QStringLiteral("getPendingComandasCountByWorkingTurn:comanda"),
                       Params().put("workingTurnId", workingTurnId));
    const QueryRows rows = co_await std::move(reading);
    // The count comes as one row, so {"count": 3} gives 3. No rows means no pending comandas, and
    // the test also keeps front() from being called on an empty list.
    co_return rows.empty() ? 0 : whole(rows.front(), "count");
}

// "force" is always sent as false, here and in cancelComanda, so these calls never ask the server
// to force the change.
QCoro::Task<> RemoteComandasRepository::updateComandaStatus(QString comandaId, ComandaStatus status,
                                                            WriteReport) {
    QCoro::Task<> sending = m_remote.sendStrict(
        Command::custom(QStringLiteral("updateComandaStatus"), m_entityType, std::move(comandaId),
                        Params().put("status", toName(status)).put("force", Json(false)).json()));
    co_await std::move(sending);
}

// No strategy name is sent: the status and the product the comanda depends on express it together,
// and they travel in one command.
QCoro::Task<> RemoteComandasRepository::updateComandaSendStrategy(QString comandaId, ComandaStatus status,
                                                                  std::optional<QString> dependsOnProductId,
                                                                  WriteReport) {
    QCoro::Task<> sending = m_remote.sendStrict(Command::custom(
        QStringLiteral("updateComandaSendStrategy"), m_entityType, std::move(comandaId),
        Params().put("status", toName(status)).put("dependsOnProductId", dependsOnProductId).json()));
    co_await std::move(sending);
}

// The line is addressed by comanda and product together, both in the data, with no entity id.
QCoro::Task<std::optional<QString>>
RemoteComandasRepository::updateComandaItemNotes(QString comandaId, QString productId,
                                                 std::optional<QString> notes,
                                                 ResultReport<std::optional<QString>>) {
    const Json data =
        Params().put("comandaId", comandaId).put("productId", productId).put("notes", notes).json();
    QCoro::Task<CommandResult> sending = m_remote.send(
        Command::custom(QStringLiteral("updateComandaItemNotes"), m_entityType, std::nullopt, data));
    const CommandResult result = co_await std::move(sending);
    const QString id = entityIdOrEmpty(result);
    // An empty id becomes nullopt, so callers test the optional and never receive an empty string.
    co_return id.isEmpty() ? std::nullopt : std::optional(id);
}

QCoro::Task<> RemoteComandasRepository::cancelComanda(QString comandaId, std::optional<QString> reason,
                                                      WriteReport) {
    QCoro::Task<> sending = m_remote.sendStrict(
        Command::custom(QStringLiteral("cancelComanda"), m_entityType, std::move(comandaId),
                        Params().put("reason", reason).put("force", Json(false)).json()));
    co_await std::move(sending);
}

// On a client the server broadcasts the released comandas itself.
QCoro::Task<std::vector<Comanda>>
RemoteComandasRepository::releaseBlockedComandas(QString preSaleId, QString dependsOnProductId,
                                                 ResultReport<std::vector<Comanda>>) {
    const Json data =
        Params().put("preSaleId", preSaleId).put("dependsOnProductId", dependsOnProductId).json();
    QCoro::Task<CommandResult> sending = m_remote.send(
        Command::custom(QStringLiteral("releaseBlockedComandas"), m_entityType, std::nullopt, data));
    co_await std::move(sending);
    // The empty list is a fixed answer and says nothing about how many comandas were released;
    // callers who need them should watch the streams.
    co_return std::vector<Comanda>{};
}

// The list gives the complete wanted order for the area, and its positions become the priorities
// that are returned.
QCoro::Task<std::vector<ComandaPriority>>
RemoteComandasRepository::reorderComandasInArea(QString areaId, QStringList orderedComandaIds,
                                                ResultReport<std::vector<ComandaPriority>>) {
    const Json data = Params().put("areaId", areaId).put("orderedComandaIds", orderedComandaIds).json();
    QCoro::Task<CommandResult> sending = m_remote.send(
        Command::custom(QStringLiteral("reorderComandasInArea"), m_entityType, std::nullopt, data));
    co_await std::move(sending);
    // The priorities are worked out here from the request and not read from the server's answer.
    // They count from zero: the ids c, a, b give c 0, a 1 and b 2. The list is still intact after
    // the await because it is a by-value parameter of the coroutine and was not moved into the
    // data.
    std::vector<ComandaPriority> priorities;
    for (qsizetype i = 0; i < orderedComandaIds.size(); ++i)
        priorities.push_back(ComandaPriority{orderedComandaIds[i], qint64(i)});
    co_return priorities;
}

// rowStream applies its reader to one row at a time and collects a vector, so the reader takes a
// single Json and not QueryRows. This stream carries bare comandas; the next two add the items.
WatchStream<std::vector<Comanda>> RemoteComandasRepository::watchActiveComandasByAreas(QStringList areaIds) {
    return m_remote.rowStream<Comanda>(QStringLiteral("watchActiveComandasByAreas:comanda"),
                                       Params().put("areaIds", areaIds), &Comanda::fromJson);
}

// Status and working turn narrow the areas' comandas and both may be absent. The status is handed
// to filter as the enum, without the toName call that the commands use.
WatchStream<std::vector<ComandaWithItems>> RemoteComandasRepository::watchComandasWithItemsByAreas(
    QStringList areaIds, std::optional<ComandaStatus> status, std::optional<QString> workingTurnId) {
    return m_remote.rowStream<ComandaWithItems>(
        QStringLiteral("watchComandasWithItemsByAreas:comanda"),
        Params().put("areaIds", areaIds).put("workingTurnId", workingTurnId).filter("status", status),
        &readServerComanda);
}

WatchStream<std::vector<ComandaWithItems>>
RemoteComandasRepository::watchComandasWithItemsByPreSale(QString preSaleId) {
    return m_remote.rowStream<ComandaWithItems>(QStringLiteral("watchComandasWithItemsByPreSale:comanda"),
                                                Params().put("preSaleId", preSaleId), &readServerComanda);
}

// The filters become query parameters, so the narrowing happens in the query and not on the
// received rows. Each row is read by readComandaHistoryEntry, which tolerates absent related
// records.
WatchStream<std::vector<ComandaHistoryEntry>>
RemoteComandasRepository::watchComandasHistory(ComandaHistoryFilters filters) {
    return m_remote.rowStream<ComandaHistoryEntry>(QStringLiteral("watchComandasHistory:comanda"),
                                                   Params()
                                                       .range(filters.startDate, filters.endDate)
                                                       .filter("areaId", filters.areaId)
                                                       .filter("status", filters.status),
                                                   &readComandaHistoryEntry);
}

// --- Working turns ---

RemoteWorkingTurnRepository::RemoteWorkingTurnRepository(RemoteContext context)
    : BaseRemoteRepository(std::move(context), QStringLiteral("workingTurn")) {}

QCoro::Task<std::optional<WorkingTurn>> RemoteWorkingTurnRepository::getOpenTurn() {
    QCoro::Task<QueryRows> reading = m_remote.first(QStringLiteral("getOpenTurn:workingTurn"));
    const QueryRows rows = co_await std::move(reading);
    co_return firstOf<WorkingTurn>(rows);
}

// Uses stream and not rowStream because the result is one optional for the whole set of rows: an
// empty set must arrive as nullopt to show that no turn is open. The reader is the one getOpenTurn
// uses, so both give the same answer for the same rows.
WatchStream<std::optional<WorkingTurn>> RemoteWorkingTurnRepository::watchOpenTurn() {
    return m_remote.stream<std::optional<WorkingTurn>>(QStringLiteral("watchOpenTurn:workingTurn"),
                                                       std::nullopt, &firstOf<WorkingTurn>);
}

// Each row pairs a turn with its user. The open state is an optional filter, so a caller can ask
// for open turns, closed turns or both.
WatchStream<std::vector<WorkingTurnWithUser>>
RemoteWorkingTurnRepository::watchWorkingTurns(WorkingTurnFilters filters) {
    return m_remote.rowStream<WorkingTurnWithUser>(QStringLiteral("watchWorkingTurns:workingTurn"),
                                                   Params()
                                                       .put("searchQuery", filters.searchQuery)
                                                       .filter("isOpen", filters.isOpen)
                                                       .range(filters.startDate, filters.endDate),
                                                   &readWorkingTurnWithUser);
}

// Sends the cash that was declared, with who closed the turn and any notes. No total or difference
// is worked out on this side.
QCoro::Task<> RemoteWorkingTurnRepository::closeTurn(QString turnId, TurnClosing closing) {
    const Json data = Params()
                          .put("declaredCash", Json(closing.declaredCash))
                          .filter("notes", closing.notes)
                          .put("closedByUserId", closing.closedByUserId)
                          .json();
    QCoro::Task<> sending = m_remote.sendStrict(
        Command::custom(QStringLiteral("closeTurn"), m_entityType, std::move(turnId), data));
    co_await std::move(sending);
}

// The turn isn't read first: the amount goes out in one command, so this side does no arithmetic
// on the stored sales.
QCoro::Task<> RemoteWorkingTurnRepository::updateWorkingTurnSales(QString turnId, double amount) {
    QCoro::Task<> sending =
        m_remote.sendStrict(Command::custom(QStringLiteral("updateWorkingTurnSales"), m_entityType,
                                            std::move(turnId), Params().put("amount", Json(amount)).json()));
    co_await std::move(sending);
}

} // namespace brixo
