/*
 * Turns a finished command into audit rows. A table built once maps an "entity/action" key to a
 * rule, and the rule builds a Capture from the command and the result of its work. The call
 * operator finds the rule, runs its capture through the interceptor on the caller's connection and
 * returns a create operation for each audit row it can read back. Captures that need a stored row
 * read it when they run, not when they are built, so the work has to be done by then.
 */
#include "network/server/command_audit.h"

#include "data/app_database/app_database.h"
#include "data/daos/dao_support.h"
#include "network/commands/entity_json.h"
#include "network/commands/operation_data.h"
#include "network/interceptor/capture_texts.h"

#include <map>

namespace brixo {

namespace {

// The command as its audit reads it, after its work. Its data passed the work's own checks, so a value
// read here that is missing reads as empty.
class AuditedCommand {
public:
    // The command and the work are held by reference, so this object is only for use within one
    // audit call; captures copy the texts they need out of it. Absent data, or data that is not an
    // object, becomes an empty object, which lets the readers below skip that check.
    AuditedCommand(const Command& command, const MutationService::CommandWork& work)
        : m_command(command)
        , m_work(work)
        , m_data(command.data() && command.data()->is_object() ? *command.data() : Json::object()) {}

    [[nodiscard]] QString text(std::string_view key) const {
        return OperationData(m_data).optionalText(key).value_or(QString());
    }
    // A missing number reads as 0.
    [[nodiscard]] qint64 whole(std::string_view key) const { return OperationData(m_data).integer(key, 0); }
    [[nodiscard]] std::vector<QString> texts(std::string_view key) const {
        return OperationData(m_data).textList(key);
    }
    // The row the command names: its entity id, else its data's "id".
    [[nodiscard]] QString target() const { return m_command.entityId().value_or(text("id")); }
    // The row the command made: the custom action's entity id, else the one it names.
    [[nodiscard]] QString made() const {
        // The custom result goes first because the work may have chosen the id itself. If the work
        // reports "s1" and the command names "x", the audit follows "s1"; without a reported id it
        // follows "x".
        const std::optional<CustomCommandResult>& custom = m_work.custom;
        return custom && custom->entityId ? *custom->entityId : target();
    }
    // A text, or the texts of a list, of the custom action's result data.
    [[nodiscard]] QString resultText(std::string_view key) const {
        return OperationData(resultData()).optionalText(key).value_or(QString());
    }
    [[nodiscard]] std::vector<QString> resultTexts(std::string_view key) const {
        return OperationData(resultData()).textList(key);
    }

private:
    [[nodiscard]] const Json& resultData() const {
        // The function returns a reference, so the empty fallback has to outlive the call; a local
        // object would leave the caller with a dangling one.
        static const Json none = Json::object();
        const std::optional<CustomCommandResult>& custom = m_work.custom;
        return custom && custom->data && custom->data->is_object() ? *custom->data : none;
    }

