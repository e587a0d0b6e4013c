/*
 * Describes what a ticket shows: the order of its elements, which ones are off, which taxes appear
 * and the closing message. A configuration is used as a value: the with methods return a changed
 * copy, toJson writes it as text, and fromJson reads it back or gives the default configuration
 * when the text cannot be used. ticketLayout finally reduces it to the enabled elements in order,
 * marking where a new group begins. Equality and hashing must agree on what makes two
 * configurations the same.
 */
#include "features/tickets/ticket_config.h"

#include "core/l10n/l10n.h"
#include "data/records/json_reader.h"

#include <QHashFunctions>
#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace brixo {
namespace {

// This table must follow the enum's order and match the names table place by place:
// ticketElementName indexes names by enum value, while ticketElementNamed goes back through the
// position here. It is also the default order of a ticket.
constexpr std::array<TicketElement, ticketElementCount> elements{
    TicketElement::logo,          TicketElement::businessName,  TicketElement::businessAddress,
    TicketElement::businessPhone, TicketElement::businessTaxId, TicketElement::ticketNumber,
    TicketElement::date,          TicketElement::paymentMethod, TicketElement::items,
    TicketElement::subtotal,      TicketElement::taxes,         TicketElement::total,
    TicketElement::received,      TicketElement::change,        TicketElement::thankYouMessage};

// These names are what toJson stores. A renamed one would no longer be recognised in saved texts,
// and its element would lose its saved place and its disabled state.
constexpr std::array<const char*, ticketElementCount> names{
    "logo",         "businessName", "businessAddress", "businessPhone", "businessTaxId",
    "ticketNumber", "date",         "paymentMethod",   "items",         "subtotal",
    "taxes",        "total",        "received",        "change",        "thankYouMessage"};

template <class T> bool containsValue(const std::vector<T>& values, const T& value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Takes its argument by value, so the caller's vector keeps its order.
template <class T> std::vector<T> sorted(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values;
}

// The element names of a stored array; any entry that is no text fails the whole reading.
std::vector<TicketElement> elementsOf(const nlohmann::json& object, const char* key) {
    std::vector<TicketElement> found;
    // A missing or null key reads as an empty list, but a value of another type throws, and
    // fromJson answers that with the default configuration.
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return found;
    if (!it->is_array())
        throw std::invalid_argument(key);
    for (const nlohmann::json& entry : *it) {
        if (!entry.is_string())
            throw std::invalid_argument(key);
        // An unknown name is skipped without failing the rest: ["logo", "other", "logo"] gives
        // logo alone.
        const auto element = ticketElementNamed(QString::fromStdString(entry.get<std::string>()));
        // A name stored twice keeps its first place.
        if (element && !containsValue(found, *element))
            found.push_back(*element);
    }
    return found;
}

} // namespace

const std::array<TicketElement, ticketElementCount>& allTicketElements() {
    return elements;
}

TicketElementGroup groupOf(TicketElement element) {
    switch (element) {
    case TicketElement::logo:
    case TicketElement::businessName:
    case TicketElement::businessAddress:
    case TicketElement::businessPhone:
    case TicketElement::businessTaxId:
        return TicketElementGroup::header;
    case TicketElement::ticketNumber:
    case TicketElement::date:
    case TicketElement::paymentMethod:
        return TicketElementGroup::saleInfo;
    case TicketElement::items:
        return TicketElementGroup::items;
    // Covers subtotal to thankYouMessage; a newly added element also lands in the totals unless it
    // gets a case of its own.
    default:
        return TicketElementGroup::totals;
    }
}

QString ticketElementName(TicketElement element) {
    return QString::fromLatin1(names[std::size_t(element)]);
}

std::optional<TicketElement> ticketElementNamed(const QString& name) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (name == QLatin1String(names[i]))
            return elements[i];
    return std::nullopt;
}

