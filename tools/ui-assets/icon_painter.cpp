#include "tools/ui-assets/icon_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <functional>
#include <map>

namespace {

// Strokes are drawn with the pen, solids with the brush, both in the icon's colour.
void clock_face(QPainter& p)
{
    p.drawEllipse(QPointF(42, 50), 30, 30);
    p.drawLine(QPointF(42, 50), QPointF(42, 30));
    p.drawLine(QPointF(42, 50), QPointF(56, 58));
}

void magnifier(QPainter& p, bool plus)
{
    p.drawEllipse(QPointF(42, 42), 26, 26);
    p.drawLine(QPointF(61, 61), QPointF(86, 86));
    p.drawLine(QPointF(30, 42), QPointF(54, 42));
    if (plus)
        p.drawLine(QPointF(42, 30), QPointF(42, 54));
}

void triangle_right(QPainter& p, qreal left, qreal top, qreal width, qreal height)
{
    QPainterPath path;
    path.moveTo(left, top);
    path.lineTo(left + width, top + height / 2);
    path.lineTo(left, top + height);
    path.closeSubpath();
    p.fillPath(path, p.pen().color());
}

void chart_axes(QPainter& p)
{
    p.drawLine(QPointF(12, 12), QPointF(12, 88));
    p.drawLine(QPointF(12, 88), QPointF(90, 88));
}

void corners(QPainter& p, bool outward)
{
    // Four corner brackets: at the frame's corners for full screen, turned round near
    // the middle for the window.
    for (int sx : {-1, 1}) {
        for (int sy : {-1, 1}) {
            const qreal corner = outward ? 38 : 12;
            const qreal arm = outward ? 26 : -26;
            const QPointF c(50 + sx * corner, 50 + sy * corner);
            QPainterPath path;
            path.moveTo(c.x(), c.y() - sy * arm);
            path.lineTo(c);
            path.lineTo(c.x() - sx * arm, c.y());
            p.drawPath(path);
        }
    }
}

using Drawing = std::function<void(QPainter&)>;

const std::map<QString, Drawing>& drawings()
{
    static const std::map<QString, Drawing> table = {
        {QStringLiteral("alarm"), [](QPainter& p) {
             // A bell with its clapper.
             QPainterPath bell;
             bell.moveTo(20, 74);
             bell.cubicTo(30, 64, 26, 40, 34, 30);
             bell.cubicTo(42, 18, 58, 18, 66, 30);
             bell.cubicTo(74, 40, 70, 64, 80, 74);
             bell.closeSubpath();
             p.drawPath(bell);
             p.drawLine(QPointF(50, 12), QPointF(50, 20));
             p.setBrush(p.pen().color());
             p.drawEllipse(QPointF(50, 84), 7, 7);
         }},
        {QStringLiteral("light"), [](QPainter& p) {
             // Half sun, half moon: the theme switch.
             p.drawEllipse(QPointF(50, 50), 20, 20);
             QPainterPath half;
             half.moveTo(50, 30);
             half.arcTo(QRectF(30, 30, 40, 40), 90, 180);
             half.closeSubpath();
             p.fillPath(half, p.pen().color());
             for (int i = 0; i < 8; ++i) {
                 const qreal angle = qDegreesToRadians(i * 45.0);
                 p.drawLine(QPointF(50 + 29 * qCos(angle), 50 + 29 * qSin(angle)),
                            QPointF(50 + 42 * qCos(angle), 50 + 42 * qSin(angle)));
             }
         }},
        {QStringLiteral("settings"), [](QPainter& p) {
             // A gear of eight teeth.
             QPainterPath gear;
             for (int i = 0; i < 16; ++i) {
                 const qreal r = (i % 2 == 0) ? 42 : 32;
                 const qreal a0 = qDegreesToRadians(i * 22.5 - 8);
                 const qreal a1 = qDegreesToRadians(i * 22.5 + 8);
                 const QPointF p0(50 + r * qCos(a0), 50 + r * qSin(a0));
                 const QPointF p1(50 + r * qCos(a1), 50 + r * qSin(a1));
                 if (i == 0)
                     gear.moveTo(p0);
                 else
                     gear.lineTo(p0);
                 gear.lineTo(p1);
             }
             gear.closeSubpath();
             p.drawPath(gear);
             p.drawEllipse(QPointF(50, 50), 12, 12);
         }},
        {QStringLiteral("fullscreen"), [](QPainter& p) { corners(p, true); }},
        {QStringLiteral("windowed"), [](QPainter& p) {
             corners(p, false);
         }},
        {QStringLiteral("refresh"), [](QPainter& p) {
             p.drawArc(QRectF(18, 18, 64, 64), 60 * 16, 280 * 16);
             QPainterPath head;
             head.moveTo(74, 8);
             head.lineTo(78, 34);
             head.lineTo(54, 26);
             head.closeSubpath();
             p.fillPath(head, p.pen().color());
         }},
        {QStringLiteral("error"), [](QPainter& p) {
             QPainterPath warn;
             warn.moveTo(50, 10);
             warn.lineTo(92, 86);
             warn.lineTo(8, 86);
             warn.closeSubpath();
             p.drawPath(warn);
             p.drawLine(QPointF(50, 36), QPointF(50, 60));
             p.setBrush(p.pen().color());
             p.drawEllipse(QPointF(50, 73), 3, 3);
         }},
        {QStringLiteral("save"), [](QPainter& p) {
             // A tray with an arrow into it.
             p.drawLine(QPointF(50, 10), QPointF(50, 60));
             p.drawLine(QPointF(30, 42), QPointF(50, 62));
             p.drawLine(QPointF(70, 42), QPointF(50, 62));
             QPainterPath tray;
             tray.moveTo(12, 60);
             tray.lineTo(12, 88);
             tray.lineTo(88, 88);
             tray.lineTo(88, 60);
             p.drawPath(tray);
         }},
        {QStringLiteral("ico_zerolen"), [](QPainter& p) {
             // A warp drum and the arrow back to a zero mark.
             p.drawRoundedRect(QRectF(14, 14, 28, 72), 6, 6);
             p.drawLine(QPointF(28, 14), QPointF(28, 86));
             p.drawLine(QPointF(86, 50), QPointF(50, 50));
             p.drawLine(QPointF(62, 38), QPointF(50, 50));
             p.drawLine(QPointF(62, 62), QPointF(50, 50));
             p.drawEllipse(QRectF(66, 14, 18, 24));
         }},
        {QStringLiteral("screenshot"), [](QPainter& p) {
             p.drawRoundedRect(QRectF(10, 28, 80, 56), 8, 8);
             QPainterPath top;
             top.moveTo(34, 28);
             top.lineTo(40, 16);
             top.lineTo(60, 16);
             top.lineTo(66, 28);
             p.drawPath(top);
             p.drawEllipse(QPointF(50, 56), 16, 16);
         }},
        {QStringLiteral("view_screenshots"), [](QPainter& p) {
             p.drawRect(QRectF(26, 12, 62, 50));
             p.drawRect(QRectF(12, 36, 62, 50));
             QPainterPath hills;
             hills.moveTo(18, 80);
             hills.lineTo(36, 58);
             hills.lineTo(48, 70);
             hills.lineTo(56, 62);
             hills.lineTo(68, 80);
             p.drawPath(hills);
         }},
        {QStringLiteral("play"), [](QPainter& p) {
             p.drawEllipse(QPointF(50, 50), 40, 40);
             triangle_right(p, 38, 30, 30, 40);
         }},
        {QStringLiteral("trash"), [](QPainter& p) {
             p.drawLine(QPointF(14, 24), QPointF(86, 24));
             p.drawLine(QPointF(40, 24), QPointF(42, 12));
             p.drawLine(QPointF(42, 12), QPointF(58, 12));
             p.drawLine(QPointF(58, 12), QPointF(60, 24));
             QPainterPath can;
             can.moveTo(22, 24);
             can.lineTo(28, 88);
             can.lineTo(72, 88);
             can.lineTo(78, 24);
             p.drawPath(can);
             p.drawLine(QPointF(42, 38), QPointF(43, 76));
             p.drawLine(QPointF(58, 38), QPointF(57, 76));
         }},
        {QStringLiteral("folder"), [](QPainter& p) {
             QPainterPath folder;
             folder.moveTo(10, 84);
             folder.lineTo(10, 18);
             folder.lineTo(38, 18);
             folder.lineTo(46, 28);
             folder.lineTo(90, 28);
             folder.lineTo(90, 84);
             folder.closeSubpath();
             p.drawPath(folder);
             p.drawLine(QPointF(10, 40), QPointF(90, 40));
         }},
        {QStringLiteral("spread"), [](QPainter& p) {
             // The horizontal opening of the net: two arrows apart from the middle.
             p.drawLine(QPointF(50, 20), QPointF(50, 80));
             for (int side : {-1, 1}) {
                 p.drawLine(QPointF(50 + side * 8, 50), QPointF(50 + side * 40, 50));
                 p.drawLine(QPointF(50 + side * 40, 50), QPointF(50 + side * 28, 38));
                 p.drawLine(QPointF(50 + side * 40, 50), QPointF(50 + side * 28, 62));
             }
         }},
        {QStringLiteral("door"), [](QPainter& p) {
             // A trawl door: a tilted plate on its warp.
             QPainterPath plate;
             plate.moveTo(30, 20);
             plate.lineTo(74, 32);
             plate.lineTo(70, 88);
             plate.lineTo(26, 76);
             plate.closeSubpath();
             p.drawPath(plate);
             p.drawLine(QPointF(50, 52), QPointF(88, 8));
             p.drawLine(QPointF(36, 48), QPointF(64, 56));
         }},
        {QStringLiteral("close"), [](QPainter& p) {
             // The back arrow.
             p.drawLine(QPointF(84, 50), QPointF(18, 50));
             p.drawLine(QPointF(18, 50), QPointF(44, 24));
             p.drawLine(QPointF(18, 50), QPointF(44, 76));
         }},
        {QStringLiteral("graph_trawl"), [](QPainter& p) {
             chart_axes(p);
             // The bottom line and a net shape above it.
             QPainterPath bottom;
             bottom.moveTo(12, 78);
             bottom.cubicTo(36, 70, 60, 84, 90, 74);
             p.drawPath(bottom);
             QPainterPath net;
             net.moveTo(28, 30);
             net.lineTo(76, 44);
             net.lineTo(28, 58);
             net.closeSubpath();
             p.drawPath(net);
         }},
        {QStringLiteral("graph_tension"), [](QPainter& p) {
             chart_axes(p);
             QPainterPath line;
             line.moveTo(18, 70);
             line.lineTo(34, 44);
             line.lineTo(48, 58);
             line.lineTo(64, 24);
             line.lineTo(86, 40);
             p.drawPath(line);
         }},
        {QStringLiteral("time_zero_icos"), [](QPainter& p) {
             clock_face(p);
             p.drawEllipse(QRectF(72, 58, 18, 30));
         }},
        {QStringLiteral("time_minus"), [](QPainter& p) {
             clock_face(p);
             p.drawLine(QPointF(70, 80), QPointF(92, 80));
         }},
        {QStringLiteral("time_plus"), [](QPainter& p) {
             clock_face(p);
             p.drawLine(QPointF(70, 80), QPointF(92, 80));
             p.drawLine(QPointF(81, 69), QPointF(81, 91));
         }},
        {QStringLiteral("pl_play"), [](QPainter& p) { triangle_right(p, 24, 14, 60, 72); }},
        {QStringLiteral("pl_pause"), [](QPainter& p) {
             p.fillRect(QRectF(22, 14, 20, 72), p.pen().color());
             p.fillRect(QRectF(58, 14, 20, 72), p.pen().color());
         }},
        {QStringLiteral("pl_close"), [](QPainter& p) {
             p.drawLine(QPointF(18, 18), QPointF(82, 82));
             p.drawLine(QPointF(82, 18), QPointF(18, 82));
         }},
        {QStringLiteral("pl_files"), [](QPainter& p) {
             QPainterPath sheet;
             sheet.moveTo(20, 10);
             sheet.lineTo(62, 10);
             sheet.lineTo(80, 28);
             sheet.lineTo(80, 90);
             sheet.lineTo(20, 90);
             sheet.closeSubpath();
             p.drawPath(sheet);
             for (qreal y : {40.0, 56.0, 72.0})
                 p.drawLine(QPointF(32, y), QPointF(68, y));
         }},
        {QStringLiteral("marker"), [](QPainter& p) {
             // A flag on its pole: marks the present moment.
             p.drawLine(QPointF(26, 90), QPointF(26, 10));
             QPainterPath flag;
             flag.moveTo(26, 12);
             flag.lineTo(82, 28);
             flag.lineTo(26, 46);
             flag.closeSubpath();
             p.fillPath(flag, p.pen().color());
         }},
        {QStringLiteral("mk_shot"), [](QPainter& p) {
             // The gear going out: an arrow down through the sea surface.
             p.drawLine(QPointF(10, 30), QPointF(90, 30));
             p.drawLine(QPointF(50, 8), QPointF(50, 88));
             p.drawLine(QPointF(50, 88), QPointF(30, 66));
             p.drawLine(QPointF(50, 88), QPointF(70, 66));
         }},
        {QStringLiteral("mk_bottom"), [](QPainter& p) {
             // The net resting on the bottom line.
             QPainterPath net;
             net.moveTo(14, 70);
             net.lineTo(50, 24);
             net.lineTo(86, 70);
             net.closeSubpath();
             p.drawPath(net);
             p.drawLine(QPointF(6, 86), QPointF(94, 86));
         }},
        {QStringLiteral("mk_haul"), [](QPainter& p) {
             // The gear coming in: an arrow up through the sea surface.
             p.drawLine(QPointF(10, 70), QPointF(90, 70));
             p.drawLine(QPointF(50, 92), QPointF(50, 12));
             p.drawLine(QPointF(50, 12), QPointF(30, 34));
             p.drawLine(QPointF(50, 12), QPointF(70, 34));
         }},
        {QStringLiteral("mk_catch"), [](QPainter& p) {
             // A fish.
             QPainterPath body;
             body.moveTo(12, 50);
             body.cubicTo(30, 22, 60, 22, 74, 50);
             body.cubicTo(60, 78, 30, 78, 12, 50);
             p.drawPath(body);
             QPainterPath tail;
             tail.moveTo(74, 50);
             tail.lineTo(92, 32);
             tail.lineTo(92, 68);
             tail.closeSubpath();
             p.drawPath(tail);
             p.drawPoint(QPointF(28, 46));
         }},
        {QStringLiteral("mk_note"), [](QPainter& p) {
             // A note: a sheet with two lines of writing.
             p.drawRect(QRectF(18, 14, 64, 72));
             p.drawLine(QPointF(30, 38), QPointF(70, 38));
             p.drawLine(QPointF(30, 58), QPointF(60, 58));
         }},
        {QStringLiteral("mag_minus"), [](QPainter& p) { magnifier(p, false); }},
        {QStringLiteral("mag_plus"), [](QPainter& p) { magnifier(p, true); }},
    };
    return table;
}

} // namespace

QStringList IconPainter::names()
{
    QStringList list;
    for (const auto& entry : drawings())
        list << entry.first;
    return list;
}

QImage IconPainter::paint(const QString& name, const QColor& color, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 100.0, size / 100.0);
    p.setPen(QPen(color, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (!draw(p, name))
        return QImage();
    p.end();
    return image;
}

bool IconPainter::draw(QPainter& p, const QString& name)
{
    const auto it = drawings().find(name);
    if (it == drawings().end())
        return false;
    it->second(p);
    return true;
}
