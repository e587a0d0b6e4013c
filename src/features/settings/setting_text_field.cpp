/*
 * Keeps the text being typed beside the stored value and turns Enter and a lost focus into save
 * signals; m_stored itself changes only through setStored.
 */
#include "features/settings/setting_text_field.h"

namespace brixo {

SettingTextField::SettingTextField(QObject* parent)
    : QObject(parent) {}

void SettingTextField::setStored(const QString& stored) {
    // The first call emits storedChanged even for an empty value that equals the initial m_stored.
    const bool first = !m_storedOnce;
    m_storedOnce = true;
    if (!first && stored == m_stored)
        return;
    m_stored = stored;
    emit storedChanged();
    if (stored != m_text)
        setText(stored);
}

void SettingTextField::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
}

void SettingTextField::enterPressed() {
    emit save(m_text);
}

void SettingTextField::focusChanged(bool focused) {
    if (focused) {
        m_savedSinceLeaving = false;
        return;
    }
    if (m_savedSinceLeaving)
        return;
    // Set before the emit, so a focus loss raised while save is being handled does not save again.
    m_savedSinceLeaving = true;
    emit save(m_text);
}

} // namespace brixo
