/*
 * Decides whether a command's sender may run it: returning means yes, and a refusal is thrown. The
 * entry point reloads the sender and their modules, applies two checks common to all commands,
 * then has the command's entity and action mapped to a rule and that rule tested. Some rules also
 * read stored carts, pre-sales, turns, comandas, users or currencies, so the check belongs before
 * the command's own writes. Nothing is written here.
 */
#include "network/server/command_rights.h"

#include "core/exceptions/app_exception.h"
#include "core/exceptions/dao_errors.h"
#include "data/app_database/app_database.h"
#include "data/daos/user_change_rules.h"
#include "network/commands/comanda_rights.h"
#include "network/commands/command.h"
#include "network/commands/working_turn_rules.h"

#include <algorithm>

namespace brixo {

namespace {

// What a command needs of its sender, before the stored rows that some rules read.
enum class Rule {
    // Still needs a signed-in user who is stored; that is checked before any rule.
    anyone,
    // Refuses administrators too.
    nobody,
    admin,
    pos,
    ownCart,
    checkout,
    posOrInventory,
    posOrComandas,
    inventory,
    inventoryOrReports,
    management,
    settings,
    openTurn,
    closeTurn,
    comandaCancel,
    // Needs the comandas module and also a role that has the right the action calls for.
    comandaRight,
    userChange,
    // Open to each stored user until a base currency exists, then a matter for management.
    currencyCreate,
};

// The sender as stored now: the role and the permission rows may have changed since the sign-in.
struct Sender {
    User user;
    std::vector<BrixoModules> modules;

