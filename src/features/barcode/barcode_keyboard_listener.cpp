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
    if (m_window)
        m_window->removeEventFilter(this);
}

QQuickItem* BarcodeKeyboardListener::target() const {
    return m_target;
}

void BarcodeKeyboardListener::setTarget(QQuickItem* target) {
    if (target == m_target)
        return;
    if (m_target)
        disconnect(m_target, nullptr, this, nullptr);
    m_target = target;
    m_pause.stop();
    m_buffer.clear();
    watchWindow();
    if (m_target) {
        connect(m_target, &QQuickItem::windowChanged, this, &BarcodeKeyboardListener::watchWindow);
        requestFocusAfterFirstFrame();
    }
    emit targetChanged();
}

// The keys are taken at the window, before the focused item gets them: a focused button or tile would
// otherwise keep them from the screen.
void BarcodeKeyboardListener::watchWindow() {
    QQuickWindow* window = m_target ? m_target->window() : nullptr;
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

void BarcodeKeyboardListener::requestFocusAfterFirstFrame() {
    if (m_focusRequested)
        return;
    QQuickWindow* window = m_target->window();
    if (!window) {
        connect(m_target, &QQuickItem::windowChanged, this,
                &BarcodeKeyboardListener::requestFocusAfterFirstFrame,
                static_cast<Qt::ConnectionType>(Qt::AutoConnection | Qt::SingleShotConnection));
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

// The shown screen takes the keys unless a text field has them or the focus is in a dialog or menu above it.
// Only the focused item itself counts as the text field: a button inside a field (its clear button) holds
// the focus after a click, and the keys it ignores would go on to the field around it.
bool BarcodeKeyboardListener::takesKeys() const {
    if (!m_target || !m_window || !m_target->isVisible() || !m_target->isEnabled())
        return false;
    QQuickItem* focused = m_window->activeFocusItem();
    if (focused && (focused->inherits("QQuickTextInput") || focused->inherits("QQuickTextEdit")))
        return false;
    for (QQuickItem* item = focused; item; item = item->parentItem()) {
        if (item == m_target)
            return true;
        if (item->inherits("QQuickPopupItem"))
            return false;
    }
    return true;
}

bool BarcodeKeyboardListener::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window || event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->isAutoRepeat() || !takesKeys())
        return false;
    if (key->key() == Qt::Key_Space && m_window->activeFocusItem() != m_target)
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
