/*
 * Paints named icons as vector shapes in a space of 100 by 100 units, which paint() scales to the
 * requested pixel size. paint() prepares a transparent image, a round-ended pen and an empty
 * brush, then draw() looks the name up in a shared table and runs the stored drawing. The drawings
 * take their colour from the painter's pen, so that pen must be set before draw() is called.
 * names() walks the same table, so each name it returns is one that draw() can find.
 */
#include "tools/ui-assets/icon_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <utility>

namespace {

// Strokes are drawn with the pen, solids with the brush, both in the icon's colour.
void clock_face(QPainter& p)
{
    // The face sits left of the middle to leave the lower right free for the mark its callers add.
    // A stroke starting at (70, 80) is about 41 units from the centre, clear of the ring of radius
    // 30 even with the pen's width.
    p.drawEllipse(QPointF(42, 50), 30, 30);
    p.drawLine(QPointF(42, 50), QPointF(42, 30));
    p.drawLine(QPointF(42, 50), QPointF(56, 58));
}

void magnifier(QPainter& p, bool plus)
{
    p.drawEllipse(QPointF(42, 42), 26, 26);
    // The handle starts about 27 units from the lens centre along the diagonal, just at the rim of
    // radius 26, so that the two strokes join.
    p.drawLine(QPointF(61, 61), QPointF(86, 86));
    p.drawLine(QPointF(30, 42), QPointF(54, 42));
    if (plus)
        p.drawLine(QPointF(42, 30), QPointF(42, 54));
}

// Straight lines through the points, the last back to the first if closed.
QPainterPath polyline(std::initializer_list<QPointF> points, bool closed)
{
    QPainterPath path;
    for (const QPointF& point : points) {
        // The first point must be a moveTo: a lineTo on an empty path would draw a line from (0,
        // 0).
        if (path.elementCount() == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    if (closed)
        path.closeSubpath();
    return path;
}

void triangle_right(QPainter& p, qreal left, qreal top, qreal width, qreal height)
{
    // fillPath draws no outline, so the triangle keeps exactly to its box, with the tip halfway
    // down the right side: (38, 30, 30, 40) puts it at (68, 50). The colour comes from the pen
    // because the brush is normally empty.
    p.fillPath(polyline({{left, top}, {left + width, top + height / 2}, {left, top + height}}, true), p.pen().color());
}

// A straight arrow from tail to tip, its two barbs reaching `back` along the shaft from
// the tip and `aside` off it. The barbs go in one order whatever the direction (the left
// one first, the upper one where they stand one above the other), so the strokes
// overlapping at the tip blend alike.
void arrow(QPainter& p, const QPointF& tail, const QPointF& tip, qreal back, qreal aside)
{
    // Tail and tip must differ, since the shaft is divided by its own length to get a unit vector.
    const QPointF shaft = tip - tail;
    const QPointF along = shaft / std::hypot(shaft.x(), shaft.y());
    const QPointF across(-along.y(), along.x());
    QPointF first = tip - back * along + aside * across;
    QPointF second = tip - back * along - aside * across;
    // Comparing x first and then y gives the fixed order. For an arrow from (58, 50) to (90, 50)
    // with 12 and 12, first starts as (78, 62) and second as (78, 38), so they are swapped and the
    // upper barb is drawn first.
    if (std::make_pair(second.x(), second.y()) < std::make_pair(first.x(), first.y()))
        std::swap(first, second);
    p.drawLine(tail, tip);
    p.drawLine(tip, first);
    p.drawLine(tip, second);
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
            // The sign of the arm turns the bracket round. Outward, the top left corner is at (12,
            // 12) with arms reaching in to 38; otherwise it is at (38, 38) with arms reaching out
            // to 12. Both forms therefore cover the same squares.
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
    // Built once, on the first call, and shared from then on. The map orders its entries by key,
    // not as written here, and keeps just one entry per key, so a new icon needs a name of its
    // own.
    static const std::map<QString, Drawing> table = {
        {QStringLiteral("alarm"), [](QPainter& p) {
             // A bell with its clapper.
             QPainterPath bell;
             // The outline mirrors about x = 50. Its top curve peaks at y = 21, where the short
             // stem drawn below from y = 12 to 20 meets it.
             bell.moveTo(20, 74);
             bell.cubicTo(30, 64, 26, 40, 34, 30);
             bell.cubicTo(42, 18, 58, 18, 66, 30);
             bell.cubicTo(74, 40, 70, 64, 80, 74);
             bell.closeSubpath();
             p.drawPath(bell);
             p.drawLine(QPointF(50, 12), QPointF(50, 20));
             // The brush is set after the bell has been outlined; set earlier, it would fill the
             // bell as well. It need not be reset, as paint() uses a new painter for each icon.
             p.setBrush(p.pen().color());
             p.drawEllipse(QPointF(50, 84), 7, 7);
         }},
        {QStringLiteral("light"), [](QPainter& p) {
             // Half sun, half moon: the theme switch.
             p.drawEllipse(QPointF(50, 50), 20, 20);
             QPainterPath half;
             half.moveTo(50, 30);
             // Qt measures angles counter-clockwise from three o'clock, so this runs from the top
             // through the left side to the bottom. The path already starts at the top, and
             // closing it adds the straight edge down the middle.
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
             // Even steps are tooth tips at radius 42, odd ones the gaps at 32. Each flat spans 8
             // degrees either side of its step of 22.5, so step 0 ends at 8 degrees and step 1
             // begins at 14.5; the 6.5 degrees between them become the sloping flank.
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
             // drawArc counts in sixteenths of a degree. The arc starts at 60 degrees and sweeps
             // 280 counter-clockwise, leaving a gap of 80 on the right; its start, near (66, 22),
             // lies under the arrowhead filled next.
             p.drawArc(QRectF(18, 18, 64, 64), 60 * 16, 280 * 16);
             p.fillPath(polyline({{74, 8}, {78, 34}, {54, 26}}, true), p.pen().color());
         }},
        {QStringLiteral("error"), [](QPainter& p) {
             p.drawPath(polyline({{50, 10}, {92, 86}, {8, 86}}, true));
             p.drawLine(QPointF(50, 36), QPointF(50, 60));
             // Set after the triangle is drawn, so that just the dot of the exclamation mark is
             // filled.
             p.setBrush(p.pen().color());
             p.drawEllipse(QPointF(50, 73), 3, 3);
         }},
        {QStringLiteral("save"), [](QPainter& p) {
             // A tray with an arrow into it.
             p.drawLine(QPointF(50, 10), QPointF(50, 60));
             p.drawLine(QPointF(30, 42), QPointF(50, 62));
             p.drawLine(QPointF(70, 42), QPointF(50, 62));
             p.drawPath(polyline({{12, 60}, {12, 88}, {88, 88}, {88, 60}}, false));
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
             // Left open at the bottom, where the top edge of the body at y = 28 closes the shape.
             p.drawPath(polyline({{34, 28}, {40, 16}, {60, 16}, {66, 28}}, false));
             p.drawEllipse(QPointF(50, 56), 16, 16);
         }},
        {QStringLiteral("view_screenshots"), [](QPainter& p) {
             p.drawRect(QRectF(26, 12, 62, 50));
             p.drawRect(QRectF(12, 36, 62, 50));
             p.drawPath(polyline({{18, 80}, {36, 58}, {48, 70}, {56, 62}, {68, 80}}, false));
         }},
        {QStringLiteral("play"), [](QPainter& p) {
             p.drawEllipse(QPointF(50, 50), 40, 40);
             // The box runs from 38 to 68 instead of being centred on 50, because a triangle's
             // weight lies towards its flat side: its centroid is at 38 + 30 / 3 = 48, near the
             // middle of the ring.
             triangle_right(p, 38, 30, 30, 40);
         }},
        {QStringLiteral("trash"), [](QPainter& p) {
             p.drawLine(QPointF(14, 24), QPointF(86, 24));
             p.drawLine(QPointF(40, 24), QPointF(42, 12));
             p.drawLine(QPointF(42, 12), QPointF(58, 12));
             p.drawLine(QPointF(58, 12), QPointF(60, 24));
             p.drawPath(polyline({{22, 24}, {28, 88}, {72, 88}, {78, 24}}, false));
             p.drawLine(QPointF(42, 38), QPointF(43, 76));
             p.drawLine(QPointF(58, 38), QPointF(57, 76));
         }},
        {QStringLiteral("folder"), [](QPainter& p) {
             p.drawPath(polyline({{10, 84}, {10, 18}, {38, 18}, {46, 28}, {90, 28}, {90, 84}}, true));
             p.drawLine(QPointF(10, 40), QPointF(90, 40));
         }},
        {QStringLiteral("spread"), [](QPainter& p) {
             // The horizontal opening of the net: two arrows apart from the middle.
             p.drawLine(QPointF(50, 20), QPointF(50, 80));
             // Mirrored by the sign of side: the tails are at 42 and 58, the tips at 10 and 90.
             for (int side : {-1, 1})
                 arrow(p, QPointF(50 + side * 8, 50), QPointF(50 + side * 40, 50), 12, 12);
         }},
        {QStringLiteral("door"), [](QPainter& p) {
             // A trawl door: a tilted plate on its warp.
             p.drawPath(polyline({{30, 20}, {74, 32}, {70, 88}, {26, 76}}, true));
             p.drawLine(QPointF(50, 52), QPointF(88, 8));
             p.drawLine(QPointF(36, 48), QPointF(64, 56));
         }},
        {QStringLiteral("close"), [](QPainter& p) {
             // The back arrow.
             arrow(p, QPointF(84, 50), QPointF(18, 50), 26, 26);
         }},
        {QStringLiteral("graph_trawl"), [](QPainter& p) {
             chart_axes(p);
             // The bottom line and a net shape above it.
             QPainterPath bottom;
             bottom.moveTo(12, 78);
             // A Bezier curve stays within the bounds of its control points, here y from 70 to 84,
             // so it keeps between the net, whose lowest point is 58, and the axis at 88.
             bottom.cubicTo(36, 70, 60, 84, 90, 74);
             p.drawPath(bottom);
             p.drawPath(polyline({{28, 30}, {76, 44}, {28, 58}}, true));
         }},
        {QStringLiteral("graph_tension"), [](QPainter& p) {
             chart_axes(p);
             p.drawPath(polyline({{18, 70}, {34, 44}, {48, 58}, {64, 24}, {86, 40}}, false));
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
             // The bars run from y = 14 to 86, the same height as the pl_play triangle, and lie
             // evenly about x = 50.
             p.fillRect(QRectF(22, 14, 20, 72), p.pen().color());
             p.fillRect(QRectF(58, 14, 20, 72), p.pen().color());
         }},
        {QStringLiteral("pl_close"), [](QPainter& p) {
             p.drawLine(QPointF(18, 18), QPointF(82, 82));
             p.drawLine(QPointF(82, 18), QPointF(18, 82));
         }},
        {QStringLiteral("pl_files"), [](QPainter& p) {
             p.drawPath(polyline({{20, 10}, {62, 10}, {80, 28}, {80, 90}, {20, 90}}, true));
             for (qreal y : {40.0, 56.0, 72.0})
                 p.drawLine(QPointF(32, y), QPointF(68, y));
         }},
        {QStringLiteral("marker"), [](QPainter& p) {
             // A flag on its pole: marks the present moment.
             p.drawLine(QPointF(26, 90), QPointF(26, 10));
             p.fillPath(polyline({{26, 12}, {82, 28}, {26, 46}}, true), p.pen().color());
         }},
        {QStringLiteral("mk_shot"), [](QPainter& p) {
             // The gear going out: an arrow down through the sea surface.
             p.drawLine(QPointF(10, 30), QPointF(90, 30));
             arrow(p, QPointF(50, 8), QPointF(50, 88), 22, 20);
         }},
        {QStringLiteral("mk_bottom"), [](QPainter& p) {
             // The net resting on the bottom line.
             p.drawPath(polyline({{14, 70}, {50, 24}, {86, 70}}, true));
             p.drawLine(QPointF(6, 86), QPointF(94, 86));
         }},
        {QStringLiteral("mk_haul"), [](QPainter& p) {
             // The gear coming in: an arrow up through the sea surface.
             p.drawLine(QPointF(10, 70), QPointF(90, 70));
             // The barbs end at y = 12 + 22 = 34, well clear of the surface line at 70.
             arrow(p, QPointF(50, 92), QPointF(50, 12), 22, 20);
         }},
        {QStringLiteral("mk_catch"), [](QPainter& p) {
             // A fish.
             QPainterPath body;
             body.moveTo(12, 50);
             body.cubicTo(30, 22, 60, 22, 74, 50);
             // The lower curve mirrors the upper one about y = 50 and returns to the starting
             // point, so the body needs no closeSubpath. The tail begins at the same point (74,
             // 50).
             body.cubicTo(60, 78, 30, 78, 12, 50);
             p.drawPath(body);
             p.drawPath(polyline({{74, 50}, {92, 32}, {92, 68}}, true));
             // With a round-capped pen a point comes out as a dot as wide as the pen, which makes
             // the eye.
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
    // Follows the map's key order, so the list comes out sorted.
    for (const auto& entry : drawings())
        list << entry.first;
    return list;
}

QImage IconPainter::paint(const QString& name, const QColor& color, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it must be cleared before anything is blended
    // onto it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The scale applies to the pen too: at size 48 its width of 7 units becomes 3.36 pixels, so
    // strokes keep their proportion at any size.
    p.scale(size / 100.0, size / 100.0);
    p.setPen(QPen(color, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // An unknown name yields a null image, not a blank one, so callers can test for it with
    // isNull().
    if (!draw(p, name))
        return QImage();
    // Painting ends before the image is returned, so that no painter is still active on it.
    p.end();
    return image;
}

bool IconPainter::draw(QPainter& p, const QString& name)
{
    // The name must match a key exactly, including case. When none does, the painter is left
    // untouched.
    const auto it = drawings().find(name);
    if (it == drawings().end())
        return false;
    it->second(p);
    return true;
}
