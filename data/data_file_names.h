#pragma once
// The names of the data files: a chunk's start time in decimal followed directly by its
// family's extension. Pure functions, any thread.

#include <QString>

namespace data_file_names {

// The start time a data file name stands for: exactly the decimal number and an
// extension of extension_length characters, nothing more ("0123", "+123" and " 123" are
// not ours). -1 otherwise.
int start_time_of(const QString& file_name, int extension_length);

} // namespace data_file_names
