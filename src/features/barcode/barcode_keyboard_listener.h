#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// Turns a keyboard-wedge scanner's fast key presses into codes while the target item itself, not a text
// field inside it, holds the window's focus. It asks for that focus once, after the target's first frame.
// A code ends with Enter or with the pause of the timer durations after its last accepted key; keys that
// add no character reach the screen as usual.
class BarcodeKeyboardListener : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)

public:
    explicit BarcodeKeyboardListener(QObject* parent = nullptr);
    ~BarcodeKeyboardListener() override;

    [[nodiscard]] QQuickItem* target() const;
    void setTarget(QQuickItem* target);

signals:
    void targetChanged();
    void codeScanned(const QString& code);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] bool holdsFocus() const;
    void requestFocusAfterFirstFrame();
    void deliverBuffer();

    QPointer<QQuickItem> m_target;
    QString m_buffer;
    QTimer m_pause;
    bool m_focusRequested = false;
};

} // namespace brixo
