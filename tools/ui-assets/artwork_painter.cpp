#include "tools/ui-assets/artwork_painter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

QImage transparent_image(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

QImage ArtworkPainter::background() const
{
    // The window shows bg darkened 1.5 (see the main window); the tile stays within a
    // few steps of it, so a night bridge sees no bright specks.
    const QColor base = m_palette.bg.darker(150);
    QImage image(128, 128, QImage::Format_RGB32);
    image.fill(base);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor line = base.lighter(118);
    p.setPen(QPen(line, 1));
    // Diagonal lines one tile apart in both directions: seamless when tiled.
    for (int offset = -128; offset <= 128; offset += 32) {
        p.drawLine(QPointF(offset, 0), QPointF(offset + 128, 128));
        p.drawLine(QPointF(offset + 128, 0), QPointF(offset, 128));
    }
    return image;
}

QImage ArtworkPainter::logo() const
{
    QImage image = transparent_image(256, 256);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ring = m_palette.main;
    const QColor fill = m_palette.light;
    p.setPen(QPen(ring, 10));
    p.setBrush(fill.darker(130));
    p.drawEllipse(QPointF(128, 128), 116, 116);
    // The drum.
    p.setPen(QPen(ring, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(72, 56, 112, 44), 12, 12);
    p.drawLine(QPointF(100, 56), QPointF(100, 100));
    p.drawLine(QPointF(156, 56), QPointF(156, 100));
    // Two warps into the sea, one per side in the warp colours.
    p.setPen(QPen(m_palette.port, 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(100, 100), QPointF(72, 190));
    p.setPen(QPen(m_palette.starboard, 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(156, 100), QPointF(184, 190));
    // The wave line.
    QPainterPath wave;
    wave.moveTo(40, 160);
    for (int i = 0; i < 4; ++i)
        wave.quadTo(QPointF(62 + i * 44, 144 + (i % 2) * 32), QPointF(84 + i * 44, 160));
    p.setPen(QPen(ring, 7, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(wave);
    return image;
}

QImage ArtworkPainter::button(int state) const
{
    // 48 x 48 with 16-pixel corners: the border image keeps them, stretches the middle.
    QImage image = transparent_image(48, 48);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QColor face = m_palette.bg;
    QColor edge = m_palette.focus;
    switch (state) {
    case 1: face = m_palette.focus; edge = m_palette.focus.lighter(140); break;
    case 2: face = m_palette.light.darker(150); edge = m_palette.light; break;
    case 3: face = m_palette.bg.darker(200); edge = m_palette.focus.darker(200); break;
    default: break;
    }
    QLinearGradient gradient(0, 0, 0, 48);
    gradient.setColorAt(0, face.lighter(state == 3 ? 100 : 115));
    gradient.setColorAt(1, face.darker(state == 3 ? 100 : 120));
    p.setBrush(gradient);
    p.setPen(QPen(edge, 2));
    p.drawRoundedRect(QRectF(1, 1, 46, 46), 8, 8);
    return image;
}

QImage ArtworkPainter::toolbar() const
{
    QImage image(256, 64, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient gradient(0, 0, 0, 64);
    gradient.setColorAt(0, m_palette.bg.lighter(125));
    gradient.setColorAt(1, m_palette.bg.darker(140));
    p.fillRect(image.rect(), gradient);
    p.setPen(QPen(m_palette.focus, 2));
    p.drawLine(0, 63, 256, 63);
    p.setPen(QPen(m_palette.bg.lighter(150), 1));
    p.drawLine(0, 0, 256, 0);
    return image;
}