    [[nodiscard]] bool isAdmin() const { return user.role == UserRole::admin; }
    // An administrator holds each module whatever the permission rows say; for other roles the
    // rows decide alone.
    [[nodiscard]] bool holds(BrixoModules module) const {
        return isAdmin() || std::find(modules.begin(), modules.end(), module) != modules.end();
    }
    [[nodiscard]] ActingUser acting() const { return {user.id, user.name, user.role}; }
};

// The same text serves each refused right, so the sender does not learn which rule failed. Being
// noreturn, it also lets callers use a value straight after testing it.
[[noreturn]] void refuse() {
    throw CommandRefused(QStringLiteral("Unauthorized"));
}

void require(bool allowed) {
    if (!allowed)
        refuse();
}

// The refusal of a turn rule; its unauthorized kind reads as every other refused right.
void raise(const std::exception_ptr& refusal) {
    if (!refusal)
        return;
    // An exception pointer can be inspected only by throwing it again. An unauthorized error turns
    // into the common refusal, while another kind passes on unchanged with its own message. A null
    // pointer means the turn rule had no objection.
    try {
        std::rethrow_exception(refusal);
    } catch (const AppException& error) {
        if (error.kind() == AppException::Kind::Unauthorized)
            refuse();
        throw;
    }
}

bool isOneOf(const QString& name, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(),
                       [&](const char* candidate) { return name == QLatin1String(candidate); });
}

// A built-in command gives an empty action even if it carries a custom one, so it cannot pick up
// the rule of a custom action.
QString actionOf(const Command& command) {
    return command.type() == CommandType::custom ? command.customAction().value_or(QString()) : QString();
}

// Stock reservations are tested first and belong to the point of sale alone. Creating a product is
// open to inventory as well, and what remains, such as an update or delete, is for inventory only.
Rule productRule(const Command& command, const QString& action) {
    if (isOneOf(action, {"reserveStock", "restoreStock"}))
        return Rule::pos;
    // The point of sale creates products too ("Crear producto").
    if (command.type() == CommandType::create || action == QLatin1String("addIngredientToProduct"))
        return Rule::posOrInventory;
    return Rule::inventory;
}

Rule comandaRule(const QString& action) {
    if (isOneOf(action, {"createComanda", "upsertComandaItem", "updateComandaItemNotes",
                         "updateComandaSendStrategy"}))
        return Rule::pos;
    if (action == QLatin1String("releaseBlockedComandas"))
        return Rule::posOrComandas;
    if (action == QLatin1String("cancelComanda"))
        return Rule::comandaCancel;
    // Whatever is not named above, built-in commands included, lands on the board's rule, which
    // asks for manageStatus unless the action says otherwise.
    return Rule::comandaRight;
}

// Takes the entities that ruleFor has not settled. An entity or action unknown to it ends at
// admin, so a new kind of command is closed to other roles until it is given a rule.
Rule documentRule(const Command& command, const QString& entity, const QString& action) {
    const bool created = command.type() == CommandType::create;
    if (entity == QLatin1String("sale")) {
        if (action == QLatin1String("checkout"))
            return Rule::checkout;
        return action == QLatin1String("getTotalSalesByDateRange") ? Rule::anyone : Rule::admin;
    }
    if (entity == QLatin1String("workingTurn")) {
        if (created || action == QLatin1String("openTurn"))
            return Rule::openTurn;
        return action == QLatin1String("closeTurn") ? Rule::closeTurn : Rule::admin;
    }
    if (entity == QLatin1String("auditLog"))
        return created || action == QLatin1String("createLog") ? Rule::anyone : Rule::admin;
    if (entity == QLatin1String("expense"))
        return action == QLatin1String("getTotalExpensesByDateRange") ? Rule::anyone : Rule::management;
    if (entity == QLatin1String("currency"))
        return created || action == QLatin1String("createIfNotExists") ? Rule::currencyCreate
                                                                       : Rule::management;
    return Rule::admin;
}

Rule ruleFor(const Command& command) {
    const QString& entity = command.entityType();
    const QString action = actionOf(command);
    // Tested before the entity, so a login sent as a command is refused under whatever entity it
    // names.
    if (action == QLatin1String("login"))
        return Rule::nobody;
    if (isOneOf(entity, {"cart", "cartInstance", "preSale"}))
        return Rule::ownCart;
    if (entity == QLatin1String("product"))
        return productRule(command, action);
    if (entity == QLatin1String("comanda"))
        return comandaRule(action);
    if (isOneOf(entity,
                {"ingredient", "productIngredient", "stockMovement", "merma", "purchase", "purchaseItem"}))
        return Rule::inventory;
    if (isOneOf(entity, {"return", "saleReturn"}))
        return Rule::inventoryOrReports;
    if (isOneOf(entity, {"customer", "supplier", "area", "userArea", "expenseCategory", "fixedExpense",
                         "productCategory", "paymentMethod", "exchangeRate", "tax"}))
        return Rule::management;
    if (entity == QLatin1String("user"))
        return Rule::userChange;
    if (entity == QLatin1String("appSetting"))
        return Rule::settings;
    return documentRule(command, entity, action);
}

std::optional<QString> dataText(const Command& command, const char* key) {
    const std::optional<Json>& data = command.data();
    // The order matters: the key has to be known present before it is read, because the constant
    // subscript must not be used with a missing key. A value of another type, such as a number,
    // counts as absent.
    if (!data || !data->is_object() || !data->contains(key) || !(*data)[key].is_string())
        return std::nullopt;
    return QString::fromStdString((*data)[key].get<std::string>());
}

bool forced(const Command& command) {
    const std::optional<Json>& data = command.data();
    // Only the boolean true counts, not 1 or the text "true".
    return data && data->is_object() && data->contains("force") && (*data)["force"] == Json(true);
}

QString targetId(const Command& command) {
    // The entity id wins over the data's "id"; with neither, the result is an empty text.
    return command.entityId().value_or(dataText(command, "id").value_or(QString()));
}

class RightCheck {
public:
    // The connection, database and command are held by reference and must outlive the object,
    // which is used within a single expression.
    RightCheck(Connection& connection, AppDatabase& database, Sender sender, const Command& command)
        : m_connection(connection)
        , m_database(database)
        , m_sender(std::move(sender))
        , m_command(command) {}

    // Each case either returns, which grants the command, or throws.
    void check(Rule rule) const {
        switch (rule) {
        case Rule::anyone:
            return;
        case Rule::nobody:
            refuse();
        case Rule::admin:
            return require(m_sender.isAdmin());
        case Rule::pos:
            return require(m_sender.holds(BrixoModules::pos));
        case Rule::ownCart:
            require(m_sender.holds(BrixoModules::pos));
            return checkCartCommand();
        case Rule::checkout:
            // Three tests must pass in turn: the module, the cart being paid and the pre-sale
            // being settled. An id missing from the data skips its own test.
            require(m_sender.holds(BrixoModules::pos));
            requireOwnCart(dataText(m_command, "cartInstanceId"));
            return checkPreSale(dataText(m_command, "preSaleId"));
        case Rule::posOrInventory:
            return require(m_sender.holds(BrixoModules::pos) || m_sender.holds(BrixoModules::inventory));
        case Rule::posOrComandas:
            return require(m_sender.holds(BrixoModules::pos) || m_sender.holds(BrixoModules::comandas));
        case Rule::inventory:
            return require(m_sender.holds(BrixoModules::inventory));
        case Rule::inventoryOrReports:
            return require(m_sender.holds(BrixoModules::inventory) || m_sender.holds(BrixoModules::reports));
        case Rule::management:
            return require(m_sender.holds(BrixoModules::management));
        case Rule::settings:
            return require(m_sender.holds(BrixoModules::settings));
        case Rule::openTurn:
            return raise(openTurnRefusal(m_sender.acting(), openTurn()));
        case Rule::closeTurn:
            return checkCloseTurn();
        case Rule::comandaCancel:
            return checkComandaCancel();
        case Rule::comandaRight:
            return require(m_sender.holds(BrixoModules::comandas) &&
                           hasComandaRight(m_sender.user.role, comandaRight()));
        case Rule::userChange:
            return checkUserChange();
        case Rule::currencyCreate:
            return require(!hasBaseCurrency() || m_sender.holds(BrixoModules::management));
        }
        // Reached only by a value outside the enumeration, which is refused instead of let
        // through.
        refuse();
    }

private:
    [[nodiscard]] std::optional<WorkingTurn> openTurn() const {
        return m_database.workingTurnsDao().getOpenWorkingTurn(m_connection);
    }

