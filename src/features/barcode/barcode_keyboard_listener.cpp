#include "features/barcode/barcode_keyboard_listener.h"

#include "core/services/timer_durations.h"
#include "features/barcode/barcode_key_map.h"

#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace brixo {

BarcodeKeyboardListener::BarcodeKeyboardListener(QObject* parent)
    : QObject(parent) {
    m_pause.setSingleShot(true);
    // A coarse timer may end the pause 5 % early, cutting a slow scanner's code.
    m_pause.setTimerType(Qt::PreciseTimer);
    connect(&m_pause, &QTimer::timeout, this, &BarcodeKeyboardListener::deliverBuffer);
}

BarcodeKeyboardListener::~BarcodeKeyboardListener() {
    if (m_target)
        m_target->removeEventFilter(this);
}

QQuickItem* BarcodeKeyboardListener::target() const {
    return m_target;
}

void BarcodeKeyboardListener::setTarget(QQuickItem* target) {
    if (target == m_target)
        return;
    if (m_target) {
        m_target->removeEventFilter(this);
        disconnect(m_target, nullptr, this, nullptr);
    }
    m_target = target;
    m_pause.stop();
    m_buffer.clear();
    if (m_target) {
        m_target->installEventFilter(this);
        requestFocusAfterFirstFrame();
    }
    emit targetChanged();
}

void BarcodeKeyboardListener::requestFocusAfterFirstFrame() {
    if (m_focusRequested)
        return;
    QQuickWindow* window = m_target->window();
    if (!window) {
        connect(m_target, &QQuickItem::windowChanged, this,
                &BarcodeKeyboardListener::requestFocusAfterFirstFrame, Qt::SingleShotConnection);
        return;
    }
    m_focusRequested = true;
    auto focus = [this] {
        if (m_target && m_target->isVisible())
            m_target->forceActiveFocus();
    };
    connect(window, &QQuickWindow::frameSwapped, this, focus,
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    window->update();
}

bool BarcodeKeyboardListener::holdsFocus() const {
    return m_target && m_target->window() && m_target->window()->activeFocusItem() == m_target;
}

bool BarcodeKeyboardListener::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_target || event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->isAutoRepeat() || !holdsFocus())
        return false;
    if (endsBarcode(key->key())) {
        m_pause.stop();
        deliverBuffer();
        key->accept();
        return true;
    }
    const std::optional<QChar> character = barcodeCharacter(key->key(), key->text());
    if (!character)
        return false;
    m_buffer.append(*character);
    m_pause.start(timerDurations().barcodePause);
    key->accept();
    return true;
}

void BarcodeKeyboardListener::deliverBuffer() {
    const QString code = m_buffer.trimmed();
    m_buffer.clear();
    if (!code.isEmpty())
        emit codeScanned(code);
}

} // namespace brixo
