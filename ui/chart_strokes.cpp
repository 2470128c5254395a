#include "ui/chart_strokes.h"

#include <QAreaSeries>
#include <QCoreApplication>
#include <QLineSeries>
#include <QMetaMethod>
#include <QPainter>
#include <QPen>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <cmath>

QT_CHARTS_USE_NAMESPACE

namespace {

// What changes a stroke: of a series, and of the lines that bound an area.
const char* const series_signals[] = {"visibleChanged", "opacityChanged", "nameChanged", "borderColorChanged",
                                      "borderWidthChanged", "colorChanged", "widthChanged", "penChanged",
                                      "pointAdded", "pointReplaced", "pointRemoved", "pointsRemoved",
                                      "pointsReplaced", nullptr};
const char* const chart_signals[] = {"seriesAdded", "seriesRemoved", nullptr};

// Offsets across a line of `width` pixels of the 1 px lines that make it up, half a pixel
// apart: side by side they cover what the wide line covers, each pixel as much (two lines
// a whole pixel apart would leave the middle row at three quarters where it falls between
// pixel centres).
std::vector<double> offsets_for(double width)
{
    const int lines = std::max(1, int(std::lround(2 * width)) - 1);
    std::vector<double> offsets;
    for (int i = 0; i < lines; ++i)
        offsets.push_back((i - (lines - 1) / 2.0) / 2);
    return offsets;
}

bool named(const QAbstractSeries* series, const QStringList& prefixes)
{
    for (const QString& prefix : prefixes) {
        if (!prefix.isEmpty() && series->name().startsWith(prefix))
            return true;
    }
    return false;
}

void translate_all(const QVector<QLineF>& lines, double dx, double dy, QVector<QLineF>& into)
{
    into.resize(lines.size());
    for (int i = 0; i < lines.size(); ++i)
        into[i] = lines[i].translated(dx, dy);
}

} // namespace

ChartStrokes::ChartStrokes(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ChartStrokes::set_chart(QObject* chart)
{
    if (m_chart == chart)
        return;
    if (m_chart)
        disconnect(m_chart, nullptr, this, nullptr);
    m_chart = chart;
    if (m_chart)
        watch(m_chart, chart_signals);
    emit chartChanged();
    redo();
}

void ChartStrokes::set_area_prefixes(const QStringList& prefixes)
{
    if (m_area_prefixes == prefixes)
        return;
    m_area_prefixes = prefixes;
    emit prefixesChanged();
    redo();
}

void ChartStrokes::set_line_prefixes(const QStringList& prefixes)
{
    if (m_line_prefixes == prefixes)
        return;
    m_line_prefixes = prefixes;
    emit prefixesChanged();
    redo();
}

void ChartStrokes::set_y_reversed(bool reversed)
{
    if (m_y_reversed == reversed)
        return;
    m_y_reversed = reversed;
    emit rangeChanged();
    redo();
}

void ChartStrokes::set_range_value(double& member, double value)
{
    if (member == value)
        return;
    member = value;
    emit rangeChanged();
    redo();
}

void ChartStrokes::set_plot_area(const QRectF& area)
{
    if (m_plot_area == area)
        return;
    m_plot_area = area;
    emit rangeChanged();
    redo();
}

void ChartStrokes::redo()
{
    polish();
    update();
}

bool ChartStrokes::software_scene_graph() const
{
    const QSGRendererInterface* renderer = window() ? window()->rendererInterface() : nullptr;
    return renderer && renderer->graphicsApi() == QSGRendererInterface::Software;
}

void ChartStrokes::watch(QObject* object, const char* const* signal_names)
{
    if (m_watched.contains(object))
        return;
    const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("redo()"));
    const QMetaObject* meta = object->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Signal)
            continue;
        for (const char* const* name = signal_names; *name; ++name) {
            if (method.name() == *name)
                connect(object, method, this, slot, Qt::UniqueConnection);
        }
    }
    if (object == m_chart)
        return;
    m_watched.insert(object);
    connect(object, &QObject::destroyed, this, [this, object] { m_watched.remove(object); });
}

std::vector<QAbstractSeries*> ChartStrokes::chart_series() const
{
    std::vector<QAbstractSeries*> all;
    const int count = m_chart->property("count").toInt();
    for (int i = 0; i < count; ++i) {
        QAbstractSeries* series = nullptr;
        QMetaObject::invokeMethod(m_chart, "series", Q_RETURN_ARG(QAbstractSeries*, series), Q_ARG(int, i));
        if (series)
            all.push_back(series);
    }
    return all;
}

void ChartStrokes::watch_chart_series(const std::vector<QAbstractSeries*>& all)
{
    const bool software = software_scene_graph();
    for (QAbstractSeries* series : all) {
        // Named only after they were added: every series is heard, those named so drawn.
        watch(series, series_signals);
        if (auto* area = qobject_cast<QAreaSeries*>(series)) {
            if (!named(area, m_area_prefixes))
                continue;
            for (QLineSeries* edge : {area->upperSeries(), area->lowerSeries()}) {
                if (edge)
                    watch(edge, series_signals);
            }
            QPen pen = area->pen();
            if (pen.style() != Qt::NoPen) {
                pen.setStyle(Qt::NoPen);
                area->setPen(pen);
            }
        } else if (auto* line = qobject_cast<QXYSeries*>(series)) {
            if (software && named(line, m_line_prefixes) && !line->useOpenGL())
                hand_over(line);
        }
    }
}

