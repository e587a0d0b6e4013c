#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The top bars' shift control asks here for the working-turn dialog; the dialog host of the working-turn
// feature answers with the open or the close dialog, so the shell needs no link to that feature.
class ShiftControl : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ShiftControl(QObject* parent = nullptr)
        : QObject(parent) {}

    Q_INVOKABLE void requestDialog() { emit dialogRequested(); }

signals:
    void dialogRequested();
};

} // namespace brixo
