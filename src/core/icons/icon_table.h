#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace brixo {

// How a stored icon code is drawn: one glyph of the icon font the project installs.
struct IconGlyph {
    QString fontFamily;
    char32_t codePoint = 0;
    QString name;

    [[nodiscard]] QString text() const { return QString::fromUcs4(&codePoint, 1); }
};

[[nodiscard]] QString iconFontFamily();

// The glyph of a stored code of 0 or more; nothing for codes the table does not know and for brand ids.
[[nodiscard]] std::optional<IconGlyph> iconGlyph(qint64 code);

// A glyph by its name in the icon font, for the icons the screens name themselves ("close",
// "help_outline"); nothing when the font has no such name in the table.
[[nodiscard]] std::optional<IconGlyph> namedIcon(QStringView name);

// The same icon in the filled font, for a selected destination ("dashboard" selected beside "dashboard"
// outlined); nothing when the table has no such name.
[[nodiscard]] std::optional<IconGlyph> filledIcon(QStringView name);
[[nodiscard]] QString filledIconFontFamily();

// The lowest stored code whose glyph has this name.
[[nodiscard]] std::optional<qint64> iconCodeForName(QStringView name);

// The glyph drawn where a code has none: the outlined help icon.
[[nodiscard]] IconGlyph helpOutlineIcon();

// Every stored code the table knows, ascending.
[[nodiscard]] QList<qint64> knownIconCodes();

} // namespace brixo