void ChartStrokes::hand_over(QXYSeries* line)
{
    line->setUseOpenGL(true);
    // With an OpenGL series the chart keeps a copy of every pointer event over it for its
    // OpenGL painter, and asks for a frame: the software scene graph has no such painter
    // and never takes them. Nothing here listens to the chart's own pointer input (the
    // page drags the plot with a mouse area of its own), so the chart takes none.
    if (auto* chart_item = qobject_cast<QQuickItem*>(m_chart.data())) {
        chart_item->setAcceptHoverEvents(false);
        chart_item->setAcceptedMouseButtons(Qt::NoButton);
    }
}

QPolygonF ChartStrokes::to_pixels(const QVector<QPointF>& values, bool backwards) const
{
    QPolygonF pixels;
    pixels.reserve(values.size());
    const QRectF& plot = m_plot_area;
    const double x_scale = plot.width() / (m_x_max - m_x_min);
    const double y_scale = plot.height() / (m_y_max - m_y_min);
    const auto add = [&](const QPointF& value) {
        const double down = (value.y() - m_y_min) * y_scale;
        pixels.append(QPointF(plot.left() + (value.x() - m_x_min) * x_scale,
                              m_y_reversed ? plot.top() + down : plot.bottom() - down));
    };
    if (backwards)
        std::for_each(values.crbegin(), values.crend(), add);
    else
        std::for_each(values.cbegin(), values.cend(), add);
    return pixels;
}

void ChartStrokes::split_segments(const QPolygonF& line, bool closed, QVector<QLineF>& flat, QVector<QLineF>& steep)
{
    const int count = line.size();
    const int segments = closed && count > 2 ? count : count - 1;
    for (int i = 0; i < segments; ++i) {
        const QLineF segment(line[i], line[(i + 1) % count]);
        if (std::abs(segment.dy()) > std::abs(segment.dx()))
            steep.append(segment);
        else
            flat.append(segment);
    }
}

void ChartStrokes::add_stroke(const QPolygonF& line, bool closed, const QColor& color, double width, double opacity)
{
    if (line.size() < 2 || width <= 0 || color.alpha() == 0 || opacity <= 0)
        return;
    Stroke stroke;
    split_segments(line, closed, stroke.flat, stroke.steep);
    stroke.color = color;
    stroke.width = width;
    stroke.opacity = opacity;
    m_strokes.push_back(std::move(stroke));
}

void ChartStrokes::add_area_border(QAreaSeries* area)
{
    const QLineSeries* upper = area->upperSeries();
    if (!upper || upper->count() == 0)
        return;
    QPolygonF outline = to_pixels(upper->pointsVector(), false);
    const QLineSeries* lower = area->lowerSeries();
    if (lower && lower->count() > 0) {
        outline += to_pixels(lower->pointsVector(), true);
    } else {
        // Without a lower edge the area reaches down to the plot's bottom (its top when
        // values grow downwards), as the chart fills it.
        const double base = m_y_reversed ? m_plot_area.top() : m_plot_area.bottom();
        outline << QPointF(outline.last().x(), base) << QPointF(outline.first().x(), base);
    }
    // The chart's borderWidth is the pen's width, kept with the pen switched off.
    add_stroke(outline, true, area->borderColor(), area->pen().widthF(), area->opacity());
}

void ChartStrokes::updatePolish()
{
    const int before = int(m_strokes.size());
    m_strokes.clear();
    if (m_chart && m_x_max > m_x_min && m_y_max > m_y_min && !m_plot_area.isEmpty()) {
        const std::vector<QAbstractSeries*> all = chart_series();
        watch_chart_series(all);
        for (QAbstractSeries* series : all) {
            if (!series->isVisible())
                continue;
            if (auto* area = qobject_cast<QAreaSeries*>(series)) {
                if (named(area, m_area_prefixes))
                    add_area_border(area);
            } else if (auto* line = qobject_cast<QXYSeries*>(series)) {
                // Those left to Qt Charts (another scene graph) are drawn there.
                if (named(line, m_line_prefixes) && line->useOpenGL())
                    add_stroke(to_pixels(line->pointsVector(), false), false, line->color(), line->pen().widthF(),
                               line->opacity());
            }
        }
    }
    if (int(m_strokes.size()) != before)
        emit strokesChanged();
}

QSGNode* ChartStrokes::updatePaintNode(QSGNode* node, UpdatePaintNodeData* data)
{
    // The GUI thread waits meanwhile; the copies share their points.
    m_painted = m_strokes;
    return QQuickPaintedItem::updatePaintNode(node, data);
}

void ChartStrokes::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing, antialiasing());
    painter->setClipRect(m_plot_area);
    QVector<QLineF> moved;
    for (const Stroke& stroke : m_painted) {
        // 1 px lines take the raster engine's quick path, where a wider pen is stroked
        // into a shape and filled.
        QPen pen(stroke.color, 1);
        pen.setCosmetic(true);
        painter->setPen(pen);
        painter->setOpacity(stroke.opacity);
        for (const double offset : offsets_for(stroke.width)) {
            translate_all(stroke.flat, 0, offset, moved);
            painter->drawLines(moved);
            translate_all(stroke.steep, offset, 0, moved);
            painter->drawLines(moved);
        }
    }
}

namespace {

void register_chart_strokes()
{
    qmlRegisterType<ChartStrokes>("KoNative", 1, 0, "ChartStrokes");
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(register_chart_strokes)
