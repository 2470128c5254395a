#pragma once
// Draws a theme's pictures other than icons: the window texture, the logo emblem, the
// four button skins (nine-patches with 16-pixel borders) and the toolbar band.
// Any thread.

#include <QImage>

#include "tools/ui-assets/theme_palette.h"

class ArtworkPainter {
public:
    explicit ArtworkPainter(const ThemePalette& palette) : m_palette(palette) {}

    // A quiet tile for the window background, seamless when repeated.
    QImage background() const;
    // Our emblem: a winch drum paying out two warps over a wave.
    QImage logo() const;
    // Button skins: 0 normal, 1 hovered, 2 pressed or checked, 3 disabled.
    QImage button(int state) const;
    QImage toolbar() const;

private:
    ThemePalette m_palette;
};
