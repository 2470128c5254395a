#pragma once
// The time labels of the charts' time axes: local full hours and their steps within a
// window of epoch seconds. Published to QML as the singleton `ChartTime` of module
// `KoNative`; GUI thread only.

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVector>

struct ChartTimeLabel {
    qint64 time = 0;  // seconds since the epoch
    QString text;     // local "HH:mm"
};

class ChartTimeLabels : public QObject {
    Q_OBJECT
public:
    // Starting at the local full hour at or before `from`, every `period` seconds up to
    // `to`, the steps that are not before `from`. A local time already labelled (the hour
    // that repeats when the clocks go back) is left out: an axis needs distinct labels.
    static QVector<ChartTimeLabel> labels(qint64 from, qint64 to, int period);

    // The same for QML: a list of {time, text} objects.
    Q_INVOKABLE QVariantList hour_labels(double from, double to, int period) const;
};
