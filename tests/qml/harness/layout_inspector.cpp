#include "tests/qml/harness/layout_inspector.h"

#include <QJSValue>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>

namespace {

// Rounding of anchors and layouts leaves fractions of a pixel; what a person sees
// starts above that.
constexpr qreal tolerance = 1.0;

qreal effective_opacity(const QQuickItem* item)
{
    qreal opacity = 1;
    for (const QQuickItem* i = item; i; i = i->parentItem())
        opacity *= i->opacity();
    return opacity;
}

bool arranges_children(const QQuickItem* item)
{
    return item->inherits("QQuickLayout") || item->inherits("QQuickBasePositioner");
}

bool meaningful_overlap(const QRectF& a, const QRectF& b)
{
    const QRectF both = a.intersected(b);
    return both.width() > tolerance && both.height() > tolerance;
}

bool inside(const QRectF& inner, const QRectF& outer, qreal slack = tolerance)
{
    return outer.adjusted(-slack, -slack, slack, slack).contains(inner);
}

// Texts aligned on a shared baseline stand a pixel or two above or below their row.
constexpr qreal baseline_slack = 3.0;

QString rect_text(const QRectF& r)
{
    return QStringLiteral("(%1,%2 %3x%4)")
        .arg(qRound(r.x()))
        .arg(qRound(r.y()))
        .arg(qRound(r.width()))
        .arg(qRound(r.height()));
}

// What a person operates: buttons, combo boxes, spin boxes, switches, text entries, and
// the mouse areas that make a label or a frame clickable. A mouse area as large as a
// quarter of the screen is a drag surface (a chart), not a control.
bool is_control(const QQuickItem* item, const QQuickItem* root)
{
    if (!item->isEnabled())
        return false;
    if (item->inherits("QQuickAbstractButton") || item->inherits("QQuickComboBox")
        || item->inherits("QQuickSpinBox") || item->inherits("QQuickSlider") || item->inherits("QQuickTextInput")
        || item->inherits("QQuickTextEdit"))
        return true;
    if (item->inherits("QQuickMouseArea"))
        return item->width() * item->height() < 0.25 * root->width() * root->height();
    return false;
}

void check_layout(const QQuickItem* layout, QStringList& faults)
{
    QList<const QQuickItem*> children;
    for (const QQuickItem* child : layout->childItems()) {
        if (LayoutInspector::shown(child))
            children.append(child);
    }
    const QRectF own = LayoutInspector::scene_rect(layout);
    for (int i = 0; i < children.size(); ++i) {
        const QRectF a = LayoutInspector::scene_rect(children[i]);
        if (!inside(a, own, baseline_slack))
            faults << QStringLiteral("%1 %2 sticks out of its layout %3 %4")
                          .arg(LayoutInspector::describe(children[i]), rect_text(a),
                               LayoutInspector::describe(layout), rect_text(own));
        for (int j = i + 1; j < children.size(); ++j) {
            const QRectF b = LayoutInspector::scene_rect(children[j]);
            if (meaningful_overlap(a, b))
                faults << QStringLiteral("%1 %2 overlaps %3 %4")
                              .arg(LayoutInspector::describe(children[i]), rect_text(a),
                                   LayoutInspector::describe(children[j]), rect_text(b));
        }
    }
}

// A row of texts (a number and its unit, a title and its caption) reads left to right
// whatever mirroring the row inherits.
void check_reading_order(const QQuickItem* row, QStringList& faults)
{
    QList<const QQuickItem*> texts;
    for (const QQuickItem* child : row->childItems()) {
        if (!LayoutInspector::shown(child))
            continue;
        if (!child->inherits("QQuickText"))
            return;
        texts.append(child);
    }
    for (int i = 1; i < texts.size(); ++i) {
        if (texts[i]->x() < texts[i - 1]->x())
            faults << QStringLiteral("%1 \"%2\" stands before \"%3\": the row reads right to left")
                          .arg(LayoutInspector::describe(row), texts[i]->property("text").toString(),
                               texts[i - 1]->property("text").toString());
    }
}

void check_text(const QQuickItem* text, const QQuickItem* root, qreal min_text_px, QStringList& faults)
{
    const QString shown_text = text->property("text").toString();
    if (shown_text.trimmed().isEmpty())
        return;
    const QString name = LayoutInspector::describe(text) + QStringLiteral(" \"") + shown_text + QLatin1Char('"');
    const QJSValue font_info = text->property("fontInfo").value<QJSValue>();
    const qreal pixel_size = font_info.property(QStringLiteral("pixelSize")).toNumber();
    if (pixel_size > 0 && pixel_size < min_text_px)
        faults << QStringLiteral("%1 is shrunk to %2 px").arg(name).arg(pixel_size);
    if (text->property("truncated").toBool())
        faults << QStringLiteral("%1 is cut short").arg(name);
    // The painted text, wherever its alignment puts it.
    const QRectF painted = text->boundingRect();
    if (!inside(painted, QRectF(0, 0, text->width(), text->height())))
        faults << QStringLiteral("%1 %2 spills out of its box %3x%4")
                      .arg(name, rect_text(painted))
                      .arg(qRound(text->width()))
                      .arg(qRound(text->height()));
    // A list or a scrolled page cuts its rows at its edges by design: what it holds is
    // brought into view by scrolling.
    for (const QQuickItem* outer = text->parentItem(); outer && outer != root; outer = outer->parentItem()) {
        if (outer->inherits("QQuickFlickable") || outer->inherits("QQuickScrollView"))
            return;
    }
    const QRectF on_screen = text->mapRectToScene(painted);
    for (const QQuickItem* outer = text->parentItem(); outer; outer = outer->parentItem()) {
        if (outer->clip() || outer == root) {
            const QRectF bounds = LayoutInspector::scene_rect(outer);
            if (!inside(on_screen, bounds))
                faults << QStringLiteral("%1 %2 is clipped by %3 %4")
                              .arg(name, rect_text(on_screen), LayoutInspector::describe(outer), rect_text(bounds));
        }
        if (outer == root)
            break;
    }
}

void walk(const QQuickItem* item, const QQuickItem* root, qreal min_text_px, QStringList& faults)
{
    if (!LayoutInspector::shown(item))
        return;
    if (arranges_children(item))
        check_layout(item, faults);
    if (item->inherits("QQuickRow"))
        check_reading_order(item, faults);
    if (item->inherits("QQuickText"))
        check_text(item, root, min_text_px, faults);
    for (const QQuickItem* child : item->childItems())
        walk(child, root, min_text_px, faults);
}

// The part of the item that is seen: its clipping ancestors cut it.
QRectF visible_rect(const QQuickItem* item)
{
    QRectF seen = LayoutInspector::scene_rect(item);
    for (const QQuickItem* outer = item->parentItem(); outer; outer = outer->parentItem()) {
        if (outer->clip())
            seen = seen.intersected(LayoutInspector::scene_rect(outer));
    }
    return seen;
}

// A button on a clickable surface (a row of a list, a chart's drag area) lies on it by
// design, even where it hangs over the surface's edge; what counts is two controls of
// like size that run into each other.
bool is_surface_for(const QQuickItem* surface, const QRectF& rs, const QRectF& ro)
{
    return surface->inherits("QQuickMouseArea")
        && (rs.contains(ro) || rs.width() * rs.height() >= 4 * ro.width() * ro.height());
}

bool on_surface(const QQuickItem* a, const QRectF& ra, const QQuickItem* b, const QRectF& rb)
{
    return is_surface_for(a, ra, rb) || is_surface_for(b, rb, ra);
}

// The controls a person may reach, each with the popup it lies in (none for the page):
// a popup covers the page on purpose, so only controls of one layer are compared.
struct PlacedControl {
    const QQuickItem* item;
    const QQuickItem* layer;
};

void collect_controls(const QQuickItem* item, const QQuickItem* root, const QQuickItem* layer,
                      QList<PlacedControl>& controls)
{
    if (!LayoutInspector::shown(item))
        return;
    if (item->inherits("QQuickPopupItem"))
        layer = item;
    if (is_control(item, root)) {
        controls.append(PlacedControl{item, layer});
        return;
    }
    for (const QQuickItem* child : item->childItems())
        collect_controls(child, root, layer, controls);
}

void check_controls_apart(const QQuickItem* root, QStringList& faults)
{
    QList<PlacedControl> controls;
    collect_controls(root, root, nullptr, controls);
    for (int i = 0; i < controls.size(); ++i) {
        const QRectF a = visible_rect(controls[i].item);
        for (int j = i + 1; j < controls.size(); ++j) {
            if (controls[i].layer != controls[j].layer)
                continue;
            const QRectF b = visible_rect(controls[j].item);
            if (meaningful_overlap(a, b) && !on_surface(controls[i].item, a, controls[j].item, b))
                faults << QStringLiteral("control %1 %2 overlaps control %3 %4")
                              .arg(LayoutInspector::describe(controls[i].item), rect_text(a),
                                   LayoutInspector::describe(controls[j].item), rect_text(b));
        }
    }
}

void find_covered(const QQuickItem* item, const QQuickItem* overlay, const QQuickItem* root, QStringList& covered)
{
    if (item == overlay || !LayoutInspector::shown(item))
        return;
    if (is_control(item, root)) {
        const QRectF own = visible_rect(item);
        const QRectF over = LayoutInspector::scene_rect(overlay);
        // What lies on a clickable surface (a chart's drag area) by design covers none of it.
        if (meaningful_overlap(own, over) && !is_surface_for(item, own, over))
            covered << QStringLiteral("%1 %2 lies under %3 %4")
                           .arg(LayoutInspector::describe(item), rect_text(own), LayoutInspector::describe(overlay),
                                rect_text(over));
        return;
    }
    for (const QQuickItem* child : item->childItems())
        find_covered(child, overlay, root, covered);
}

QString own_name(const QQuickItem* item)
{
    if (!item->objectName().isEmpty())
        return item->objectName();
    if (QQmlContext* context = qmlContext(item)) {
        const QString id = context->nameForObject(const_cast<QQuickItem*>(item));
        if (!id.isEmpty())
            return id;
    }
    return QString();
}

}  // namespace

