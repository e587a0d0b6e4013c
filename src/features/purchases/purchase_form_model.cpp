/*
 * Holds the state of a purchase being entered or corrected, from picking an item to saving the
 * whole list. Each start goes through reset(), which replaces the record, lines and notes and
 * reads the catalogue again for the picker. choose() fills the add section, addLine() moves it
 * into the draft lines and clears it, and submit() checks the draft before save() writes it. The
 * coroutines hold the form through a guarded pointer and test it after waiting, since the form may
 * close meanwhile. State is changed first and the signals are sent afterwards, so listeners read
 * the new values.
 */
#include "features/purchases/purchase_form_model.h"

#include "core/components/inventory_texts.h"
#include "core/forms/number_parser.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "core/services/task_spawner.h"
#include "core/session/session_services.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/ingredient_repository.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/purchase_repository.h"
#include "features/purchases/purchase_detail_model.h"
#include "features/purchases/purchase_save.h"
#include "features/purchases/purchase_services.h"

namespace brixo {
namespace {

// dirty() compares the quantity with this text, so it must equal the member's initial value in the
// class, or an untouched form would count as changed.
const QString startQuantity = QStringLiteral("1");

// Text that does not parse as a number counts as not positive.
bool positive(const QString& text) {
    const std::optional<double> number = parseDecimal(text);
    return number && *number > 0;
}

} // namespace

PurchaseFormModel::PurchaseFormModel(QObject* parent)
    : QObject(parent) {}

void PurchaseFormModel::setServices(PurchaseServices* services) {
    if (services == m_services)
        return;
    m_services = services;
    emit servicesChanged();
}

void PurchaseFormModel::startNew() {
    reset(std::nullopt, {}, QString());
}

void PurchaseFormModel::startEdit(const PurchaseWithItems& purchase, const QHash<QString, QString>& names) {
    reset(purchase.purchase, purchaseLinesOf(purchase.items, names), purchase.purchase.notes.value_or(QString()));
}

// Without a detail model or a loaded purchase the form stays as it was.
void PurchaseFormModel::startEditFrom(PurchaseDetailModel* detail) {
    if (detail && detail->data())
        startEdit(*detail->data(), detail->names());
}

void PurchaseFormModel::startEditOf(const QString& id) {
    if (m_services && !id.isEmpty())
        spawn(readForEdit(this, id));
}

// Reads the purchase and then the names, using the form itself as the reader whose disappearance
// stops the work. The caller has checked that the services exist.
QCoro::Task<> PurchaseFormModel::readForEdit(QPointer<PurchaseFormModel> self, QString id) {
    RepositoryProviders& repositories = self->m_services->repositories();
    QCoro::Task<std::optional<PurchaseWithItems>> reading = repositories.purchaseRepository()->getPurchaseWithItems(id);
    const std::optional<PurchaseWithItems> found = co_await std::move(reading);
    if (!self || !found)
        co_return;
    const QHash<QString, QString> names = co_await readStockItemNameMap(repositories, self.data());
    if (!self)
        co_return;
    self->startEdit(*found, names);
    // Sent after startEdit, so a listener that opens the dialog finds the form already filled.
    emit self->editReady();
}

// The single entry for new and edited purchases: an empty `edited` makes editing() false, and the
// given notes become the baseline for dirty().
void PurchaseFormModel::reset(std::optional<Purchase> edited, std::vector<PurchaseLineDraft> lines, QString notes) {
    m_edited = std::move(edited);
    m_lines = std::move(lines);
    m_notesText = notes;
    m_cleanNotes = std::move(notes);
    m_marked = false;
    clearAddSection();
    m_catalogueError.clear();
    m_loading = m_services != nullptr;
    // Empties the picker so that rows of the previous catalogue cannot be chosen while the new one
    // is read.
    m_choices.setItems({});
    emit recordChanged();
    emit catalogueChanged();
    emit linesChanged();
    emit fieldsChanged();
    // The raised generation makes a catalogue read still running from an earlier start drop its
    // result.
    if (m_services)
        spawn(readCatalogue(this, ++m_generation));
}

// Sends no signal itself; each caller emits fieldsChanged afterwards. Resetting the touched flags
// keeps the emptied price field from showing an error at once.
void PurchaseFormModel::clearAddSection() {
    m_selected.reset();
    m_searchText.clear();
    m_choices.setQuery(QString());
    m_quantityText = startQuantity;
    m_unitPriceText.clear();
    m_quantityTouched = false;
    m_priceTouched = false;
}

// Reads ingredients, then products, and hands both to the picker as one list with the products
// first.
QCoro::Task<> PurchaseFormModel::readCatalogue(QPointer<PurchaseFormModel> self, int generation) {
    RepositoryProviders& repositories = self->m_services->repositories();
    std::vector<InventoryItemViewModel> items;
    QString failure;
    try {
        // Both repositories are taken before the first wait, so the provider is not needed after
        // it.
        const std::shared_ptr<IngredientRepository> ingredientRepository = repositories.ingredientRepository();
        const std::shared_ptr<ProductRepository> productRepository = repositories.productRepository();
        QCoro::Task<std::vector<Ingredient>> readingIngredients = ingredientRepository->getAll();
        const std::vector<Ingredient> ingredients = co_await std::move(readingIngredients);
        // A form gone meanwhile may have taken its database with it.
        if (!self)
            co_return;
        QCoro::Task<std::vector<Product>> readingProducts = productRepository->getAll();
        const std::vector<Product> products = co_await std::move(readingProducts);
        items.reserve(products.size() + ingredients.size());
        for (const Product& product : products)
            items.emplace_back(ProductViewModel::fromEntity(product));
        for (const Ingredient& ingredient : ingredients)
            items.emplace_back(IngredientViewModel::fromIngredient(ingredient));
    } catch (...) {
        // The list is filled only after both reads succeed, so a failed read leaves the picker
        // empty beside the error text.
        failure = currentL10n().sErrorErr(errorText(std::current_exception()));
    }
    if (!self || generation != self->m_generation)
        co_return;
    self->m_loading = false;
    self->m_catalogueError = failure;
    self->m_choices.setItems(std::move(items));
    // Applies again what the user typed while the catalogue was loading.
    self->m_choices.setQuery(self->m_searchText);
    emit self->catalogueChanged();
}

QString PurchaseFormModel::title() const {
    return editing() ? currentL10n().sEditarCompra() : currentL10n().sNuevaCompra2();
}

QString PurchaseFormModel::subtitle() const {
    return editing() ? currentL10n().sModificaLosArticulosYDatosDeLaCompra()
                     : currentL10n().sSeleccionaIngredientesOProductosYRegistraLaCompra();
}

void PurchaseFormModel::setSearchText(const QString& text) {
    // The same text is ignored only with nothing chosen; with an item chosen it still drops the
    // choice.
    if (text == m_searchText && !m_selected)
        return;
    m_searchText = text;
    m_selected.reset();
    m_choices.setQuery(text);
    emit fieldsChanged();
}

// choose() sets a unit only for ingredients, so a chosen product gives an empty text.
QString PurchaseFormModel::unitText() const {
    return m_selected && m_selected->unit ? unitAbbreviation(*m_selected->unit) : QString();
}

// Signals even when the filter leaves the value unchanged, so a view showing rejected characters
// is told to read the kept text again.
void PurchaseFormModel::setQuantityText(const QString& text) {
    m_quantityText = filterPurchaseNumber(text);
    m_quantityTouched = true;
    emit fieldsChanged();
}

void PurchaseFormModel::setUnitPriceText(const QString& text) {
    m_unitPriceText = filterPurchaseNumber(text);
    m_priceTouched = true;
    emit fieldsChanged();
}

QString PurchaseFormModel::quantityError() const {
    if (!m_quantityTouched)
        return {};
    // The check is told whether the item is a product; with nothing chosen it is treated as not
    // one.
    return purchaseQuantityError(m_quantityText, m_selected && m_selected->item.product).value_or(QString());
}

QString PurchaseFormModel::unitPriceError() const {
    return m_priceTouched ? purchaseUnitPriceError(m_unitPriceText).value_or(QString()) : QString();
}

// Ignores the touched flags, so it can be false while no error message is shown yet.
bool PurchaseFormModel::canAdd() const {
    return m_selected && positive(m_quantityText) && positive(m_unitPriceText);
}

void PurchaseFormModel::setNotesText(const QString& text) {
    if (text == m_notesText)
        return;
    m_notesText = text;
    emit fieldsChanged();
}

QVariantList PurchaseFormModel::lines() const {
    QVariantList lines;
    for (const PurchaseLineDraft& line : m_lines)
        lines.append(QVariantMap{{QStringLiteral("name"), line.name},
                                 {QStringLiteral("quantityText"), purchaseLineQuantityText(line.quantity)},
                                 {QStringLiteral("unitPrice"), line.unitPrice},
                                 {QStringLiteral("total"), line.total()}});
    return lines;
}

// Adding or removing a line sets a mark that lasts until a save or a restart, even if the line is
// taken out again. The notes are compared by value, so typing the old text back makes them clean.
bool PurchaseFormModel::dirty() const {
    return m_marked || m_notesText != m_cleanNotes || !m_searchText.isEmpty() || m_quantityText != startQuantity ||
           !m_unitPriceText.isEmpty();
}

// The row counts within the picker's current list, and one outside it is ignored.
void PurchaseFormModel::choose(int row) {
    if (row < 0 || row >= m_choices.rowCount())
        return;
    const InventoryItemViewModel& item = m_choices.itemAt(row);
    Pick pick;
    double price = 0.0;
    if (const auto* product = std::get_if<ProductViewModel>(&item)) {
        pick.item = {product->id, product->name, true};
        price = product->unitaryPriceBuy;
    } else {
        const auto& ingredient = std::get<IngredientViewModel>(item);
        pick.item = {ingredient.id, ingredient.name, false};
        pick.unit = ingredient.unit;
        price = ingredient.unitaryPriceBuy;
    }
    // Set directly, because setSearchText would drop the choice and filter the list again.
    m_searchText = pick.item.name;
    m_selected = std::move(pick);
    // A price of 3.5 becomes "3.50". The touched flag stays unset, so a price of 0 shows no
    // message until an edit or an add.
    m_unitPriceText = QString::number(price, 'f', 2);
    emit fieldsChanged();
}

void PurchaseFormModel::stepUp() {
    m_quantityText = stepPurchaseQuantityUp(m_quantityText);
    emit fieldsChanged();
}

void PurchaseFormModel::stepDown() {
    // No value means the quantity cannot be lowered; the field then stays as it is and no signal
    // is sent.
    if (const auto lowered = stepPurchaseQuantityDown(m_quantityText)) {
        m_quantityText = *lowered;
        emit fieldsChanged();
    }
}

// Needs a chosen item and two positive numbers; otherwise the lines and the entered texts stay
// unchanged.
void PurchaseFormModel::addLine() {
    if (!m_selected) {
        emit failed(currentL10n().sSeleccionaUnProductoOIngrediente());
        return;
    }
    // Marks both fields as touched so that their messages appear even if the user never edited
    // them.
    m_quantityTouched = true;
    m_priceTouched = true;
    if (!quantityError().isEmpty() || !unitPriceError().isEmpty()) {
        emit fieldsChanged();
        return;
    }
    const std::optional<double> quantity = parseDecimal(m_quantityText);
    const std::optional<double> price = parseDecimal(m_unitPriceText);
    if (!quantity || !price || !(*quantity > 0) || !(*price > 0))
        return;
    m_marked = true;
    // Must come before clearAddSection, which resets the chosen item used here.
    addPurchaseLine(m_lines, m_selected->item, *quantity, *price);
    clearAddSection();
    emit linesChanged();
    emit fieldsChanged();
}

void PurchaseFormModel::removeLine(int index) {
    if (index < 0 || index >= lineCount())
        return;
    m_marked = true;
    m_lines.erase(m_lines.begin() + index);
    emit linesChanged();
    emit fieldsChanged();
}

void PurchaseFormModel::setSaving(bool saving) {
    m_saving = saving;
    emit savingChanged();
}

// Does nothing while a save is running, so a second press cannot start another one.
void PurchaseFormModel::submit() {
    if (m_saving || !m_services)
        return;
    const std::optional<UserViewModel> user = m_services->auth().userNow();
    // Used only for the check, hence without a turn; save() gathers its own request.
    const PurchaseSave request{m_lines, m_notesText, user, std::nullopt,
                               m_edited ? std::optional(m_edited->id) : std::nullopt};
    if (const auto refusal = purchaseSaveRefusal(request)) {
        // An empty refusal stops the save without a message.
        if (!refusal->isEmpty())
            emit failed(*refusal);
        return;
    }
    // Set before the coroutine starts, because save() clears it when it ends.
    setSaving(true);
    spawn(save(this));
}

QCoro::Task<> PurchaseFormModel::save(QPointer<PurchaseFormModel> self) {
    // Remembered before the wait, as the closing message depends on it.
    const bool editing = self->editing();
    const auto turn = self->m_services->turns().turnNow();
    // A copy of the lines and notes, so later edits do not alter what is being written. The turn's
    // id is included only while the turn has no end time.
    PurchaseSave request{self->m_lines, self->m_notesText, self->m_services->auth().userNow(),
                         turn && !turn->endTime ? std::optional(turn->id) : std::nullopt,
                         editing ? std::optional(self->m_edited->id) : std::nullopt};
    // Holding the shared pointer keeps the repository alive through the save, even if the form is
    // destroyed.
    const std::shared_ptr<PurchaseRepository> repository = self->m_services->repositories().purchaseRepository();
    std::optional<QString> failure;
    try {
        QCoro::Task<> saving = savePurchase(*repository, std::move(request));
        co_await std::move(saving);
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    if (!self)
        co_return;
    // Lifted before either outcome is announced, so a listener finds the form ready to submit
    // again.
    self->setSaving(false);
    if (failure) {
        emit self->failed(currentL10n().sErrorErr(*failure));
        co_return;
    }
    // After a success the current notes become the baseline and the add section is emptied, so
    // dirty() is already false when succeeded() is sent. A failure returns earlier and leaves the
    // entries as they were.
    self->m_marked = false;
    self->m_cleanNotes = self->m_notesText;
    self->clearAddSection();
    emit self->fieldsChanged();
    emit self->succeeded(purchaseSavedMessage(editing));
}

} // namespace brixo
