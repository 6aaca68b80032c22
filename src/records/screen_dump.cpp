// SPDX-License-Identifier: GPL-2.0-or-later
// The screen dump: the characters of the whole 80x25 text screen written to a text file, each
// row after a line end, colours left out.
#include "records/screen_dump.h"

#include <string>

#include "pc/console.h"
#include "pc/runtime.h"
#include "pc/text_file.h"

namespace records {
namespace {

std::string ScreenRow(int row) {
  std::string text(pc::console::kTextColumns, ' ');
  for (int column = 0; column < pc::console::kTextColumns; ++column) {
    text[column] = static_cast<char>(pc::console::ScreenChar(row, column));
  }
  return text;
}

}  // namespace

void DumpScreen(int target) {
  namespace runtime = pc::runtime;
  runtime::TextFile file;
  runtime::OpenWrite(file, target == 0 ? "records" : "stats");
  // The physical screen, whatever window is set: every row follows a line end, so the file
  // starts with an empty line and the last row has none.
  for (int row = 0; row < pc::console::kTextRows; ++row) {
    runtime::WriteLineEnd(file);
    runtime::WriteText(file, ScreenRow(row));
  }
  runtime::Close(file);
}

}  // namespace records
