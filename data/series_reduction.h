#pragma once
// Thins a time series for drawing: where more points fall on one pixel column than it
// can show, the column keeps only its lowest and highest point, so a short peak stays
// visible at any zoom. Any thread; pure functions.

#include <QPointF>
#include <QVector>

// Points sorted by x. Columns are `x_per_column` wide, counted from the first point's x
// (or from x = origin when given); with x_per_column <= 0, or no column holding more than
// two points, the points come back as they are. Within a column the lowest and highest
// point keep their order in x.
QVector<QPointF> reduce_to_columns(const QVector<QPointF>& points, double x_per_column);
QVector<QPointF> reduce_to_columns(const QVector<QPointF>& points, double x_per_column, double origin);
