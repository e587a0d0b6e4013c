/*
 * Presents the shared expense categories to QML as a searchable list, deletes them on request and
 * picks the look of a category chip. A change of the state or the query leads to refresh(), which
 * filters the state's categories into the model's own copy, resets the model and emits
 * rowsChanged. A deletion runs as a coroutine over the commands object and reports back through a
 * callback, so the model must have both its state and its commands set to be fully usable.
 */
#include "features/expense_categories/expense_categories_model.h"

#include "core/formatting/text_normalizer.h"
#include "core/l10n/l10n.h"
#include "core/notifications/friendly_error_message.h"
#include "core/services/task_spawner.h"
#include "features/expense_categories/expense_category_icon.h"

#include <QColor>
#include <algorithm>

namespace brixo {
namespace {

// fromRgba keeps the alpha byte, which the QColor constructor taking a QRgb would ignore.
QColor argb(quint32 value) {
    return QColor::fromRgba(static_cast<QRgb>(value));
}

// The parameters are taken by value because the coroutine outlives the call that starts it;
// references could dangle once it is suspended.
QCoro::Task<> runDelete(QPointer<ExpenseCategoriesModel> model, QPointer<ExpenseCategoryCommands> commands,
                        QString id, std::function<void(std::optional<QString>)> done) {
    std::optional<QString> failure;
    try {
        QCoro::Task<> removing = commands->remove(std::move(id));
        co_await std::move(removing);
    } catch (...) {
        // Any exception becomes a message for the user, so a failed deletion still reaches done
        // and the deleting flag is cleared.
        failure = friendlyWriteFailure(std::current_exception());
    }
    // The model may have been destroyed during the wait. The callback uses its pointer unchecked
    // and relies on this test.
    if (model)
        done(failure);
}

} // namespace

ExpenseCategoriesModel::ExpenseCategoriesModel(QObject* parent)
    : QAbstractListModel(parent) {}

// A flat list: a valid parent is a row, and rows have no children.
int ExpenseCategoriesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant ExpenseCategoriesModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ExpenseCategory& category = m_rows[static_cast<size_t>(index.row())];
    switch (role) {
    case IdRole:
        return category.id;
    case NameRole:
    case Qt::DisplayRole:
        return category.name;
    case IconCodeRole:
        return ExpenseCategoryIcon::iconOf(category);
    case ColorRole:
        return argb(ExpenseCategoryIcon::colorOf(category));
    default:
        return {};
    }
}

QHash<int, QByteArray> ExpenseCategoriesModel::roleNames() const {
    return {
        {IdRole, "categoryId"}, {NameRole, "name"}, {IconCodeRole, "iconCode"}, {ColorRole, "categoryColor"}};
}

void ExpenseCategoriesModel::setState(ExpenseCategoryState* state) {
    if (state == m_state)
        return;
    // Drops the old state's connections, or its changes would go on refreshing a model that shows
    // another state.
    if (m_state)
        disconnect(m_state, nullptr, this, nullptr);
    m_state = state;
    if (m_state)
        connect(m_state, &ExpenseCategoryState::categoriesChanged, this, &ExpenseCategoriesModel::refresh);
    emit stateChanged();
    refresh();
}

void ExpenseCategoriesModel::setQuery(const QString& query) {
    if (query == m_query)
        return;
    m_query = query;
    refresh();
}

// An error ends the loading even though nothing was loaded, so the view can show the message
// instead of waiting.
bool ExpenseCategoriesModel::loading() const {
    return m_state && !m_state->loaded() && m_state->error().isEmpty();
}

QString ExpenseCategoriesModel::error() const {
    return m_state ? m_state->error() : QString();
}

// Emits rowsChanged even when the rows stay the same, because query, loading and error use that
// signal as well. Without a state the list becomes empty.
void ExpenseCategoriesModel::refresh() {
    std::vector<ExpenseCategory> next;
    if (m_state) {
        const QString query = m_query.toLower();
        for (const ExpenseCategory& category : m_state->categories())
            if (query.isEmpty() || TextNormalizer::fuzzyContains(category.name, query))
                next.push_back(category);
    }
    beginResetModel();
    m_rows = std::move(next);
    endResetModel();
    emit rowsChanged();
}

QString ExpenseCategoriesModel::countText() const {
    return currentL10n().sArg0Categorias(count());
}

// A row out of range gives an empty map. Icon and colour are the stored values, and their keys are
// missing when nothing is stored, whereas data() asks ExpenseCategoryIcon.
QVariantMap ExpenseCategoriesModel::categoryAt(int row) const {
    if (row < 0 || row >= count())
        return {};
    const ExpenseCategory& category = m_rows[static_cast<size_t>(row)];
    QVariantMap values{{QStringLiteral("id"), category.id},
                       {QStringLiteral("name"), category.name},
                       {QStringLiteral("createdAt"), category.createdAt}};
    if (category.iconCode)
        values.insert(QStringLiteral("iconCode"), *category.iconCode);
    if (category.colorValue)
        values.insert(QStringLiteral("colorValue"), *category.colorValue);
    return values;
}

void ExpenseCategoriesModel::deleteCategory(const QString& id) {
    // One deletion at a time: a second call while one is running is ignored without a signal.
    if (!m_commands || m_deleting)
        return;
    m_deleting = true;
    emit deletingChanged();
    QPointer<ExpenseCategoriesModel> self(this);
    spawn(runDelete(self, m_commands, id, [self](std::optional<QString> failure) {
        // The flag is cleared before the outcome is announced, so a handler of deleted() or
        // failed() can already start the next deletion.
        self->m_deleting = false;
        emit self->deletingChanged();
        if (failure)
            emit self->failed(*failure);
        else
            emit self->deleted();
    }));
}

QVariantMap ExpenseCategoryLooks::of(ExpenseCategoryState* state, const QString& name) {
    const bool plain = !state || (!state->loaded() && state->error().isEmpty());
    // Starts with the name alone, which is what the icon and colour are chosen from when no stored
    // category matches or loading failed.
    ExpenseCategory shown{};
    shown.name = name;
    if (state && state->loaded()) {
        const std::vector<ExpenseCategory>& categories = state->categories();
        const auto found =
            std::find_if(categories.begin(), categories.end(),
                         [&name](const ExpenseCategory& category) { return category.name == name; });
        if (found != categories.end())
            shown = *found;
    } else if (state) {
        (void)state->categories();
    }
    return {{QStringLiteral("plain"), plain},
            {QStringLiteral("iconCode"), ExpenseCategoryIcon::iconOf(shown)},
            {QStringLiteral("color"), argb(ExpenseCategoryIcon::colorOf(shown))}};
}

} // namespace brixo