    void checkCloseTurn() const {
        const QString turnId = targetId(m_command);
        // The right to close comes first, so pending comandas are counted only for a sender who
        // may close this turn.
        raise(closeTurnRefusal(m_sender.acting(), openTurn(), turnId));
        raise(pendingComandasRefusal(
            m_database.comandasDao().getPendingComandasCountByWorkingTurn(m_connection, turnId)));
    }

    // The point of sale cancels what the kitchen has not started; anything further is the comanda board's.
    void checkComandaCancel() const {
        const std::optional<Comanda> comanda =
            m_database.comandasDao().getComandaById(m_connection, targetId(m_command));
        // A comanda that is not stored counts as unstarted, so the point of sale passes and the
        // command goes on to its writer. Failing this test is not final: a sender without the pos
        // module can still pass the board's test below, which also decides for a comanda already
        // under way.
        const bool unstarted = !comanda || comanda->status == ComandaStatus::pendiente ||
                               comanda->status == ComandaStatus::bloqueado;
        if (unstarted && m_sender.holds(BrixoModules::pos))
            return;
        require(m_sender.holds(BrixoModules::comandas) &&
                hasComandaRight(m_sender.user.role, ComandaRight::manageStatus));
    }

    // A user's carts are the user's own to change, an administrator's anybody's.
    void requireOwnUser(const std::optional<QString>& userId) const {
        // No user id means no owner to compare with, and passes.
        require(m_sender.isAdmin() || !userId || *userId == m_sender.user.id);
    }

    // A cart that is not stored is the writer's to report.
    void requireOwnCart(const std::optional<QString>& cartId) const {
        if (!cartId || m_sender.isAdmin())
            return;
        if (const std::optional<CartInstance> cart =
                m_database.cartDao().getCartInstanceById(m_connection, *cartId))
            requireOwnUser(cart->userId);
    }

    // A paid pre-sale belongs to its sale and stays as it was sold, whoever asks; any other goes with its
    // cart.
    void checkPreSale(const std::optional<QString>& preSaleId) const {
        if (!preSaleId)
            return;
        const std::optional<PreSale> preSale =
            m_database.preSalesDao().getPreSaleById(m_connection, *preSaleId);
        if (!preSale)
            return;
        // Tested before ownership, so this message also reaches a sender who does not own the
        // cart.
        if (preSale->status == PreSaleStatus::paid)
            throw PlainError(QStringLiteral("No se puede cambiar una pre-venta pagada: ") + *preSaleId);
        requireOwnCart(preSale->cartInstanceId);
    }

    void checkCartCommand() const {
        const QString& entity = m_command.entityType();
        const QString action = actionOf(m_command);
        // Kept optional, unlike targetId, so that a command naming no row skips the lookup.
        const std::optional<QString> target =
            m_command.entityId() ? m_command.entityId() : dataText(m_command, "id");
        if (entity == QLatin1String("preSale")) {
            // Both the stored pre-sale's cart and the cart named in the data must be the sender's.
            // For a new pre-sale only the second can be tested; for an existing one it stops a
            // move into another user's cart.
            checkPreSale(target);
            return requireOwnCart(dataText(m_command, "cartInstanceId"));
        }
        // The cart does not exist yet, so the owner it is to get is tested in place of a stored
        // one.
        if (action == QLatin1String("createCartInstance"))
            return requireOwnUser(dataText(m_command, "userId"));
        requireOwnCart(target);
        // The data may name a new owner: a cashier u1 who updates their own cart with userId u2
        // passes the first test and is refused here.
        if (entity == QLatin1String("cartInstance"))
            requireOwnUser(dataText(m_command, "userId"));
    }

