/*
 * Renders an SVG into a transparent image, recolours that image and paints it onto the item. A
 * changed source or colour emits appearanceChanged, which the constructor ties to update(), and
 * the next paint() loads and renders the source afresh.
 */
#include "features/contact/tinted_svg.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace brixo {
namespace {

// "qrc:/a.svg" and ":/a.svg" both name the resource ":/a.svg".
QString filePathOf(const QUrl& url) {
    if (url.scheme() == u"qrc")
        return QLatin1Char(':') + url.path();
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
}

} // namespace

TintedSvg::TintedSvg(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &TintedSvg::appearanceChanged, this, [this] { update(); });
}

void TintedSvg::setSource(const QUrl& source) {
    if (source == m_source)
        return;
    m_source = source;
    emit appearanceChanged();
}

void TintedSvg::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    emit appearanceChanged();
}

void TintedSvg::paint(QPainter* painter) {
    const QSize size = boundingRect().size().toSize();
    if (m_source.isEmpty() || size.isEmpty())
        return;
    QSvgRenderer renderer(filePathOf(m_source));
    if (!renderer.isValid())
        return;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter tint(&image);
    renderer.render(&tint);
    // SourceIn takes the fill's colour scaled by the alpha already in the image, so soft edges
    // stay soft and empty pixels stay empty.
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(image.rect(), m_color);
    // Painting on the image must end before the image itself is drawn.
    tint.end();
    painter->drawImage(0, 0, image);
}

} // namespace brixo