QString ticketElementLabel(TicketElement element, const AppLocalizations& texts) {
    switch (element) {
    case TicketElement::logo:
        return texts.sLogo();
    case TicketElement::businessName:
        return texts.sNombreDelNegocio();
    case TicketElement::businessAddress:
        return texts.sDireccion();
    case TicketElement::businessPhone:
        return texts.sTelefono();
    case TicketElement::businessTaxId:
        return texts.sRucNit();
    case TicketElement::ticketNumber:
        return texts.sNDeTicket();
    case TicketElement::date:
        return texts.sFecha();
    case TicketElement::paymentMethod:
        return texts.sMetodoDePago2();
    case TicketElement::items:
        return texts.sItems();
    case TicketElement::subtotal:
        return texts.sSubtotal();
    case TicketElement::taxes:
        return texts.ticketTaxesDefault();
    case TicketElement::total:
        return texts.sTotal();
    case TicketElement::received:
        return texts.sRecibido();
    case TicketElement::change:
        return texts.sCambio();
    case TicketElement::thankYouMessage:
        // Leaves the switch so that the return below serves this element and gives the function a
        // value on every path. Without a default label, a compiler can warn about an element that
        // has no case.
        break;
    }
    return texts.sMensajeDeAgradecimiento();
}

// Every element starts enabled except the taxes, which stay off until a tax id is made visible.
TicketConfig::TicketConfig()
    : m_order(elements.begin(), elements.end()) {}

bool TicketConfig::isEnabled(TicketElement element) const {
    // The taxes element follows the visible ids alone; an entry for it in m_disabled has no effect
    // here.
    if (element == TicketElement::taxes)
        return !m_visibleTaxIds.isEmpty();
    return !containsValue(m_disabled, element);
}

QString TicketConfig::effectiveThankYouMessage() const {
    // The standard text is looked up at each call and never stored, so an empty message follows a
    // change of language.
    return m_thankYouMessage.isEmpty() ? currentL10n().sGraciasPorSuCompra() : m_thankYouMessage;
}

TicketConfig TicketConfig::withOrder(std::vector<TicketElement> order) const {
    TicketConfig next = *this;
    // The order is taken as given, so it should hold each element once; an element left out would
    // not appear in ticketLayout.
    next.m_order = std::move(order);
    return next;
}

TicketConfig TicketConfig::withDisabled(TicketElement element, bool disabled) const {
    TicketConfig next = *this;
    // The search keeps an element from being listed twice. Repeating a call changes nothing, and
    // one erase is enough to enable the element again.
    const auto it = std::find(next.m_disabled.begin(), next.m_disabled.end(), element);
    if (disabled && it == next.m_disabled.end())
        next.m_disabled.push_back(element);
    else if (!disabled && it != next.m_disabled.end())
        next.m_disabled.erase(it);
    return next;
}

TicketConfig TicketConfig::withTaxVisible(const QString& taxId, bool visible) const {
    TicketConfig next = *this;
    if (visible && !next.m_visibleTaxIds.contains(taxId))
        next.m_visibleTaxIds.append(taxId);
    else if (!visible)
        next.m_visibleTaxIds.removeAll(taxId);
    return next;
}

TicketConfig TicketConfig::withThankYouMessage(QString text) const {
    TicketConfig next = *this;
    next.m_thankYouMessage = std::move(text);
    return next;
}

QString TicketConfig::toJson() const {
    nlohmann::ordered_json object;
    object["formatVersion"] = 1;
    // Each array is created before it is filled, so an empty list is written as [] and not left
    // out.
    object["order"] = nlohmann::ordered_json::array();
    for (const TicketElement element : m_order)
        object["order"].push_back(ticketElementName(element).toStdString());
    object["disabled"] = nlohmann::ordered_json::array();
    for (const TicketElement element : m_disabled)
        object["disabled"].push_back(ticketElementName(element).toStdString());
    object["visibleTaxIds"] = nlohmann::ordered_json::array();
    for (const QString& id : m_visibleTaxIds)
        object["visibleTaxIds"].push_back(id.toStdString());
    object["thankYouMessage"] = m_thankYouMessage.toStdString();
    return QString::fromStdString(object.dump());
}

