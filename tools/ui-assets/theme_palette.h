#pragma once
// The colours of one theme that its artwork is drawn in: the same roles and values as
// the theme's QML file, so images and controls of one theme match. Any thread.

#include <QColor>
#include <QString>
#include <QVector>

struct ThemePalette {
    QString folder;   // the theme's module folder, e.g. "DayTheme"
    QColor main;      // foreground
    QColor bg;        // control and panel background
    QColor light;     // highlight
    QColor focus;     // hover and frames
    QColor alarm;     // alarm accents
    QColor port;      // port warp
    QColor starboard; // starboard warp

    static QVector<ThemePalette> all();
};
