#pragma once
// Where and how the main window opens: a stored geometry that lies off every screen is
// moved onto the primary one, and only the windowed, maximised and full-screen modes are
// kept. GUI thread only (it reads the screens of the running application).

#include <QObject>
#include <QRect>
#include <QVector>

class WindowPlacement : public QObject {
    Q_OBJECT
public:
    // Window visibilities as QWindow::Visibility numbers them, also the stored values.
    static constexpr int Windowed = 2;
    static constexpr int Maximized = 4;
    static constexpr int FullScreen = 5;

    explicit WindowPlacement(QObject* parent = nullptr);

    // The stored geometry if enough of it shows on one of the screens to grab and move
    // the window; otherwise the same size, no larger than the primary screen and no
    // smaller than the minimum, at the primary screen's top left corner.
    static QRect placed(const QRect& stored, const QVector<QRect>& screens, const QRect& primary,
                        const QSize& minimum);
    // The stored mode to open in: a hand-edited or minimised value opens maximised.
    static int start_visibility(int stored);
    // Whether a visibility may be stored (never hidden, minimised or "automatic").
    static bool storable(int visibility);

public slots:
    // The same for the screens of this application, for main.qml.
    QRect place(const QRect& stored, int minimum_width, int minimum_height) const;
    int start_mode(int stored) const { return start_visibility(stored); }
    bool is_storable(int visibility) const { return storable(visibility); }
};
