// Writes every theme's artwork below the folder given as the only argument:
// <folder>/<Theme>/img/{bg,logo,btn_n,btn_a,btn_f,btn_d,toolbar}.png and img/ico/*.png.
#include "tools/ui-assets/artwork_painter.h"
#include "tools/ui-assets/icon_painter.h"
#include "tools/ui-assets/theme_palette.h"

#include <QDir>
#include <QCoreApplication>
#include <QImage>
#include <QTextStream>

namespace {

constexpr int icon_size = 96;

bool save(const QImage& image, const QString& path)
{
    // A null image fails here as a failed write does, so an icon name that IconPainter does not
    // know is reported with its path.
    if (!image.isNull() && image.save(path, "PNG"))
        return true;
    QTextStream(stderr) << "cannot write " << path << "\n";
    return false;
}

bool write_theme(const QString& root, const ThemePalette& palette)
{
    const QString img = root + QLatin1Char('/') + palette.folder + QStringLiteral("/img");
    // mkpath creates missing parents too, so this one call makes the theme folder, img and ico;
    // folders that exist already are no error.
    if (!QDir().mkpath(img + QStringLiteral("/ico")))
        return false;
    const ArtworkPainter painter(palette);
    bool ok = save(painter.background(), img + QStringLiteral("/bg.png"));
    // save stands before ok, so the short circuit cannot skip it: after one failure the remaining
    // files are still written, and the failure still reaches the result.
    ok = save(painter.logo(), img + QStringLiteral("/logo.png")) && ok;
    const char* const skins[] = {"btn_n", "btn_a", "btn_f", "btn_d"};
    // The index is both the state given to the painter and the place in skins, so state 2 is
    // written as btn_f.png.
    for (int state = 0; state < 4; ++state)
        ok = save(painter.button(state), img + QStringLiteral("/%1.png").arg(QLatin1String(skins[state]))) && ok;
    ok = save(painter.toolbar(), img + QStringLiteral("/toolbar.png")) && ok;
    for (const QString& name : IconPainter::names())
        ok = save(IconPainter::paint(name, palette.main, icon_size),
                  img + QStringLiteral("/ico/") + name + QStringLiteral(".png")) && ok;
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // The list begins with the program's own name, so a size of 2 means exactly one folder.
    if (arguments.size() != 2) {
        QTextStream(stderr) << "usage: " << arguments.value(0) << " <output folder>\n";
        return 2;
    }
    bool ok = true;
    for (const ThemePalette& palette : ThemePalette::all())
        ok = write_theme(arguments.at(1), palette) && ok;
    return ok ? 0 : 1;
}
