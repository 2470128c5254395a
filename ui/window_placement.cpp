/*
 * Decides the opening rectangle and mode of a window from stored values. place collects the
 * available areas of the screens and hands them to the static placed, which needs no running
 * application and keeps the stored position or falls back to the primary area. start_visibility
 * relies on storable, so both accept the same modes.
 */
#include "ui/window_placement.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

// Enough of the window to take hold of its title bar.
constexpr int grab_width = 100;
constexpr int grab_height = 40;

bool shows_on(const QRect& window, const QRect& screen)
{
    const QRect common = window.intersected(screen);
    // A window smaller than the grab area must show whole. The isEmpty test rejects a window of
    // zero size, whose required width and height would both be 0.
    return common.width() >= std::min(grab_width, window.width())
        && common.height() >= std::min(grab_height, window.height()) && !common.isEmpty();
}

}  // namespace

WindowPlacement::WindowPlacement(QObject* parent)
    : QObject(parent)
{
}

QRect WindowPlacement::placed(const QRect& stored, const QVector<QRect>& screens, const QRect& primary,
                              const QSize& minimum)
{
    const QSize size(std::max(stored.width(), minimum.width()), std::max(stored.height(), minimum.height()));
    const QRect window(stored.topLeft(), size);
    if (std::any_of(screens.begin(), screens.end(), [&](const QRect& screen) { return shows_on(window, screen); }))
        return window;
    // The minimum wins over the screen: a stored width of 1600 on a primary 1024 wide with a
    // minimum of 1280 gives 1280.
    const QSize fitted(std::max(std::min(size.width(), primary.width()), minimum.width()),
                       std::max(std::min(size.height(), primary.height()), minimum.height()));
    return QRect(primary.topLeft(), fitted);
}

int WindowPlacement::start_visibility(int stored)
{
    return storable(stored) ? stored : Maximized;
}

bool WindowPlacement::storable(int visibility)
{
    return visibility == Windowed || visibility == Maximized || visibility == FullScreen;
}

QRect WindowPlacement::place(const QRect& stored, int minimum_width, int minimum_height) const
{
    QVector<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    const QScreen* primary = QGuiApplication::primaryScreen();
    // Without a primary screen the fallback is the minimum size at the origin.
    const QRect primary_area = primary ? primary->availableGeometry() : QRect(0, 0, minimum_width, minimum_height);
    return placed(stored, screens, primary_area, QSize(minimum_width, minimum_height));
}
