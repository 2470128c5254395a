#pragma once
// The scene graph backend chosen at start, before the first window exists: where OpenGL
// is only a rasteriser in software (no graphics driver, a virtual machine, a bare X
// server), Qt Quick's own software renderer draws the same screens for a fraction of the
// processor time. A backend the user chose in the environment is kept. GUI thread only.

#include <QByteArray>
#include <QString>

class RendererChoice {
public:
    enum class Backend { user_choice, software, opengl };

    struct Decision {
        Backend backend = Backend::opengl;
        // The one log line that says what was chosen and why.
        QString reason;
    };

    // Whether an OpenGL renderer string names a software rasteriser.
    static bool is_software_renderer(const QString& renderer);
    // The choice for a probed renderer (a null string: no OpenGL context could be made)
    // and the two environment variables through which the user picks a backend.
    static Decision decide(const QString& renderer, const QByteArray& quick_backend, const QByteArray& scene_device);
    // The renderer string of an OpenGL context on an offscreen surface; null when none
    // can be made. Needs a QGuiApplication.
    static QString probe_opengl_renderer();
    // Probes unless the user chose, sets the software backend where decided and logs the
    // decision once.
    static Decision apply();
};
