#pragma once

class QQuickItem;
class QString;

namespace brixo::test {

// The first item named `name` in the item tree under `root` (itself included), depth first, or null.
// Loaded pages and delegates hang in the item tree, not always among the window's object children, so
// QObject::findChild misses them.
[[nodiscard]] QQuickItem* findNamedItem(QQuickItem* root, const QString& name);

} // namespace brixo::test
