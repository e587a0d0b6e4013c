#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// Turns a keyboard-wedge scanner's fast key presses into codes while the target screen is shown and no text
// field or dialog holds the window's focus: a button or tile clicked last keeps no key from it. It asks for
// the focus once, after the target's first frame. A code ends with Enter or with the pause of the timer
// durations after its last accepted key; keys that add no character reach the screen as usual, and so does
// Space for a focused control, which it presses.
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
    [[nodiscard]] bool takesKeys() const;
    void watchWindow();
    void requestFocusAfterFirstFrame();
    void deliverBuffer();

    QPointer<QQuickItem> m_target;
    QPointer<QQuickWindow> m_window;
    QString m_buffer;
    QTimer m_pause;
    bool m_focusRequested = false;
};

} // namespace brixo
