#pragma once
// Stands in for a QML ChartView: creates real line and area series through the same
// invokable calls and counts what it was asked to remove. GUI thread only.

#include <QAreaSeries>
#include <QLineSeries>
#include <QObject>
#include <QValueAxis>

QT_CHARTS_USE_NAMESPACE

class FakeChart : public QObject {
    Q_OBJECT
public:
    QValueAxis x_axis;
    QValueAxis y_axis;
    int created = 0;
    int removed = 0;

    Q_INVOKABLE QAbstractSeries* createSeries(int type, QString name, QAbstractAxis* axisX, QAbstractAxis* axisY)
    {
        Q_UNUSED(axisX)
        Q_UNUSED(axisY)
        QAbstractSeries* series = type == QAbstractSeries::SeriesTypeArea ? static_cast<QAbstractSeries*>(new QAreaSeries(this))
                                                                          : new QLineSeries(this);
        series->setName(name);
        ++created;
        return series;
    }

    Q_INVOKABLE void removeSeries(QAbstractSeries* series)
    {
        Q_UNUSED(series)
        ++removed;
    }
};

// Stands in for the chart's cursor: reports the time under it.
class FakeCursor : public QObject {
    Q_OBJECT
signals:
    void sg_marker_time_changed(qint32 _time);
};
