#pragma once
// The lines of a chart, drawn over its plot by an item of its own: the borders of its area
// series and, on the software scene graph, its line series, for the series whose names
// start with one of the given prefixes.
// Qt Charts draws into an image without premultiplied alpha, strokes a 2 px line segment by
// segment and an area's border as one wide closed path (a join worked out at every vertex
// and the outline filled again), and works out every line's hover shape the same way on
// each move of an axis: together the better part of a redraw. Here each line is 1 px
// antialiased lines laid side by side, across the direction each segment mostly runs,
// which the raster engine draws on its quick path.
// The areas' own borders are switched off (their colour and width stay, to be read here);
// the line series are handed to Qt Charts' OpenGL path, which the software scene graph
// never draws and which skips their geometry. On another scene graph the line series stay
// Qt Charts' own. The strokes are worked out on the GUI thread (polish), handed to the
// painting side while the scene graph syncs, and only drawn in paint(), which a threaded
// scene graph calls on its own thread. The item covers the chart, at whole pixels as the chart's own picture is;
// `plot_area` is the chart's plot area, where the strokes are drawn and clipped, and `x_min`
// to `y_max` are the ranges of the axes the series are attached to.
// Published to QML as `ChartStrokes` of module `KoNative`; GUI thread only.

#include <QColor>
#include <QLineF>
#include <QPointer>
#include <QPolygonF>
#include <QQuickPaintedItem>
#include <QSet>
#include <QStringList>
#include <QVector>

#include <vector>

namespace QtCharts {
class QAbstractSeries;
class QAreaSeries;
class QXYSeries;
} // namespace QtCharts

class ChartStrokes : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QObject* chart READ chart WRITE set_chart NOTIFY chartChanged)
    // Areas whose borders are drawn here, and line series drawn here.
    Q_PROPERTY(QStringList area_prefixes READ area_prefixes WRITE set_area_prefixes NOTIFY prefixesChanged)
    Q_PROPERTY(QStringList line_prefixes READ line_prefixes WRITE set_line_prefixes NOTIFY prefixesChanged)
    Q_PROPERTY(QRectF plot_area READ plot_area WRITE set_plot_area NOTIFY rangeChanged)
    Q_PROPERTY(double x_min READ x_min WRITE set_x_min NOTIFY rangeChanged)
    Q_PROPERTY(double x_max READ x_max WRITE set_x_max NOTIFY rangeChanged)
    Q_PROPERTY(double y_min READ y_min WRITE set_y_min NOTIFY rangeChanged)
    Q_PROPERTY(double y_max READ y_max WRITE set_y_max NOTIFY rangeChanged)
    // Values grow downwards (a reversed value axis, as depths are drawn).
    Q_PROPERTY(bool y_reversed READ y_reversed WRITE set_y_reversed NOTIFY rangeChanged)
    // The strokes the item draws now: one per area border and line series shown.
    Q_PROPERTY(int strokes READ strokes NOTIFY strokesChanged)

public:
    explicit ChartStrokes(QQuickItem* parent = nullptr);

    QObject* chart() const { return m_chart; }
    void set_chart(QObject* chart);
    QStringList area_prefixes() const { return m_area_prefixes; }
    void set_area_prefixes(const QStringList& prefixes);
    QStringList line_prefixes() const { return m_line_prefixes; }
    void set_line_prefixes(const QStringList& prefixes);
    QRectF plot_area() const { return m_plot_area; }
    void set_plot_area(const QRectF& area);
    double x_min() const { return m_x_min; }
    void set_x_min(double value) { set_range_value(m_x_min, value); }
    double x_max() const { return m_x_max; }
    void set_x_max(double value) { set_range_value(m_x_max, value); }
    double y_min() const { return m_y_min; }
    void set_y_min(double value) { set_range_value(m_y_min, value); }
    double y_max() const { return m_y_max; }
    void set_y_max(double value) { set_range_value(m_y_max, value); }
    bool y_reversed() const { return m_y_reversed; }
    void set_y_reversed(bool reversed);
    int strokes() const { return int(m_strokes.size()); }

    void paint(QPainter* painter) override;

    // The segments of a polyline, closed or not, split by the direction each mostly runs:
    // `flat` ones widen downwards, `steep` ones sideways.
    static void split_segments(const QPolygonF& line, bool closed, QVector<QLineF>& flat, QVector<QLineF>& steep);

signals:
    void chartChanged();
    void prefixesChanged();
    void rangeChanged();
    void strokesChanged();

protected:
    void updatePolish() override;
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    // Any change of the series, their points, the window or the plot: the strokes anew.
    Q_SLOT void redo();

private:
    struct Stroke {
        QVector<QLineF> flat;
        QVector<QLineF> steep;
        QColor color;
        double width = 1;
        double opacity = 1;
    };

    void set_range_value(double& member, double value);
    bool software_scene_graph() const;
    std::vector<QtCharts::QAbstractSeries*> chart_series() const;
    void watch_chart_series(const std::vector<QtCharts::QAbstractSeries*>& all);
    void hand_over(QtCharts::QXYSeries* line);
    void watch(QObject* object, const char* const* signal_names);
    QPolygonF to_pixels(const QVector<QPointF>& values, bool backwards) const;
    void add_stroke(const QPolygonF& line, bool closed, const QColor& color, double width, double opacity);
    void add_area_border(QtCharts::QAreaSeries* area);

    QPointer<QObject> m_chart;
    QStringList m_area_prefixes;
    QStringList m_line_prefixes;
    QRectF m_plot_area;
    double m_x_min = 0;
    double m_x_max = 0;
    double m_y_min = 0;
    double m_y_max = 0;
    bool m_y_reversed = false;
    std::vector<Stroke> m_strokes;
    // What paint() draws: the strokes as the last sync found them.
    std::vector<Stroke> m_painted;
    QSet<QObject*> m_watched;
};
