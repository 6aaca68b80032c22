// SPDX-License-Identifier: GPL-2.0-or-later
// Code page 437, the PC's character set, and Unicode: used only at a device's edge.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace devices::cp437 {

// The glyph's Unicode character; control codes 1..31 and 127 map to their PC glyphs
// (smileys, arrows, house), so no raw control byte ever leaves the platform. 0 maps to a blank.
char32_t ToUnicode(uint8_t code);
std::string ToUtf8(std::string_view cp437Text);
// Appends the UTF-8 bytes of a Unicode character.
void AppendUtf8(std::string& out, char32_t character);
// The code page 437 code of a Unicode character, or -1 when it has none.
int FromUnicode(char32_t character);

}  // namespace devices::cp437
