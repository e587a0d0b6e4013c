/*
 * Holds the three list models behind the ticket settings: the elements, the taxes and the preview
 * lines. Each gets its complete new content through show, compares it with what it holds, and
 * either resets or signals just the rows that differ. New values are always stored before
 * dataChanged goes out, because views read them back through data at once. The element and tax
 * models keep parallel vectors indexed by row, which must keep equal lengths.
 */
#include "features/tickets/ticket_settings_lists.h"

#include "core/components/memory_images.h"
#include "core/l10n/l10n.h"
#include "features/tickets/ticket_preview.h"

#include <QImage>
#include <QUrl>

namespace brixo {
namespace {

// The element's enum value is the index, so the names must stand in the order of TicketElement,
// from the logo to the thank-you message. An element added or moved there needs its icon at the
// same position here.
QString iconOf(TicketElement element) {
    static const char* const icons[] = {"image",    "store",          "location_on",  "phone",         "badge",
                                        "confirmation_number", "calendar_today", "payment", "shopping_cart",
                                        "calculate", "percent",       "attach_money", "payments",      "currency_exchange",
                                        "favorite"};
    return QString::fromLatin1(icons[static_cast<int>(element)]);
}

// Changes rows in place where `changed(row)`; the roles given, or all.
void signalRows(QAbstractListModel& model, int count, const std::function<bool(int)>& changed,
                const QList<int>& roles = {}) {
    // Each changed row gets its own signal instead of one range: changes in rows 1 and 3 leave row
    // 2 alone.
    for (int row = 0; row < count; ++row)
        if (changed(row))
            emit model.dataChanged(model.index(row), model.index(row), roles);
}

// Covers every block field that TicketPreviewModel::data reads. A field newly shown there must be
// compared here too, or a change in it alone would never reach the view.
bool sameLine(const TicketBlock& a, const TicketBlock& b) {
    return a.kind == b.kind && a.text == b.text && a.amount == b.amount && a.pointSize == b.pointSize &&
           a.bold == b.bold && a.centred == b.centred && a.spaceAbove == b.spaceAbove && a.image == b.image &&
           a.element == b.element;
}

} // namespace

TicketElementsModel::TicketElementsModel(QObject* parent)
    : QAbstractListModel(parent) {}

// A flat list has rows only under the invalid root index. A valid parent is one of the rows and
// has no children, hence 0.
int TicketElementsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_order.size());
}

QVariant TicketElementsModel::data(const QModelIndex& index, int role) const {
    // Turns away invalid indexes, those of another model and rows past the end, before the row is
    // used to index the vectors.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TicketElement element = m_order[static_cast<size_t>(index.row())];
    switch (role) {
    case NameRole:
        return ticketElementName(element);
    case LabelRole:
    case Qt::DisplayRole:
        return ticketElementLabel(element, currentL10n());
    case IconRole:
        return iconOf(element);
    case EnabledRole:
        // Indexing a std::vector<bool> gives a proxy object; the cast makes a real bool for the
        // QVariant.
        return bool(m_enabled[static_cast<size_t>(index.row())]);
    case SwitchableRole:
        // The items line is the one element reported as not switchable. The model only reports
        // this and blocks nothing itself.
        return element != TicketElement::items;
    case IsTaxesRole:
        return element == TicketElement::taxes;
    default:
        return {};
    }
}

QHash<int, QByteArray> TicketElementsModel::roleNames() const {
    // QML delegates bind to these strings, so renaming one means changing the delegates as well.
    return {{NameRole, "elementName"}, {LabelRole, "label"},           {IconRole, "iconName"},
            {EnabledRole, "elementEnabled"},  {SwitchableRole, "switchable"}, {IsTaxesRole, "isTaxes"}};
}

void TicketElementsModel::show(const TicketConfig& config) {
    // Flags are collected in the new order, so flag n belongs to element n of that order on both
    // paths below.
    std::vector<bool> enabled;
    enabled.reserve(config.order().size());
    for (TicketElement element : config.order())
        enabled.push_back(config.isEnabled(element));
    if (config.order() != m_order) {
        // Both vectors are replaced between begin and end, so no view sees an order with flags of
        // a different length.
        beginResetModel();
        m_order = config.order();
        m_enabled = std::move(enabled);
        endResetModel();
        return;
    }
    // The order is unchanged here, so the old and new flags have the same length and can be
    // compared row by row. Switching one element signals one row.
    const std::vector<bool> before = std::exchange(m_enabled, std::move(enabled));
    signalRows(
        *this, rowCount(), [&](int row) { return before[size_t(row)] != m_enabled[size_t(row)]; }, {EnabledRole});
}

void TicketElementsModel::relabel() {
    // Labels are not stored: data looks them up in the current language, so announcing the role is
    // enough to have them read again.
    signalRows(*this, rowCount(), [](int) { return true; }, {LabelRole});
}

TicketTaxRowsModel::TicketTaxRowsModel(QObject* parent)
    : QAbstractListModel(parent) {}

int TicketTaxRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_taxes.size());
}

QVariant TicketTaxRowsModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const auto row = static_cast<size_t>(index.row());
    switch (role) {
    case TaxIdRole:
        return m_taxes[row].id;
    case TextRole:
    case Qt::DisplayRole:
        return ticketTaxRowText(m_taxes[row]);
    case StatusRole:
        return m_status[row];
    case VisibleRole:
        return bool(m_visible[row]);
    default:
        return {};
    }
}

