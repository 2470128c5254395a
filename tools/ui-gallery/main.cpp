// Renders the user interface's picture pages in every theme and both languages to PNG:
//   ko-ui-gallery <output folder>
// Files are named <page>_<theme>_<language>.png. Run it on a display (e.g. under Xvfb)
// with QT_QUICK_BACKEND=software for the pictures the bridge PCs show.
#include "qml/quick_ui_setup.h"
#include "settings/ko_settings.h"
#include "tools/ui-gallery/gallery_renderer.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char** argv)
{
    // The settings store must not touch the user's own settings.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    QTextStream err(stderr);
    if (arguments.size() != 2) {
        err << "usage: " << arguments.value(0) << " <output folder>\n";
        return 2;
    }
    const QString folder = arguments.at(1);
    QDir().mkpath(folder);
    setup_quick_ui();
    KoSettings store;
    GalleryRenderer renderer;
    if (!renderer.errors().isEmpty()) {
        err << renderer.errors();
        return 1;
    }
    const QStringList theme_names = {"day", "dusk", "night", "inverted"};
    const QStringList languages = {QStringLiteral("English"), QStringLiteral("Русский")};
    const QStringList language_tags = {"en", "ru"};
    int failures = 0;
    for (int language = 0; language < languages.size(); ++language) {
        renderer.set_language(languages.at(language));
        for (int theme = 0; theme < theme_names.size(); ++theme) {
            renderer.set_theme(theme);
            for (const QString& page : {QStringLiteral("sample"), QStringLiteral("controls"), QStringLiteral("artwork"),
                                        QStringLiteral("instruments")}) {
                // The artwork carries no text: one picture per theme is enough.
                if (page == QLatin1String("artwork") && language > 0)
                    continue;
                const QString path = QStringLiteral("%1/%2_%3_%4.png")
                                         .arg(folder, page, theme_names.at(theme), language_tags.at(language));
                const QImage picture = renderer.render(page);
                if (picture.isNull() || !picture.save(path)) {
                    err << "cannot render " << path << "\n";
                    ++failures;
                }
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