TicketConfig TicketConfig::fromJson(const std::optional<QString>& text) {
    if (!text || text->isEmpty())
        return {};
    try {
        const nlohmann::json object = readPlainJson(text->toStdString());
        if (!object.is_object())
            return {};
        TicketConfig config;
        config.m_order = elementsOf(object, "order");
        // Elements the stored order lacks are added at the end in table order: ["total", "logo"]
        // becomes total, logo, businessName and so on. A loaded order therefore holds every
        // element once.
        for (const TicketElement element : elements)
            if (!containsValue(config.m_order, element))
                config.m_order.push_back(element);
        config.m_disabled = elementsOf(object, "disabled");
        const auto taxes = object.find("visibleTaxIds");
        if (taxes != object.end() && !taxes->is_null()) {
            // A value of the wrong type drops the whole configuration, including the order and
            // disabled elements already read, so a half-read one is never returned.
            if (!taxes->is_array())
                return {};
            // Unlike in elementsOf, an entry that is no text is passed over here and the other ids
            // are kept.
            for (const nlohmann::json& id : *taxes)
                if (id.is_string() &&
                    !config.m_visibleTaxIds.contains(QString::fromStdString(id.get<std::string>())))
                    config.m_visibleTaxIds.append(QString::fromStdString(id.get<std::string>()));
        }
        const auto thanks = object.find("thankYouMessage");
        if (thanks != object.end() && !thanks->is_null()) {
            if (!thanks->is_string())
                return {};
            config.m_thankYouMessage = QString::fromStdString(thanks->get<std::string>());
        }
        return config;
    } catch (const std::exception&) {
        // Catches both the errors thrown by elementsOf and those of the JSON library, so
        // unreadable text ends in the default configuration and not in an exception.
        return {};
    }
}

bool operator==(const TicketConfig& a, const TicketConfig& b) {
    // The tax ids and disabled elements are compared as sets, from sorted copies: switching off
    // logo then date equals date then logo. The element order is compared place by place, since it
    // decides the ticket.
    QStringList aTaxes = a.m_visibleTaxIds;
    QStringList bTaxes = b.m_visibleTaxIds;
    aTaxes.sort();
    bTaxes.sort();
    return a.m_order == b.m_order && sorted(a.m_disabled) == sorted(b.m_disabled) && aTaxes == bTaxes &&
           a.m_thankYouMessage == b.m_thankYouMessage;
}

size_t qHash(const TicketConfig& config, size_t seed) noexcept {
    QtPrivate::QHashCombine combine;
    for (const TicketElement element : config.order())
        seed = combine(seed, int(element));
    // The sets hash in an order of their own, so equal sets hash alike.
    size_t disabled = 0;
    // XOR gives the same result in any order, but two equal entries would cancel out, so this
    // relies on the list being free of duplicates, as withDisabled and elementsOf keep it. Adding
    // 1 avoids hashing the value 0, which could leave no trace in the result.
    for (const TicketElement element : config.disabled())
        disabled ^= ::qHash(int(element) + 1);
    size_t taxes = 0;
    for (const QString& id : config.visibleTaxIds())
        taxes ^= ::qHash(id);
    seed = combine(seed, disabled);
    seed = combine(seed, taxes);
    return combine(seed, config.thankYouMessage());
}

std::vector<TicketElement> movedElement(std::vector<TicketElement> order, int from, int to) {
    const int count = int(order.size());
    // to names a gap between elements, not an element, so it may equal count, which means the end.
    // Positions out of range return the order unchanged.
    if (from < 0 || from >= count || to < 0 || to > count)
        return order;
    const TicketElement moving = order[std::size_t(from)];
    order.erase(order.begin() + from);
    // Removing the element shifts later gaps down by one. In [a, b, c], moving 0 to 2 leaves [b,
    // c] and inserts at 1, giving [b, a, c]; moving 2 to 0 needs no shift and gives [c, a, b].
    const int target = from < to ? to - 1 : to;
    order.insert(order.begin() + target, moving);
    return order;
}

std::vector<TicketLayoutStep> ticketLayout(const TicketConfig& config) {
    std::vector<TicketLayoutStep> steps;
    std::optional<TicketElementGroup> previous;
    for (const TicketElement element : config.order()) {
        if (!config.isEnabled(element))
            continue;
        const TicketElementGroup group = groupOf(element);
        // The flag is true when the group differs from that of the last enabled element, and false
        // for the first step. Skipped elements do not count, and a group that comes back is marked
        // again: logo, items, businessName gives false, true, true.
        steps.push_back({element, previous && *previous != group});
        previous = group;
    }
    return steps;
}

} // namespace brixo
