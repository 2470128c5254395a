// Writes the program's icon, the day theme's emblem: a PNG for the desktop's icon theme
// and, when a second path is given, an ICO for the Windows resource.
#include "tools/ui-assets/artwork_painter.h"
#include "tools/ui-assets/theme_palette.h"

#include <QCoreApplication>
#include <QImage>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2 || arguments.size() > 3) {
        QTextStream(stderr) << "usage: " << arguments.value(0) << " <icon.png> [<icon.ico>]\n";
        return 2;
    }
    const QImage icon = ArtworkPainter(ThemePalette::all().front()).logo();
    bool ok = icon.save(arguments.at(1), "PNG");
    // An ICO entry holds at most 256 pixels a side; 64 keeps the classic format small.
    if (arguments.size() == 3)
        ok = icon.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation).save(arguments.at(2), "ICO") && ok;
    if (!ok)
        QTextStream(stderr) << "cannot write the icon\n";
    return ok ? 0 : 1;
}