QHash<int, QByteArray> TicketTaxRowsModel::roleNames() const {
    return {{TaxIdRole, "taxId"}, {TextRole, "text"}, {StatusRole, "status"}, {VisibleRole, "taxVisible"}};
}

void TicketTaxRowsModel::show(const std::vector<Tax>& taxes, const TicketConfig& config, const QDateTime& now) {
    // Worked out before the comparison because both paths need them. The status depends on the
    // time as well as on the tax, so it can change while the tax list does not.
    std::vector<QString> status;
    std::vector<bool> visible;
    for (const Tax& tax : taxes) {
        status.push_back(ticketTaxStatus(tax, now));
        visible.push_back(config.isTaxVisible(tax.id));
    }
    // A difference in the taxes themselves resets all rows, and so does a new order. Only status
    // and visibility are updated in place.
    if (taxes != m_taxes) {
        beginResetModel();
        m_taxes = taxes;
        m_status = std::move(status);
        m_visible = std::move(visible);
        endResetModel();
        return;
    }
    const std::vector<QString> statusBefore = std::exchange(m_status, std::move(status));
    const std::vector<bool> visibleBefore = std::exchange(m_visible, std::move(visible));
    // A tax whose start has passed since the last call loses "Futuro" here, and only its row is
    // signalled.
    signalRows(*this, rowCount(), [&](int row) {
        return statusBefore[size_t(row)] != m_status[size_t(row)] || visibleBefore[size_t(row)] != m_visible[size_t(row)];
    });
}

TicketPreviewModel::TicketPreviewModel(QObject* parent)
    : QAbstractListModel(parent) {}

int TicketPreviewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_document.blocks.size());
}

QVariant TicketPreviewModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TicketBlock& block = m_document.blocks[static_cast<size_t>(index.row())];
    switch (role) {
    case KindRole:
        // Translates the block's kind into this model's own enum, which QML can name. Kinds
        // without a case of their own are shown as text.
        switch (block.kind) {
        case TicketBlock::Kind::separator:
            return Separator;
        case TicketBlock::Kind::image:
            return Image;
        case TicketBlock::Kind::totalRow:
            return TotalRow;
        case TicketBlock::Kind::itemLine:
            return ItemLine;
        default:
            return Text;
        }
    case TextRole:
    case Qt::DisplayRole:
        return block.text;
    case AmountRole:
        return block.amount;
    case PixelSizeRole:
        return block.pointSize;
    case BoldRole:
        return block.bold;
    case CentredRole:
        return block.centred;
    case SpaceAboveRole:
        return block.spaceAbove;
    case ImageRole:
        // All image rows share the one decoded source, which suits a ticket with a single logo.
        return block.kind == TicketBlock::Kind::image ? m_logoSource : QUrl();
    case BrokenRole:
        // An image row without a source had bytes that did not decode, or no bytes at all.
        return block.kind == TicketBlock::Kind::image && m_logoSource.isEmpty();
    case LeaderRole:
        return block.kind == TicketBlock::Kind::itemLine ? ticketLeader(block.text) : QString();
    case ElementRole:
        return block.element ? ticketElementName(*block.element) : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> TicketPreviewModel::roleNames() const {
    return {{KindRole, "kind"},         {TextRole, "text"},           {AmountRole, "amount"},
            {PixelSizeRole, "pixelSize"}, {BoldRole, "bold"},         {CentredRole, "centred"},
            {SpaceAboveRole, "spaceAbove"}, {ImageRole, "imageSource"}, {BrokenRole, "broken"},
            {LeaderRole, "leader"},         {ElementRole, "element"}};
}

void TicketPreviewModel::show(TicketDocument document) {
    // The logo is decoded once per new picture, not at each edit of the layout.
    for (const TicketBlock& block : document.blocks) {
        // A document without an image block leaves the cached logo alone, so switching the logo
        // off and on again does not decode it twice.
        if (block.kind != TicketBlock::Kind::image || block.image == m_logoBytes)
            continue;
        // The bytes are remembered even when they do not decode, so a broken picture is not tried
        // again at each call. This runs before the rows are announced, so views already read the
        // new source.
        m_logoBytes = block.image;
        m_logoSource = QImage::fromData(m_logoBytes).isNull() ? QUrl() : MemoryImages::sourceFor(m_logoBytes);
    }
    const auto& next = document.blocks;
    const auto& shown = m_document.blocks;
    // Rows are updated in place only if the count and the kind at every position match. Two text
    // lines that trade places pass this test and change as two rows; a removed line forces a
    // reset.
    bool sameKinds = next.size() == shown.size();
    for (size_t row = 0; sameKinds && row < next.size(); ++row)
        sameKinds = next[row].kind == shown[row].kind;
    if (!sameKinds) {
        beginResetModel();
        m_document = std::move(document);
        endResetModel();
        return;
    }
    // The comparison has to finish before the move below: next and shown refer to the two
    // documents, and afterwards the new blocks sit in m_document.
    std::vector<bool> changed;
    for (size_t row = 0; row < next.size(); ++row)
        changed.push_back(!sameLine(next[row], shown[row]));
    m_document = std::move(document);
    signalRows(*this, rowCount(), [&](int row) { return changed[size_t(row)]; });
}

} // namespace brixo
