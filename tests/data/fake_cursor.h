#pragma once
// Stands in for the chart's cursor item: reports the time under it.

#include <QObject>

class FakeCursor : public QObject {
    Q_OBJECT
signals:
    void sg_marker_time_changed(qint32 _time);
};
