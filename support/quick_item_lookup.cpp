/*
 * Searches an item tree depth first: a parent wins over its descendants, and an earlier child's
 * subtree over later siblings.
 */
#include "quick_item_lookup.h"

#include <QQuickItem>
#include <QString>

namespace brixo::test {

QQuickItem* findNamedItem(QQuickItem* root, const QString& name) {
    if (!root || root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findNamedItem(child, name))
            return found;
    return nullptr;
}

} // namespace brixo::test
