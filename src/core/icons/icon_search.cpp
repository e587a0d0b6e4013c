/*
 * Filters the picker's brand and catalogue lists by a typed query, and picks a default icon and
 * colour for a product category from words in its name. Both jobs lower-case the input and look
 * for substrings, so a keyword can also hit inside a longer word. The category functions walk
 * keyword groups in order and stop at the first hit, which makes that order part of the result.
 * The icon path then turns the chosen glyph name into a stored code.
 */
#include "core/icons/icon_search.h"

#include "core/icons/icon_table.h"

#include <initializer_list>

namespace brixo {
namespace {

template <class Value> struct KeywordGroup {
    std::initializer_list<const char*> keywords;
    Value value;
};

// Only the name is lowered, so each keyword must be written in lower case. "Breakfast" alone does
// not count as "fast" and goes on to the breakfast group, but "fast breakfast" still does.
bool matches(const QString& lowered, std::initializer_list<const char*> keywords) {
    for (const char* keyword : keywords) {
        const QString word = QString::fromUtf8(keyword);
        if (word == QLatin1String("fast")) {
            // "fast" counts only outside "breakfast".
            if (QString(lowered).remove(QStringLiteral("breakfast")).contains(word))
                return true;
        } else if (lowered.contains(word)) {
            return true;
        }
    }
    return false;
}

// Value is deduced from both the groups and the fallback, so the two must have the same type.
template <class Value, std::size_t N>
Value firstMatch(const QString& name, const KeywordGroup<Value> (&groups)[N], Value fallback) {
    const QString lowered = name.toLower();
    for (const auto& group : groups)
        if (matches(lowered, group.keywords))
            return group.value;
    return fallback;
}

qint64 glyphCode(const char* name) {
    // The category icons are all in the table; a missing one is a table fault caught by its tests.
    return iconCodeForName(QString::fromLatin1(name)).value_or(0);
}

} // namespace

QList<PaymentBrandIconEntry> filteredBrandIcons(const QString& query) {
    const QString q = query.toLower();
    QList<PaymentBrandIconEntry> out;
    for (const auto& brand : paymentBrandIcons()) {
        // Names and keywords are stored in lower case and compared as they are. "Crypto" finds
        // bitcoin, ethereum and binance through their keywords; an empty query is contained in
        // every name and returns the whole list.
        const bool hit = brand.name.contains(q) ||
                         std::any_of(brand.keywords.begin(), brand.keywords.end(),
                                     [&q](const QString& keyword) { return keyword.contains(q); });
        if (hit)
            out.append(brand);
    }
    return out;
}

QList<IconEntry> filteredMaterialIcons(const QString& query) {
    const QString q = query.toLower();
    QList<IconEntry> out;
    // Duplicates go before the match, so an entry dropped here cannot be found by its own name.
    for (const auto& entry : deduplicatedIconEntries())
        if (entry.name.contains(q))
            out.append(entry);
    return out;
}

// "Pan dulce" fits both the bread and the dessert group and gets bakery_dining, because the bread
// group comes first. A name that hits no group gets "sell".
qint64 productCategoryIconForName(const QString& name) {
    static const KeywordGroup<const char*> groups[] = {
        {{"bebida", "drink"}, "local_drink"},
        {{"café", "cafe", "caliente"}, "coffee"},
        {{"cerveza", "alcohol", "cocktail", "cóctel"}, "local_bar"},
        {{"pan", "bakery"}, "bakery_dining"},
        {{"postre", "dulce", "reposter", "dessert"}, "cake"},
        {{"pizza"}, "local_pizza"},
        {{"hamburguesa", "burger", "fast"}, "fastfood"},
        {{"ensalad", "salad"}, "eco"},
        {{"marisc", "pescad", "seafood", "fish"}, "set_meal"},
        {{"carne", "parrilla", "grill", "bbq"}, "outdoor_grill"},
        {{"helado", "ice", "fría", "fria"}, "icecream"},
        {{"desayun", "breakfast"}, "free_breakfast"},
        {{"snack", "picad"}, "tapas"},
        {{"vegan", "vegetar"}, "spa"},
        {{"infantil", "niño", "kids"}, "child_care"},
        {{"promo", "combo"}, "local_offer"},
        {{"comida", "plato"}, "restaurant"},
        {{"otro"}, "category"},
    };
    return glyphCode(firstMatch(name, groups, "sell"));
}

// The groups are not the same as those for icons: the vegan words sit with salad here, ahead of
// meat. "Parrilla vegana" therefore gets the grill icon but the salad colour.
quint32 productCategoryColorForName(const QString& name) {
    static const KeywordGroup<quint32> groups[] = {
        {{"bebida", "drink"}, 0xFF0288D1},
        {{"café", "cafe", "caliente"}, 0xFF795548},
        {{"cerveza", "alcohol", "cocktail", "cóctel"}, 0xFFF9A825},
        {{"pan", "bakery"}, 0xFFEF6C00},
        {{"postre", "dulce", "reposter", "dessert"}, 0xFFC2185B},
        {{"pizza"}, 0xFFD32F2F},
        {{"hamburguesa", "burger", "fast"}, 0xFFE64A19},
        {{"ensalad", "salad", "vegan", "vegetar"}, 0xFF388E3C},
        {{"marisc", "pescad", "seafood", "fish"}, 0xFF0097A7},
        {{"carne", "parrilla", "grill", "bbq"}, 0xFF6D4C41},
        {{"helado", "ice", "fría", "fria"}, 0xFF7B1FA2},
        {{"desayun", "breakfast"}, 0xFFF57F17},
        {{"snack", "picad"}, 0xFF5D4037},
        {{"infantil", "niño", "kids"}, 0xFF1976D2},
        {{"promo", "combo"}, 0xFF455A64},
        {{"comida", "plato"}, 0xFF512DA8},
        {{"otro"}, 0xFF9E9E9E},
    };
    return firstMatch(name, groups, quint32(0xFF1976D2));
}

} // namespace brixo
