#pragma once
// A stand-in for a QML ChartView in headless tests: the same invokable createSeries and
// removeSeries, returning standalone QtCharts series it parents to itself (as the chart
// owns its series) and giving them up on removal. Counts the series alive.

#include <QAreaSeries>
#include <QLineSeries>
#include <QObject>
#include <QSet>
#include <QStringList>

QT_CHARTS_USE_NAMESPACE

class FakeChart : public QObject {
    Q_OBJECT
public:
    // Names whose creation fails (the chart returns null), by base name prefix.
    QStringList refused_prefixes;
    QStringList created_names;

    int live_series() const { return m_live.size(); }
    int attached_series() const
    {
        int count = 0;
        for (QObject* series : m_live)
            count += series->parent() == this ? 1 : 0;
        return count;
    }

    Q_INVOKABLE QAbstractSeries* createSeries(int type, QString name, QAbstractAxis* axisX, QAbstractAxis* axisY)
    {
        Q_UNUSED(axisX)
        Q_UNUSED(axisY)
        for (const QString& prefix : refused_prefixes) {
            if (name.startsWith(prefix))
                return nullptr;
        }
        QAbstractSeries* series = type == 1 ? static_cast<QAbstractSeries*>(new QAreaSeries(this))
                                            : static_cast<QAbstractSeries*>(new QLineSeries(this));
        series->setName(name);
        created_names.append(name);
        m_live.insert(series);
        connect(series, &QObject::destroyed, this, [this, series] { m_live.remove(series); });
        return series;
    }

    Q_INVOKABLE void removeSeries(QAbstractSeries* series)
    {
        if (series && series->parent() == this)
            series->setParent(nullptr);
    }

    template <typename T = QXYSeries> T* series_named(const QString& name) const
    {
        for (QObject* series : m_live) {
            if (static_cast<QAbstractSeries*>(series)->name() == name)
                return qobject_cast<T*>(series);
        }
        return nullptr;
    }

private:
    QSet<QObject*> m_live;
};
