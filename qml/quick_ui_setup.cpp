#include "qml/quick_ui_setup.h"

#include <QQuickStyle>
#include <QString>

void setup_quick_ui()
{
    // The plain style draws least of its own; the flat look comes from our templates
    // and the theme's colours. Set in code so QT_QUICK_CONTROLS_STYLE cannot change it.
    QQuickStyle::setStyle(QStringLiteral("Default"));
}
