#pragma once

#include "data/enums/discount_type.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The edit filter of a discount field: the whole text matches the kind's pattern (a percentage of at most
// 100, or digits with at most one point) or the field empties.
[[nodiscard]] QString filterDiscountText(DiscountType type, const QString& text);

// The value a discount field holds: its text read as a number, 0 when it reads as none ("" or ".").
[[nodiscard]] double discountFieldValue(const QString& text);

// The quick percentages the dialog offers.
[[nodiscard]] QList<int> discountQuickTiles();

// The header chip: "Descuento" without an active discount, "12.5%" for a percentage, "5.00" for a fixed one.
[[nodiscard]] QString discountChipText(bool active, const QString& typeName, double value);

// The state of one discount dialog: the kind, the field's text and the value read from it. Apply is
// decided once, at opening: a dialog opened on a percentage above 100 cannot apply.
class DiscountEditor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString typeName READ typeName NOTIFY changed)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(double value READ value NOTIFY changed)
    Q_PROPERTY(bool overLimit READ overLimit NOTIFY changed)
    Q_PROPERTY(bool applyEnabled READ applyEnabled NOTIFY changed)
    Q_PROPERTY(QString fieldLabel READ fieldLabel NOTIFY changed)
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)

public:
    using QObject::QObject;

    // The cart's kind ("" for none: percentage) and value.
    Q_INVOKABLE void start(const QString& typeName, double value);

    [[nodiscard]] QString typeName() const;
    [[nodiscard]] QString text() const { return m_text; }
    // Keeps the filtered text; textChanged follows every call so that the field shows what was kept.
    void setText(const QString& text);
    [[nodiscard]] double value() const { return m_value; }
    [[nodiscard]] bool overLimit() const { return m_type == DiscountType::percentage && m_value > 100; }
    [[nodiscard]] bool applyEnabled() const { return m_applyEnabled; }
    [[nodiscard]] QString fieldLabel() const;
    // value, label ("10%") and selected of each quick tile; none for a fixed discount.
    [[nodiscard]] QVariantList tiles() const;

    // A segment chosen: the kind changes, the text and value stay.
    Q_INVOKABLE void chooseType(const QString& typeName);
    Q_INVOKABLE void chooseTile(int percent);
    // Emits applied when the value is above 0 and answers whether it did; the dialog closes either way.
    Q_INVOKABLE bool apply();

signals:
    void changed();
    void textChanged();
    void applied(const QString& typeName, double value);

private:
    void take(const QString& text);

    DiscountType m_type = DiscountType::percentage;
    QString m_text;
    double m_value = 0;
    bool m_applyEnabled = true;
};

} // namespace brixo
