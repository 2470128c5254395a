#pragma once
// Writes the settings file a test wants the program to start with, where the settings
// store reads it: under the XDG_DATA_HOME and application name in force when called.
// GUI thread.

#include <QByteArray>

namespace ko_test {

// False when the folder or the file cannot be written.
bool write_settings_file(const QByteArray& json);

} // namespace ko_test
