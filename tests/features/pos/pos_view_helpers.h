#pragma once

#include "core/theme/brixo_theme.h"
#include "screenshot_folder.h"

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace brixo::test {

// The first visible item of that objectName in the visual tree below item (delegates are only found there).
inline QQuickItem* named(QQuickItem* item, const QString& name) {
    if (item->objectName() == name && item->isVisible())
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = named(child, name))
            return found;
    return nullptr;
}

inline void click(QQuickWindow& window, QQuickItem* item) {
    ASSERT_TRUE(item);
    QTest::mouseClick(&window, Qt::LeftButton, {},
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

inline QString theme() {
    return BrixoTheme::instance()->dark() ? QStringLiteral("dark") : QStringLiteral("light");
}

// <name>.png in the screenshot folder (screenshot_folder.h).
inline void save(QQuickWindow& window, const QString& name) {
    QTest::qWait(80);
    const QString dir = screenshotFolder();
    const QImage image = window.grabWindow();
    ASSERT_FALSE(image.isNull());
    image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

} // namespace brixo::test
