#pragma once
// Draws the monochrome icon set: every icon as QPainter paths on a 100 x 100 grid in
// one colour, so each theme gets the same shapes in its own foreground. Any thread.

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

class QPainter;

class IconPainter {
public:
    // The file names (without ".png") of every icon, in the folder img/ico/.
    static QStringList names();
    // The icon `name` at size x size pixels in `color` on transparency; a null image for
    // an unknown name.
    static QImage paint(const QString& name, const QColor& color, int size);

private:
    static bool draw(QPainter& p, const QString& name);
};
