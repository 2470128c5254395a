/*
 * Builds the four themes anew at each call, filling every ThemePalette by position: folder, main,
 * bg, light, focus, alarm, port, starboard. Reordering the struct's colour fields without these
 * rows still compiles but swaps colours.
 */
#include "tools/ui-assets/theme_palette.h"

QVector<ThemePalette> ThemePalette::all()
{
    return {
        {QStringLiteral("DayTheme"), QColor("#fffef4"), QColor("#474747"), QColor("#3c8fb2"),
         QColor("#7a6f63"), QColor("#ff0000"), QColor("#cc2900"), QColor("#00cc00")},
        {QStringLiteral("DuskTheme"), QColor("#c2c2c2"), QColor("#2d2d2d"), QColor("#123f55"),
         QColor("#564c41"), QColor("#b30000"), QColor("#b32400"), QColor("#00b300")},
        {QStringLiteral("NightTheme"), QColor("#646782"), QColor("#101010"), QColor("#133140"),
         QColor("#3d3932"), QColor("#4d0000"), QColor("#9e0000"), QColor("#375628")},
        {QStringLiteral("NightInvertedTheme"), QColor("#0c742c"), QColor("#151414"), QColor("#386625"),
         QColor("#21391c"), QColor("#4d0000"), QColor("#9e0000"), QColor("#375628")},
    };
}
