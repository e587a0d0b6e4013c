#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// What BrixoIcon draws for a stored code: a glyph of the icon font (family and text) or, for a known
// brand id, the brand's logo. Unknown codes draw the help icon.
class IconSource : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Icons)
    QML_SINGLETON

public:
    explicit IconSource(QObject* parent = nullptr)
        : QObject(parent) {}

    Q_INVOKABLE QString fontFamily() const;
    // The glyph text of a stored code ("" for a known brand id).
    Q_INVOKABLE QString glyph(qint64 code) const;
    // The glyph text of an icon the screens name, e.g. "close" (help icon when unknown).
    Q_INVOKABLE QString named(const QString& name) const;
    // The same in the filled font, for a selected destination.
    Q_INVOKABLE QString filledFontFamily() const;
    Q_INVOKABLE QString filled(const QString& name) const;
    // The logo of a brand id, or an empty URL.
    Q_INVOKABLE QUrl brandAsset(qint64 code) const;
    // The icon picker's cells for a query: every matching brand, then every matching catalogue icon, each
    // as code, name and brand (whether it is a logo).
    Q_INVOKABLE QVariantList pickerCells(const QString& query) const;
};

} // namespace brixo
