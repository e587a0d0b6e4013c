/*
 * Builds a JSON value from nlohmann's parse events while enforcing limits on nesting and on keys
 * per object. Containers under construction form a stack: a start event puts an empty container
 * into its parent and pushes it, and an end event pops it. A key event picks the member that the
 * next value fills. Breaking a limit or the JSON syntax throws out of the parser, so a half-built
 * value does not reach the caller.
 */
#include "data/records/json_reader.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace brixo {

namespace {

template <class J> constexpr bool keepsKeyOrder = std::is_same_v<J, nlohmann::ordered_json>;

// Below this many keys a new key is checked against the others one by one; from there on through an index.
constexpr std::size_t indexedFrom = 32;

// One object or array being filled; an object keeps the index of its keys once it is wide.
template <class J> struct OpenValue {
    // Points into the parent's storage. It stays valid because a parent gains no further element
    // until this child is closed, so its vector cannot reallocate meanwhile.
    J* value;
    std::unique_ptr<std::unordered_map<std::string, std::size_t>> keyIndex;
};

// nlohmann's SAX events turned into a value, as its own DOM builder does, with the limits checked on the
// way and ordered objects appended to in constant time.
template <class J> class BoundedDomBuilder {
public:
    using number_integer_t = typename J::number_integer_t;
    using number_unsigned_t = typename J::number_unsigned_t;
    using number_float_t = typename J::number_float_t;
    using string_t = typename J::string_t;
    using binary_t = typename J::binary_t;

    BoundedDomBuilder(J& root, const JsonLimits& limits)
        : m_root(root)
        , m_limits(limits) {}

    // The value events report success at all times, since put returns the address of the stored
    // value; failures leave as exceptions.
    bool null() { return put(nullptr) != nullptr; }
    bool boolean(bool value) { return put(value) != nullptr; }
    bool number_integer(number_integer_t value) { return put(value) != nullptr; }
    bool number_unsigned(number_unsigned_t value) { return put(value) != nullptr; }
    bool number_float(number_float_t value, const string_t&) { return put(value) != nullptr; }
    bool string(string_t& value) { return put(std::move(value)) != nullptr; }
    bool binary(binary_t& value) { return put(J::binary(std::move(value))) != nullptr; }

    bool start_object(std::size_t) { return open(J::value_t::object); }
    bool start_array(std::size_t) { return open(J::value_t::array); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(string_t& key) {
        OpenValue<J>& object = m_open.back();
        auto& members = object.value->template get_ref<typename J::object_t&>();
        // The plain object is a sorted map that finds a repeated key itself. The ordered one is a
        // vector and needs the search below.
        if constexpr (keepsKeyOrder<J>)
            m_element = &orderedMember(object, members, std::move(key));
        else
            m_element = &members[std::move(key)];
        // Counted after the member is in place, so a repeated key does not add to the count. With
        // the default of 1000, the 1001st distinct key throws.
        if (members.size() > m_limits.maxKeysPerObject)
            throw JsonLimitError("JSON object with more than " + std::to_string(m_limits.maxKeysPerObject) +
                                 " keys");
        return true;
    }

    // Being a template, it rethrows the error under its own type; through a base class reference
    // the throw would slice it and callers could not catch parse_error.
    template <class Exception> bool parse_error(std::size_t, const std::string&, const Exception& error) {
        throw error;
    }

private:
    // The member under the key, appended when the key is new.
    J& orderedMember(OpenValue<J>& object, typename J::object_t& members, string_t&& key) {
        // Seen as its underlying vector, the object can be read by position and appended to
        // without the key search of ordered_map's own insertion.
        auto& entries = static_cast<typename J::object_t::Container&>(members);
        if (object.keyIndex) {
            // entries.size() is the position the new key is about to take. The key is copied into
            // the index here, so the text is still there to be moved into the entry below.
            const auto [found, added] = object.keyIndex->try_emplace(key, entries.size());
            if (!added)
                return entries[found->second].second;
        } else {
            for (auto& entry : entries)
                if (entry.first == key)
                    return entry.second;
            // True when the 32nd distinct key arrives: the 31 entries present are indexed at 0 to
            // 30 and the new one at 31, where the append below puts it. From then on each key
            // costs one lookup.
            if (entries.size() + 1 == indexedFrom) {
                object.keyIndex = std::make_unique<std::unordered_map<std::string, std::size_t>>();
                for (std::size_t i = 0; i < entries.size(); ++i)
                    object.keyIndex->emplace(entries[i].first, i);
                object.keyIndex->emplace(key, entries.size());
            }
        }
        entries.emplace_back(std::move(key), nullptr);
        return entries.back().second;
    }

    // Stores a value where the parse stands: as the root when nothing is open, at the end of an
    // open array, or in the member chosen by the last key event. Given a value_t, it creates an
    // empty container of that kind.
    template <class Value> J* put(Value&& value) {
        if (m_open.empty()) {
            m_root = J(std::forward<Value>(value));
            return &m_root;
        }
        J& container = *m_open.back().value;
        if (container.is_array()) {
            auto& elements = container.template get_ref<typename J::array_t&>();
            elements.emplace_back(std::forward<Value>(value));
            return &elements.back();
        }
        *m_element = J(std::forward<Value>(value));
        return m_element;
    }

    bool open(typename J::value_t kind) {
        // Checked before anything is created. With the default of 64, the container that would be
        // the 65th open at once throws.
        if (int(m_open.size()) >= m_limits.maxDepth)
            throw JsonLimitError("JSON nested deeper than " + std::to_string(m_limits.maxDepth) + " levels");
        // put runs before the push, while the parent is still on top of the stack; the other way
        // round the container would be put into itself.
        m_open.push_back({put(kind), nullptr});
        return true;
    }

    bool close() {
        m_open.pop_back();
        return true;
    }

    J& m_root;
    const JsonLimits& m_limits;
    std::vector<OpenValue<J>> m_open;
    J* m_element = nullptr;
};

template <class J> J read(std::string_view text, const JsonLimits& limits) {
    J root;
    BoundedDomBuilder<J> builder(root, limits);
    // The returned flag can be ignored because the handlers either return true or throw.
    J::sax_parse(text.begin(), text.end(), &builder);
    return root;
}

} // namespace

Json readJson(std::string_view text, const JsonLimits& limits) {
    return read<Json>(text, limits);
}

nlohmann::json readPlainJson(std::string_view text, const JsonLimits& limits) {
    return read<nlohmann::json>(text, limits);
}

std::optional<Json> tryReadJson(std::string_view text, const JsonLimits& limits) {
    try {
        // Both nlohmann value types share this exception class, so the first handler covers the
        // ordered reader as well. Other failures, such as running out of memory, still reach the
        // caller.
        return readJson(text, limits);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    } catch (const JsonLimitError&) {
        return std::nullopt;
    }
}

} // namespace brixo
