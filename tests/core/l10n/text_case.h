#pragma once

// Rows of the spot tests of the texts: one accessor and its Spanish and English text.

#include "core/l10n/l10n.h"
#include "qstring_printer.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace brixo {

inline QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

struct TextCase {
    const char* name;
    std::function<QString(const AppLocalizations&)> text;
    const char* es;
    const char* en;
};

inline void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

inline void expectSpanishAndEnglish(const TextCase& c) {
    EXPECT_EQ(c.text(l10nForLanguage(AppLanguage::es)), u(c.es));
    EXPECT_EQ(c.text(l10nForLanguage(AppLanguage::en)), u(c.en));
}

using L = const AppLocalizations&;

} // namespace brixo