    const Command& m_command;
    const MutationService::CommandWork& m_work;
    Json m_data;
};

using AuditRule = std::function<Capture(const SyncInterceptor&, const AuditedCommand&)>;
using AuditRules = std::map<QString, AuditRule>;

// Builds the key that the rule table is searched with. A custom command uses its action, as in
// "sale/checkout", and a built-in one the name of its type, as in "currency/create". A custom
// command without an action gives "sale/", a key that no rule has. The keys written in the tables
// below must match this form exactly, since a mismatch finds no rule and so audits nothing.
QString ruleKey(const Command& command) {
    const QString action = command.type() == CommandType::custom ? command.customAction().value_or(QString())
                                                                 : QString(toName(command.type()));
    return command.entityType() + QLatin1Char('/') + action;
}

Capture inOrder(std::vector<Capture> steps) {
    // The steps move into the returned capture because it runs after this function's argument is
    // gone. They share one recorder and run in list order; an empty list gives a capture that does
    // nothing.
    return [steps = std::move(steps)](CaptureRecorder& recorder) {
        for (const Capture& step : steps)
            step(recorder);
    };
}

// The capture made from the row as stored after the work; nothing when the row is gone.
template <class Table, class Make> Capture fromStored(QString id, Make make) {
    // The id is held by value and the row is looked up only when the capture runs, through the
    // recorder's connection. What make returns is itself a capture, run at once on the same
    // recorder while the row is still alive.
    return [id = std::move(id), make = std::move(make)](CaptureRecorder& recorder) {
        if (const auto row = dao::recordById<Table>(recorder.connection(), id))
            make (*row)(recorder);
    };
}

// A row's create and update, each audited as the row is stored.
template <class Table, class Row>
void addUpserts(AuditRules& rules, const char* entity,
                Capture (SyncInterceptor::*upsert)(const Row&, bool) const) {
    // For entities whose interceptor method takes the create or update choice as a flag. One call
    // fills two keys, such as "currency/create" and "currency/update", and each rule keeps its own
    // copy of the flag. Row is deduced from the method pointer, so callers name just the table,
    // which must be the one that stores that row type.
    for (const bool isUpdate : {false, true})
        rules[QString::fromLatin1(entity) +
              (isUpdate ? QStringLiteral("/update") : QStringLiteral("/create"))] =
            [upsert, isUpdate](const SyncInterceptor& captures, const AuditedCommand& command) {
                // The interceptor is captured by reference, here and in the other rules that build
                // lambdas on it, so a capture must run while that interceptor exists. The call
                // operator runs it at once with its own member.
                return fromStored<Table>(command.target(), [&captures, upsert, isUpdate](const Row& row) {
                    return (captures.*upsert)(row, isUpdate);
                });
            };
}

// For entities with separate create and update methods; passing two method pointers instead of one
// selects this overload. The two must share a signature, because the list of pairs below needs a
// single element type.
template <class Table, class Row>
void addUpserts(AuditRules& rules, const char* entity, Capture (SyncInterceptor::*create)(const Row&) const,
                Capture (SyncInterceptor::*update)(const Row&) const) {
    for (const auto& [action, upsert] : {std::pair{"/create", create}, std::pair{"/update", update}})
        rules[QString::fromLatin1(entity) + QString::fromLatin1(action)] =
            [upsert](const SyncInterceptor& captures, const AuditedCommand& command) {
                return fromStored<Table>(command.target(), [&captures, upsert](const Row& row) {
                    return (captures.*upsert)(row);
                });
            };
}

void addDelete(AuditRules& rules, const char* entity,
               Capture (SyncInterceptor::*remove)(const QString&) const) {
    // Only the id is passed on, with no lookup through fromStored: the work is done by now, and
    // fromStored writes nothing for a row that is gone.
    rules[QString::fromLatin1(entity) + QStringLiteral("/delete")] = [remove](const SyncInterceptor& captures,
                                                                              const AuditedCommand& command) {
        return (captures.*remove)(command.target());
    };
}

// Rules for the entities that are mostly written by plain create, update and delete commands. The
// text given for an entity has to equal the command's entity type, and the table has to be the one
// holding the rows of the method beside it. Ingredients and products take the two-method form.
void addCatalogueRules(AuditRules& rules) {
    addUpserts<CurrenciesTable>(rules, "currency", &SyncInterceptor::syncCurrency);
    addUpserts<CustomersTable>(rules, "customer", &SyncInterceptor::syncCustomer);
    addUpserts<ExpensesTable>(rules, "expense", &SyncInterceptor::syncExpense);
    addUpserts<ExpenseCategoriesTable>(rules, "expenseCategory", &SyncInterceptor::syncExpenseCategory);
    addUpserts<FixedExpensesTable>(rules, "fixedExpense", &SyncInterceptor::syncFixedExpense);
    addUpserts<ProductCategoriesTable>(rules, "productCategory", &SyncInterceptor::syncProductCategory);
    addUpserts<SuppliersTable>(rules, "supplier", &SyncInterceptor::syncSupplier);
    addUpserts<TaxesTable>(rules, "tax", &SyncInterceptor::syncTax);
    addUpserts<UsersTable>(rules, "user", &SyncInterceptor::syncUser);
    addUpserts<IngredientsTable>(rules, "ingredient", &SyncInterceptor::syncIngredientCreate,
                                 &SyncInterceptor::syncIngredientUpdate);
    addUpserts<ProductsTable>(rules, "product", &SyncInterceptor::syncProductCreate,
                              &SyncInterceptor::syncProductUpdate);
    addDelete(rules, "currency", &SyncInterceptor::syncCurrencyDelete);
    addDelete(rules, "customer", &SyncInterceptor::syncCustomerDelete);
    addDelete(rules, "expense", &SyncInterceptor::syncExpenseDelete);
    addDelete(rules, "fixedExpense", &SyncInterceptor::syncFixedExpenseDelete);
    addDelete(rules, "productCategory", &SyncInterceptor::syncProductCategoryDelete);
    addDelete(rules, "supplier", &SyncInterceptor::syncSupplierDelete);
    addDelete(rules, "tax", &SyncInterceptor::syncTaxDelete);
    addDelete(rules, "user", &SyncInterceptor::syncUserDelete);
    // The category's name is gone with it once the work is done.
    rules[QStringLiteral("expenseCategory/delete")] = [](const SyncInterceptor&,
                                                         const AuditedCommand& command) {
        return [id = command.target()](CaptureRecorder& recorder) {
            recorder.logAudit(AuditAction::delete_, id, QStringLiteral("expenseCategory"));
        };
    };
    rules[QStringLiteral("user/updateAvatarPath")] = [](const SyncInterceptor&,
                                                        const AuditedCommand& command) {
        // The audit row is filed under "user_avatar" instead of "user", with a fixed text as its
        // details, so no stored row has to be read.
        return [id = command.target()](CaptureRecorder& recorder) {
            recorder.logAudit(AuditAction::update, id, QStringLiteral("user_avatar"),
                              QStringLiteral("Avatar actualizado"));
        };
    };
    rules[QStringLiteral("appSetting/setSetting")] = [](const SyncInterceptor& captures,
                                                        const AuditedCommand& command) {
        // The key and value come from the command's data, not from a stored row.
        return captures.syncAppSetting(command.text("key"), command.text("value"));
    };
}

// Rules for sales, returns, purchases, mermas and working turns. Rules for new documents use
// made(), since the work may report the id; rules that change a document named by the command
// mostly use target().
void addDocumentRules(AuditRules& rules) {
    rules[QStringLiteral("sale/checkout")] = [](const SyncInterceptor& captures,
                                                const AuditedCommand& command) {
        // One checkout can touch three documents, recorded in this order: the sale, the pre-sale
        // it paid and the pre-sale opened by the work. The paid one is named in the command's
        // data, but the new one is known only from the work's result. An id that is absent reaches
        // its capture as an empty text.
        return inOrder({captures.syncSale(command.made()),
                        captures.syncPreSalePaid(command.text("preSaleId")),
                        captures.syncPreSaleCreate(command.resultText("newPreSaleId"))});
    };
    rules[QStringLiteral("sale/createSale")] = [](const SyncInterceptor& captures,
                                                  const AuditedCommand& command) {
        return captures.syncSale(command.made());
    };
    addDelete(rules, "sale", &SyncInterceptor::syncSaleDelete);
    rules[QStringLiteral("return/createReturn")] = [](const SyncInterceptor& captures,
                                                      const AuditedCommand& command) {
        return captures.syncSaleReturn(command.made());
    };
    addDelete(rules, "saleReturn", &SyncInterceptor::syncSaleReturnDelete);
    rules[QStringLiteral("purchase/createPurchase")] = [](const SyncInterceptor& captures,
                                                          const AuditedCommand& command) {
        return captures.syncPurchase(command.made());
    };
    rules[QStringLiteral("purchase/updatePurchase")] = [](const SyncInterceptor& captures,
                                                          const AuditedCommand& command) {
        return captures.syncPurchaseUpdate(command.made(), {});
    };
    addDelete(rules, "purchase", &SyncInterceptor::syncPurchaseDelete);
    rules[QStringLiteral("merma/createMerma")] = [](const SyncInterceptor& captures,
                                                    const AuditedCommand& command) {
        return fromStored<MermasTable>(command.made(),
                                       [&captures](const Merma& row) { return captures.syncMerma(row); });
    };
    rules[QStringLiteral("merma/update")] = [](const SyncInterceptor& captures,
                                               const AuditedCommand& command) {
        return fromStored<MermasTable>(
            command.target(), [&captures](const Merma& row) { return captures.syncMermaUpdate(row, row); });
    };
    addDelete(rules, "merma", &SyncInterceptor::syncMermaDelete);
    // One rule serves the custom action and the plain create alike, because made() falls back to
    // the id the command names when the work reports none.
    for (const char* open : {"workingTurn/openTurn", "workingTurn/create"})
        rules[QString::fromLatin1(open)] = [](const SyncInterceptor& captures,
                                              const AuditedCommand& command) {
            return captures.syncWorkingTurnOpen(command.made());
        };
    rules[QStringLiteral("workingTurn/closeTurn")] = [](const SyncInterceptor& captures,
                                                        const AuditedCommand& command) {
        return captures.syncWorkingTurnClose(command.target());
    };
}

// A cart line as stored after the command; a removed one reads as quantity 0.
Capture storedCartLine(const SyncInterceptor& captures, QString tabId, QString productId) {
    // The line is found by cart and product together and read when the capture runs. The result
    // therefore shows what the work left: a line raised from 2 to 3 is recorded with 3, and a
    // removed one is still recorded, with 0. This is why adding, removing and editing can share
    // it.
    return
        [&captures, tabId = std::move(tabId), productId = std::move(productId)](CaptureRecorder& recorder) {
            const std::optional<CartItem> line =
                recorder.database().cartDao().getCartItem(recorder.connection(), tabId, productId);
            captures.syncCartItemUpsert(
                {.tabId = tabId, .productId = productId, .quantity = line ? line->quantity : 0})(recorder);
        };
}

// Rules for carts, their lines and new pre-sales. Carts are reached both by custom "cart" actions
// and by plain "cartInstance" commands, so some captures are registered under a key of each kind.
void addCartRules(AuditRules& rules) {
    rules[QStringLiteral("cart/createCartInstance")] = [](const SyncInterceptor& captures,
                                                          const AuditedCommand& command) {
        return captures.syncCartInstanceCreate(command.made(), command.text("name"), command.text("userId"));
    };
    rules[QStringLiteral("cartInstance/create")] = [](const SyncInterceptor& captures,
                                                      const AuditedCommand& command) {
        return captures.syncCartInstanceCreate(command.target(), command.text("name"),
                                               command.text("userId"));
    };
    for (const char* change : {"cart/updateInstanceDiscount", "cartInstance/update"})
        rules[QString::fromLatin1(change)] = [](const SyncInterceptor& captures,
                                                const AuditedCommand& command) {
            return captures.syncCartInstanceUpdate(command.target());
        };
    addDelete(rules, "cartInstance", &SyncInterceptor::syncCartInstanceDelete);
    // For these actions the command's target is the cart, and the product comes from the data;
    // both are needed to find the line.
    for (const char* line :
         {"cart/addItem", "cart/removeItem", "cart/updateItemQuantity", "cart/updateItemDiscount",
          "cart/updateItemNotes", "cart/updateItemSendStrategy"})
        rules[QString::fromLatin1(line)] = [](const SyncInterceptor& captures,
                                              const AuditedCommand& command) {
            return storedCartLine(captures, command.target(), command.text("productId"));
        };
    rules[QStringLiteral("preSale/createPreSale")] = [](const SyncInterceptor& captures,
                                                        const AuditedCommand& command) {
        return captures.syncPreSaleCreate(command.made());
    };
}

ComandaStatus statusOf(const AuditedCommand& command) {
    return comandaStatusFromName(command.text("status")).value_or(ComandaStatus::pendiente);
}

// A comanda's status as stored after the command.
Capture storedStatus(const SyncInterceptor& captures, QString comandaId) {
    // Taking the status from the row suits commands that do not state one for each comanda, such
    // as a release of several at once.
    return fromStored<ComandasTable>(std::move(comandaId), [&captures](const Comanda& row) {
        return captures.syncComandaStatusUpdate(row.id, row.status);
    });
}

void addComandaRules(AuditRules& rules) {
    rules[QStringLiteral("comanda/createComanda")] = [](const SyncInterceptor& captures,
                                                        const AuditedCommand& command) {
        return captures.syncComandaCreate(command.made());
    };
    for (const char* change : {"comanda/updateComandaStatus", "comanda/updateComandaSendStrategy"})
        rules[QString::fromLatin1(change)] = [](const SyncInterceptor& captures,
                                                const AuditedCommand& command) {
            return captures.syncComandaStatusUpdate(command.target(), statusOf(command));
        };
    rules[QStringLiteral("comanda/updateComandaPriority")] = [](const SyncInterceptor& captures,
                                                                const AuditedCommand& command) {
        // The number is read as 64 bits and narrowed to the int the capture takes.
        return captures.syncComandaPriorityUpdate(command.target(), int(command.whole("priority")));
    };
    rules[QStringLiteral("comanda/cancelComanda")] = [](const SyncInterceptor& captures,
                                                        const AuditedCommand& command) {
        return captures.syncComandaCancel(command.target(), command.text("reason"));
    };
    rules[QStringLiteral("comanda/releaseBlockedComandas")] = [](const SyncInterceptor& captures,
                                                                 const AuditedCommand& command) {
        std::vector<Capture> steps;
        // Only the work knows which comandas it released, so the ids come from its result and not
        // from the command. Two released ids give two status captures; none gives an empty
        // sequence and no audit rows.
        for (const QString& id : command.resultTexts("released"))
            steps.push_back(storedStatus(captures, id));
        return inOrder(std::move(steps));
    };
    rules[QStringLiteral("comanda/reorderComandasInArea")] = [](const SyncInterceptor& captures,
                                                                const AuditedCommand& command) {
        std::vector<Capture> steps;
        const std::vector<QString> ordered = command.texts("orderedComandaIds");
        // Each listed comanda is recorded with the priority now stored, not with its place in the
        // list. A listed id without a row is skipped here but still counted in the summary: with
        // three ids and one row gone, two priorities are captured and the summary is given 3.
        for (const QString& id : ordered)
            steps.push_back(fromStored<ComandasTable>(id, [&captures](const Comanda& row) {
                return captures.syncComandaPriorityUpdate(row.id, int(row.priority));
            }));
        // The summary covers the whole area, so it carries no entity id. Its text is made now and
        // moved into the capture, which then needs nothing from the command.
        steps.push_back([details = comandaReorderDetails(command.text("areaId"), ordered.size())](
                            CaptureRecorder& recorder) {
            recorder.logAudit(AuditAction::comandaUpdate, std::nullopt, QStringLiteral("comanda_priority"),
                              details);
        });
        return inOrder(std::move(steps));
    };
}

const AuditRules& auditRules() {
    // The table is filled on first use, which the language guarantees happens once even with
    // several threads, and is constant afterwards. Its rules are shared by all calls and so must
    // hold nothing of a single command; they receive the interceptor and command as arguments.
    // Registering a key twice would replace the earlier rule without notice.
    static const AuditRules all = [] {
        AuditRules table;
        addCatalogueRules(table);
        addDocumentRules(table);
        addCartRules(table);
        addComandaRules(table);
        return table;
    }();
    return all;
}

} // namespace

// The other members are built by their default initializers, in declaration order, and some take
// the database reference. It must therefore stay declared first in the class.
CommandAudit::CommandAudit(AppDatabase& database)
    : m_database(database) {}

std::vector<Operation> CommandAudit::operator()(Connection& connection, const Command& command,
                                                const MutationService::CommandWork& work,
                                                const std::optional<ActingUser>& user) const {
    const auto rule = auditRules().find(ruleKey(command));
    // Without a user there is nobody to stamp the rows with, so the command goes unaudited even if
    // it has a rule.
    if (rule == auditRules().end() || !user)
        return {};
    // Local mode: the step writes its audit rows and journals nothing; the mutation service journals
    // their creates with the command's changes.
    const CaptureContext context{SyncOperationMode::local, user};
    // The capture runs on the command's own connection, so it sees the work's uncommitted rows and
    // its audit rows share the fate of that transaction. The user travels in the context, which
    // keeps one connection's user from leaking into another's audit.
    const CapturedChanges written =
        m_captures.record(connection, context, rule->second(m_captures, AuditedCommand(command, work)));
    std::vector<Operation> creates;
    // The rows are read back so that the operations carry them as stored, in the order they were
    // written. An id whose row is not found gives no operation.
    for (const QString& id : written.auditLogIds)
        if (const auto row = dao::recordById<AuditLogsTable>(connection, id))
            creates.push_back(capturedOperation(OperationType::create, QStringLiteral("auditLog"), id,
                                                auditLogToJson(*row)));
    return creates;
}

} // namespace brixo
