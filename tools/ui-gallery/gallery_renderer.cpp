/*
 * Hosts one QML page in a shown window and changes it in place rather than reloading it for each
 * picture. The constructor prepares the engine and loads the page; after that set_language and
 * set_theme act on the live scene, and render selects a page and grabs the window. Both render and
 * time_theme_switches rely on wait_for_frame, which runs a local event loop until a frame is on
 * screen or the time is up. m_theme remembers the last theme so that timing can step on from it.
 */
#include "tools/ui-gallery/gallery_renderer.h"

#include "app/c_app_log.h"
#include "settings/ko_settings.h"
#include "settings/settings_keys.h"

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlPropertyMap>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

GalleryRenderer::GalleryRenderer() : m_view(std::make_unique<QQuickView>())
{
    QQmlEngine* engine = m_view->engine();
    engine->addImportPath(QStringLiteral(":/imports"));
    KoSettings* store = KoSettings::instance();
    store->set_engine(engine);
    QQmlContext* context = engine->rootContext();
    // These names must be in the root context before setSource, since the page's bindings are
    // first evaluated while it loads.
    context->setContextProperty(QStringLiteral("korv_log"), cAppLog::instance());
    context->setContextProperty(QStringLiteral("data_settings"), store);
    context->setContextProperty(QStringLiteral("settings"), store->map());
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
    m_view->resize(1280, 860);
    m_view->setSource(QUrl(QStringLiteral("qrc:/gallery/Gallery.qml")));
    m_view->show();
    // The pointer off the window, so that no control shows as hovered.
    QCursor::setPos(m_view->geometry().bottomRight() + QPoint(50, 50));
}

GalleryRenderer::~GalleryRenderer() = default;

QString GalleryRenderer::errors() const
{
    QString text;
    for (const QQmlError& error : m_view->errors())
        text += error.toString() + QLatin1Char('\n');
    return text;
}

void GalleryRenderer::set_language(const QString& language)
{
    // The pages' own texts first; the store's switch retranslates the engine.
    QCoreApplication::removeTranslator(&m_page_texts);
    if (language == QStringLiteral("Русский")
        && m_page_texts.load(QStringLiteral("gallery_ru.qm"), QStringLiteral(":/gallery")))
        QCoreApplication::installTranslator(&m_page_texts);
    KoSettings::instance()->map()->insert(settings_key::language, language);
    KoSettings::instance()->change_language(language);
}

void GalleryRenderer::set_theme(int theme)
{
    // Kept even when the page failed to load and there is no root object to tell.
    m_theme = theme;
    if (QQuickItem* root = m_view->rootObject())
        QMetaObject::invokeMethod(root, "set_theme", Q_ARG(QVariant, theme));
}

bool GalleryRenderer::wait_for_frame(int timeout_ms)
{
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    bool swapped = false;
    // With the loop as its context the lambda runs on the loop's thread, even if a render thread
    // emits the signal, and the connection ends with the loop, so its references to these locals
    // cannot outlive them.
    QObject::connect(m_view.get(), &QQuickWindow::frameSwapped, &loop, [&] {
        swapped = true;
        loop.quit();
    });
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(timeout_ms);
    // An unchanged scene draws nothing by itself; without this request the wait could run to its
    // limit.
    m_view->update();
    loop.exec();
    return swapped;
}

QImage GalleryRenderer::render(const QString& page)
{
    QQuickItem* root = m_view->rootObject();
    if (!root)
        return QImage();
    root->setProperty("page", page);
    // Let the loader finish, the dialogs fade in and the canvases paint.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 600) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The previous page goes with deferred deletion, which plain event processing
        // outside an event loop never runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (!wait_for_frame(5000))
        return QImage();
    return m_view->grabWindow();
}

QVector<double> GalleryRenderer::time_theme_switches(int count)
{
    QVector<double> times;
    for (int i = 0; i < count; ++i) {
        QElapsedTimer timer;
        timer.start();
        // Wraps round after the last theme: from 3, (3 + 1) % 4 gives 0.
        set_theme((m_theme + 1) % 4);
        // A missed frame ends the run, so the result can hold fewer than count times.
        if (!wait_for_frame(5000))
            break;
        times << timer.nsecsElapsed() / 1e6;
    }
    return times;
}
