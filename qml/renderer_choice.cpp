/*
 * Settles which backend Qt Quick draws with and carries that out before the first window exists.
 * The path runs through apply: it reads two environment variables, probes OpenGL when both are
 * empty, passes the results to decide and switches Qt Quick over if the answer is software. decide
 * works on its arguments alone, so each outcome can be reproduced from plain strings without a
 * graphics context.
 */
#include "qml/renderer_choice.h"

#include <QDebug>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSGRendererInterface>

namespace {

constexpr char k_quick_backend_variable[] = "QT_QUICK_BACKEND";
constexpr char k_scene_device_variable[] = "QMLSCENE_DEVICE";

} // namespace

// The names are searched for anywhere in the text. "warp" must stand as a whole word, so a longer
// word that contains it does not match. A null or empty string matches nothing.
bool RendererChoice::is_software_renderer(const QString& renderer)
{
    // Mesa's llvmpipe, softpipe and classic rasteriser, Windows's WARP (also behind
    // ANGLE, "ANGLE (Microsoft Basic Render Driver ...)") and its OpenGL 1.1 fallback,
    // and Google's SwiftShader.
    static const QRegularExpression software(
        QStringLiteral("llvmpipe|softpipe|software rasterizer|microsoft basic render driver|\\bwarp\\b|gdi generic"
                       "|swiftshader"),
        QRegularExpression::CaseInsensitiveOption);
    return software.match(renderer).hasMatch();
}

RendererChoice::Decision RendererChoice::decide(const QString& renderer, const QByteArray& quick_backend,
                                                const QByteArray& scene_device)
{
    Decision decision;
    // Tested before the renderer, because apply passes a null renderer when the user has chosen,
    // and that would read as missing OpenGL below. An empty variable counts as unset, and
    // QT_QUICK_BACKEND is the one reported when both are set.
    if (!quick_backend.isEmpty() || !scene_device.isEmpty()) {
        const QByteArray variable = quick_backend.isEmpty() ? k_scene_device_variable : k_quick_backend_variable;
        const QByteArray value = quick_backend.isEmpty() ? scene_device : quick_backend;
        decision.backend = Backend::user_choice;
        decision.reason = QStringLiteral("RendererChoice::apply: Qt Quick рисует выбранным пользователем способом: %1=%2")
                              .arg(QString::fromLatin1(variable), QString::fromLocal8Bit(value));
        return decision;
    }
    // Null and empty differ here: an empty string means a context worked but gave no name, and it
    // falls through to OpenGL.
    if (renderer.isNull()) {
        decision.backend = Backend::software;
        decision.reason = QStringLiteral(
            "RendererChoice::apply: OpenGL недоступен, Qt Quick рисует программным растеризатором (software)");
        return decision;
    }
    if (is_software_renderer(renderer)) {
        decision.backend = Backend::software;
        decision.reason = QStringLiteral(
                              "RendererChoice::apply: программный OpenGL \"%1\", Qt Quick рисует программным "
                              "растеризатором (software)")
                              .arg(renderer);
        return decision;
    }
    decision.backend = Backend::opengl;
    decision.reason = QStringLiteral("RendererChoice::apply: Qt Quick рисует через OpenGL \"%1\"").arg(renderer);
    return decision;
}

QString RendererChoice::probe_opengl_renderer()
{
    QOpenGLContext context;
    if (!context.create())
        return QString();
    QOffscreenSurface surface;
    // The surface takes the format the context really got, which may differ from the requested
    // one; makeCurrent needs the two to be compatible.
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return QString();
    const auto* text = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    // The literal keeps a missing name non-null, so decide does not take it for a failed context.
    // The text is copied while the context is still current.
    const QString renderer = text ? QString::fromLatin1(text) : QStringLiteral("");
    context.doneCurrent();
    return renderer;
}

RendererChoice::Decision RendererChoice::apply()
{
    const QByteArray quick_backend = qgetenv(k_quick_backend_variable);
    const QByteArray scene_device = qgetenv(k_scene_device_variable);
    const bool user_chose = !quick_backend.isEmpty() || !scene_device.isEmpty();
    const Decision decision = decide(user_chose ? QString() : probe_opengl_renderer(), quick_backend, scene_device);
    // Qt Quick accepts this only before its first window is constructed. The other two outcomes
    // leave Qt's own selection alone.
    if (decision.backend == Backend::software)
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    qInfo().noquote() << decision.reason;
    return decision;
}
