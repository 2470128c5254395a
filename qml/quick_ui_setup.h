#pragma once
// What the Qt Quick user interface needs before its first engine: a fixed Controls 2
// style, so that no environment variable or configuration file changes the look that
// the themes build on. GUI thread, before the first QML engine is created.

void setup_quick_ui();
