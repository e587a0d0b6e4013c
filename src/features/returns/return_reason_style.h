#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// How a return reason shows, by its stored name: its label, badge colour and icon; an unknown name shows as
// "other".
class ReturnReasonStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE [[nodiscard]] static QString label(const QString& reason);
    Q_INVOKABLE [[nodiscard]] static QColor color(const QString& reason);
    Q_INVOKABLE [[nodiscard]] static QString icon(const QString& reason);
};

} // namespace brixo
