#include "network/commands/json_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace brixo {

namespace {

bool copiesByteAsItIs(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\';
}

// Eight bytes at once: whether one of them is beyond ASCII, a control character, a quote or a backslash.
bool wordStopsCopy(std::uint64_t word) {
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    if ((word & highs) != 0)
        return true;
    // For bytes below 0x80, (x - n) & ~x keeps a high bit set when, and only when, some byte is below n.
    const auto anyBelow = [](std::uint64_t x, std::uint64_t n) { return ((x - ones * n) & ~x & highs) != 0; };
    const auto anyEqual = [&anyBelow](std::uint64_t x, std::uint64_t b) { return anyBelow(x ^ (ones * b), 1); };
    return anyBelow(word, 0x20) || anyEqual(word, '"') || anyEqual(word, '\\');
}

// A text dump() copies as it is: no quote, backslash or control character to escape, and nothing beyond
// ASCII for its UTF-8 check to look at. Read a word at a time: every journalled payload's texts pass here.
bool copiesAsItIs(const std::string& text) {
    const char* next = text.data();
    const char* const end = next + text.size();
    for (; end - next >= 8; next += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, next, sizeof word);
        if (wordStopsCopy(word))
            return false;
    }
    return std::all_of(next, end, copiesByteAsItIs);
}

void appendText(std::string& out, const std::string& text) {
    if (!copiesAsItIs(text)) {
        out += Json(text).dump(); // dump's own escapes and UTF-8 check
        return;
    }
    out += '"';
    out += text;
    out += '"';
}

template <class Integer> void appendInteger(std::string& out, Integer value) {
    std::array<char, 24> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), static_cast<std::size_t>(written.ptr - digits.data()));
}

void appendDouble(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // The shortest form that reads back the same, as dump() writes it.
    std::array<char, 64> digits{};
    char* end = nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

void append(std::string& out, const Json& value) {
    switch (value.type()) {
    case Json::value_t::object: {
        out += '{';
        bool first = true;
        for (const auto& [key, field] : value.get_ref<const Json::object_t&>()) {
            if (!first)
                out += ',';
            first = false;
            appendText(out, key);
            out += ':';
            append(out, field);
        }
        out += '}';
        return;
    }
    case Json::value_t::array: {
        out += '[';
        bool first = true;
        for (const Json& element : value) {
            if (!first)
                out += ',';
            first = false;
            append(out, element);
        }
        out += ']';
        return;
    }
    case Json::value_t::string:
        appendText(out, value.get_ref<const std::string&>());
        return;
    case Json::value_t::boolean:
        out += value.get<bool>() ? "true" : "false";
        return;
    case Json::value_t::number_integer:
        appendInteger(out, value.get<Json::number_integer_t>());
        return;
    case Json::value_t::number_unsigned:
        appendInteger(out, value.get<Json::number_unsigned_t>());
        return;
    case Json::value_t::number_float:
        appendDouble(out, value.get<Json::number_float_t>());
        return;
    case Json::value_t::null:
        out += "null";
        return;
    case Json::value_t::binary:
    case Json::value_t::discarded:
        out += value.dump();
        return;
    }
}

} // namespace

std::string compactJsonText(const Json& value) {
    std::string out;
    out.reserve(512);
    append(out, value);
    return out;
}

} // namespace brixo
