#pragma once
// Renders the picture pages of the user interface (a sample screen, the controls and
// the artwork) in a real window, in any theme and language, to images; also times
// theme switches. GUI thread only; needs a QApplication and the settings store.

#include <QImage>
#include <QString>
#include <QTranslator>
#include <QVector>

#include <memory>

class QQuickView;

class GalleryRenderer {
public:
    GalleryRenderer();
    ~GalleryRenderer();

    // Selects the language ("English" or "Русский") and the theme for the next pictures.
    void set_language(const QString& language);
    void set_theme(int theme);
    // The page "sample", "controls" or "artwork" once it is drawn; a null image when
    // no frame came within the time limit.
    QImage render(const QString& page);
    // Milliseconds from setting the theme to the next frame on screen, per switch,
    // cycling through the four themes on the current page.
    QVector<double> time_theme_switches(int count);
    // Errors the page reported while loading; empty when it loaded.
    QString errors() const;

private:
    bool wait_for_frame(int timeout_ms);

    QTranslator m_page_texts;
    std::unique_ptr<QQuickView> m_view;
    int m_theme = 0;
};
