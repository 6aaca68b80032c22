// SPDX-License-Identifier: GPL-2.0-or-later
// What the run time's files share: the run-time error number of an operating-system failure,
// and the opening of a plain file for reading.
#pragma once
#include <string>

namespace pc::runtime {

enum class FileOperation { Open, Create, Read, Write };

// The run time's error number for an operating-system failure (errno) during `operation`.
int ErrorNumber(int error, FileOperation operation);

// Opens a plain file for reading; -1 with the run time's error number in `error`. A
// directory, a pipe or a device is no file of the game's: opening a pipe must not wait for a
// writer, and a device could be read for ever.
int OpenRegularFile(const std::string& name, int& error);

}  // namespace pc::runtime