QStringList LayoutInspector::faults(QQuickItem* root, qreal min_text_px)
{
    QStringList found;
    if (root) {
        walk(root, root, min_text_px, found);
        check_controls_apart(root, found);
    }
    found.removeDuplicates();
    return found;
}

QStringList LayoutInspector::covered_controls(QQuickItem* overlay, QQuickItem* root)
{
    QStringList found;
    if (overlay && root && shown(overlay))
        find_covered(root, overlay, root, found);
    return found;
}

bool LayoutInspector::shown(const QQuickItem* item)
{
    return item->isVisible() && effective_opacity(item) > 0.01 && item->width() > 0.5 && item->height() > 0.5;
}

QString LayoutInspector::describe(const QQuickItem* item)
{
    QStringList names;
    QString own = own_name(item);
    names << (own.isEmpty() ? QString::fromLatin1(item->metaObject()->className()).section(QLatin1Char('_'), 0, 0)
                            : own);
    // Two named ancestors are enough to find the item in its file.
    for (const QQuickItem* up = item->parentItem(); up && names.size() < 3; up = up->parentItem()) {
        const QString name = own_name(up);
        if (!name.isEmpty())
            names.prepend(name);
    }
    return names.join(QLatin1Char('/'));
}

QRectF LayoutInspector::scene_rect(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

QQuickItem* LayoutInspector::find(QQuickItem* root, const QString& name)
{
    QList<QQuickItem*> items{root};
    while (!items.isEmpty()) {
        QQuickItem* candidate = items.takeFirst();
        if (!candidate)
            continue;
        if (candidate->objectName() == name)
            return candidate;
        items += candidate->childItems();
    }
    return nullptr;
}
