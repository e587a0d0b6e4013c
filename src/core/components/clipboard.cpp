/*
 * Replaces the system clipboard's content with text handed over from QML.
 */
#include "core/components/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace brixo {

void Clipboard::setText(const QString& text) const {
    QGuiApplication::clipboard()->setText(text);
}

} // namespace brixo
