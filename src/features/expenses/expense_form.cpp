/*
 * Holds the expense dialog's values as text, checks them and writes them as one Expense. The
 * categories arrive through a signal, possibly after the form was opened, so a new expense takes
 * its first category from whichever comes last. check() has to pass before write(), which relies
 * on the services and the signed-in user being there.
 */
#include "features/expenses/expense_form.h"

#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "core/notifications/friendly_error_message.h"
#include "core/session/session_services.h"
#include "data/converters/uuid.h"
#include "data/providers/expense_category_state.h"
#include "data/providers/repository_providers.h"
#include "data/records/expense.h"
#include "data/repositories/expense_repository.h"
#include "features/expenses/expense_services.h"
#include "network/commands/command_gateway.h"

#include <QRegularExpression>

namespace brixo {

ExpenseForm::ExpenseForm(QObject* parent)
    : EditForm(friendlyWriteFailure, parent) {}

void ExpenseForm::setServices(ExpenseServices* services) {
    if (services == m_services)
        return;
    // Without this the form would go on reacting to the former services' categories.
    if (m_services)
        disconnect(&m_services->categories(), nullptr, this, nullptr);
    m_services = services;
    if (m_services)
        connect(&m_services->categories(), &ExpenseCategoryState::categoriesChanged, this, [this] {
            // Runs before the signal, so that listeners find the category already chosen.
            takeFirstCategory();
            emit categoriesChanged();
        });
    emit servicesChanged();
    // The category row follows the categories from the form's first day on, an edit's too.
    if (m_services)
        (void)m_services->categories().categories();
    takeFirstCategory();
    emit categoriesChanged();
}

// A failed read is not loading either: the error text then stands in categoriesFailure.
bool ExpenseForm::categoriesLoading() const {
    if (!m_services)
        return false;
    const ExpenseCategoryState& categories = m_services->categories();
    return !categories.loaded() && categories.error().isEmpty();
}

QString ExpenseForm::categoriesFailure() const {
    return m_services ? m_services->categories().error() : QString();
}

// Each part of the pattern may be empty, so it matches every text: "12.345" gives "12.34", "1.2.3"
// gives "1.2" and "abc" gives the empty text.
QString ExpenseForm::filteredAmount(const QString& text) {
    static const QRegularExpression leading(QStringLiteral("^[0-9]*\\.?[0-9]{0,2}"));
    return leading.match(text).captured(0);
}

void ExpenseForm::setAmount(const QString& amount) {
    setText(m_amount, filteredAmount(amount));
}

void ExpenseForm::startNew() {
    m_userId.clear();
    m_createdAt = {};
    m_category.clear();
    m_description.clear();
    m_amount.clear();
    m_categoryError.clear();
    m_descriptionError.clear();
    m_amountError.clear();
    open({});
    // Comes after open, because takeFirstCategory leaves the category alone while editing() holds.
    takeFirstCategory();
}

void ExpenseForm::startEdit(const QVariantMap& expense) {
    m_userId = expense.value(QStringLiteral("userId")).toString();
    m_createdAt = expense.value(QStringLiteral("createdAt")).toDateTime();
    m_category = expense.value(QStringLiteral("category")).toString();
    m_description = expense.value(QStringLiteral("description")).toString();
    // Fixed notation with two decimals gives text that the amount filter accepts, as 12.5 becomes
    // "12.50"; an exponent would be cut off there.
    m_amount = QString::number(expense.value(QStringLiteral("amount")).toDouble(), 'f', 2);
    m_categoryError.clear();
    m_descriptionError.clear();
    m_amountError.clear();
    open(expense.value(QStringLiteral("id")).toString());
}

// May run again on each change of the categories: a category already set, by the user or by an
// earlier call, stays.
void ExpenseForm::takeFirstCategory() {
    if (editing() || !m_category.isEmpty() || !m_services)
        return;
    const std::vector<ExpenseCategory>& categories = m_services->categories().categories();
    if (categories.empty())
        return;
    m_category = categories.front().name;
    emit valuesChanged();
}

// Sets all three errors before answering, so that the dialog shows them together. An empty amount
// or a lone "." does not parse and gets the same message as zero. The signed-in user is required
// as well, since write() takes that user's id for a new expense.
bool ExpenseForm::check() {
    const AppLocalizations& texts = currentL10n();
    m_categoryError = m_category.isEmpty() ? texts.sLaCategoriaEsObligatoria() : QString();
    m_descriptionError = m_description.trimmed().isEmpty() ? texts.sLaDescripcionEsObligatoria() : QString();
    bool parsed = false;
    const double value = m_amount.toDouble(&parsed);
    m_amountError = parsed && value > 0 ? QString() : texts.sElMontoDebeSerMayorA0();
    emit valuesChanged();
    return m_categoryError.isEmpty() && m_descriptionError.isEmpty() && m_amountError.isEmpty() &&
           m_services->auth().userNow().has_value();
}

QCoro::Task<> ExpenseForm::write() {
    Expense expense{};
    expense.id = editing() ? id() : generateUuid();
    expense.category = m_category;
    expense.description = m_description.trimmed();
    expense.amount = m_amount.toDouble();
    // An edit keeps the expense's own user and creation time, whoever saves it.
    expense.userId = editing() ? m_userId : m_services->auth().userNow()->id;
    expense.createdAt = editing() ? m_createdAt : QDateTime::currentDateTime();
    const std::shared_ptr<ExpenseRepository> repository = m_services->repositories().expenseRepository();
    QCoro::Task<CommandResult> writing =
        editing() ? repository->update(expense) : repository->create(expense);
    co_await orThrow(std::move(writing));
}

} // namespace brixo