    [[nodiscard]] ComandaRight comandaRight() const {
        const QString action = actionOf(m_command);
        if (isOneOf(action, {"reorderComandasInArea", "updateComandaPriority"}))
            return ComandaRight::reorder;
        if (action == QLatin1String("updateComandaStatus")) {
            // Moving a comanda to a status needs the right belonging to that status. An unknown or
            // absent name falls back to manageStatus.
            const std::optional<ComandaStatus> status =
                enumFromName<ComandaStatus>(dataText(m_command, "status").value_or(QString()));
            return status ? rightForStatus(*status) : ComandaRight::manageStatus;
        }
        return ComandaRight::manageStatus;
    }

    void checkUserChange() const {
        const QString action = actionOf(m_command);
        const QString userId = targetId(m_command);
        // On their own account users need no module for these three actions. On another's account
        // the management module and the role rules below both apply.
        if (isOneOf(action, {"verifyPassword", "changePassword", "updateAvatarPath"}) &&
            userId == m_sender.user.id)
            return;
        require(m_sender.holds(BrixoModules::management));
        const UserChange change = userChangeOf(action, userId);
        const UserActor actor{m_sender.user.id, m_sender.user.role};
        const std::optional<UserRefusal> refusal =
            userChangeRefusal(actor, change, readUserRuleFacts(m_connection, m_database.usersDao(), change));
        // A user that is not there is the writer's to report.
        if (!refusal || *refusal == UserRefusal::userNotFound)
            return;
        // A refusal that has its own message is shown with it; the others end as the common
        // refusal.
        if (const std::optional<QString> message = userRefusalMessage(*refusal))
            throw PlainError(*message);
        refuse();
    }

    [[nodiscard]] UserChange userChangeOf(const QString& action, const QString& userId) const {
        const std::optional<QString> roleName = dataText(m_command, "role");
        const std::optional<UserRole> role = roleName ? enumFromName<UserRole>(*roleName) : std::nullopt;
        switch (m_command.type()) {
        case CommandType::create:
            // A create without a recognised role is judged as one for a cashier, so the rules
            // always have a role to weigh.
            return {UserChangeKind::create, {}, role.value_or(UserRole::cashier)};
        case CommandType::delete_:
            return {UserChangeKind::remove, userId, std::nullopt};
        case CommandType::update:
            return {UserChangeKind::update, userId, role};
        case CommandType::custom:
            break;
        }
        if (action == QLatin1String("changePassword"))
            return {UserChangeKind::setPassword, userId, std::nullopt};
        // The remaining custom actions on another user, such as a new avatar path, are judged as
        // an update that leaves the role alone.
        return {UserChangeKind::update, userId, std::nullopt};
    }

    [[nodiscard]] bool hasBaseCurrency() const {
        const std::vector<Currency> currencies = m_database.currenciesDao().getAllCurrencies(m_connection);
        // An empty table gives false, which is what lets the first currency be created without the
        // management module.
        return std::any_of(currencies.begin(), currencies.end(),
                           [](const Currency& currency) { return currency.isBase; });
    }

    Connection& m_connection;
    AppDatabase& m_database;
    Sender m_sender;
    const Command& m_command;
};

} // namespace

CommandRefused::CommandRefused(const QString& message)
    : std::runtime_error(message.toStdString()) {}

void requireCommandRight(Connection& connection, AppDatabase& database, const std::optional<ActingUser>& user,
                         const Command& command) {
    if (!user)
        refuse();
    // The sign-in only supplies the id. A user deleted since then is refused, and a changed role
    // or module counts from the next command on.
    std::optional<User> stored = database.usersDao().getUserById(connection, user->id);
    if (!stored)
        refuse();
    std::vector<BrixoModules> modules;
    for (const Permission& permission : database.usersDao().getModulesForUser(connection, user->id))
        modules.push_back(permission.module);
    Sender sender{std::move(*stored), std::move(modules)};
    // Forcing is for administrators whatever the entity, and comes on top of the command's own
    // rule.
    if (forced(command))
        require(sender.isAdmin());
    // The writers take a row's id from the data: a command naming one row and writing another would pass
    // the rules of the first.
    const std::optional<QString> dataId = dataText(command, "id");
    // An update with entity id "a" and data id "b" is refused; when either is absent there is
    // nothing to compare. Custom commands are exempt.
    if (command.type() != CommandType::custom && command.entityId() && dataId &&
        *dataId != *command.entityId())
        refuse();
    RightCheck(connection, database, std::move(sender), command).check(ruleFor(command));
}

} // namespace brixo
