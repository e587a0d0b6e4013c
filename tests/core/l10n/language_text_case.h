#pragma once

// A row of the spot tests of one translation: one accessor call, its language and the text it must give.

#include "text_case.h"

#include <QVariant>

namespace brixo {

struct LanguageTextCase {
    const char* name;
    std::function<QString(const AppLocalizations&)> text;
    AppLanguage language;
    const char* expected;
};

inline void PrintTo(const LanguageTextCase& c, std::ostream* os) {
    *os << c.name;
}

inline void expectLanguageText(const LanguageTextCase& c) {
    EXPECT_EQ(c.text(l10nForLanguage(c.language)), u(c.expected));
}

inline QVariant v(const char* utf8) {
    return QVariant{u(utf8)};
}

inline std::string languageCaseName(const testing::TestParamInfo<LanguageTextCase>& info) {
    return info.param.name;
}

} // namespace brixo
