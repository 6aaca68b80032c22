// SPDX-License-Identifier: GPL-2.0-or-later
// The text file's side of the safe save: a data file opened for writing the way DOS opened it
// (read-only is access denied), written beside itself, and the writes a run never finished.
#pragma once
#include "pc/text_file.h"

namespace pc::runtime {

// Opens the file `name` stands for to be written safely; the descriptor. A failure stops the
// program with the run-time error, as DOS's open did.
int OpenForWriting(const std::string& name, WriteTarget& write);
// After the last byte, with the descriptor still open: the temporary file renamed over the
// target. 0, or the errno of the step that failed.
int FinishWriting(int fd, WriteTarget& write);
// A write that will not be finished: its temporary file goes.
void AbandonWriting(WriteTarget& write);

}  // namespace pc::runtime
