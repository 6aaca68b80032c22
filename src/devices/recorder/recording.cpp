// SPDX-License-Identifier: GPL-2.0-or-later
// The recording's text format, written and read. Every line is a keyword and its fields; bytes
// of names and files that are not plain printable ASCII are written \xHH. The reader goes once
// through the text and refuses anything out of place with the line it met it on.
#include "devices/recorder/recording.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

namespace devices::recorder {

namespace {

// HeaderText writes this as its last line and ReadHeader stops on it by comparing the whole line,
// so both sides have to share it.
constexpr std::string_view kEventsLine = "events";

// `digits` is a minimum width, padded with zeros: Hex(10, 4) gives "000a". The buffer holds the 16
// digits of the largest value and the closing null, so `digits` must not go above 16.
std::string Hex(uint64_t value, int digits) {
  char text[17];
  std::snprintf(text, sizeof text, "%0*llx", digits, static_cast<unsigned long long>(value));
  return text;
}

// `blanksAsThey` keeps blanks as they are: in a data file's line no field follows them.
std::string Escaped(std::string_view bytes, bool blanksAsThey = false) {
  // The backslash is escaped too, or Unescaped could not tell it from the start of an escape; a
  // blank is escaped because Fields splits there. "a b" becomes "a\x20b". The unsigned type keeps
  // bytes above 0x7F from comparing as negative.
  std::string out;
  for (unsigned char c : bytes) {
    if ((c > ' ' || (blanksAsThey && c == ' ')) && c < 0x7F && c != '\\') {
      out.push_back(static_cast<char>(c));
    } else {
      out += "\\x" + Hex(c, 2);
    }
  }
  return out;
}

// "absent" cannot be taken for a fingerprint, as Fingerprint16 wants exactly 16 hex digits.
std::string FingerprintText(const std::optional<uint64_t>& fingerprint) {
  return fingerprint ? Hex(*fingerprint, 16) : "absent";
}

// A data file's lines: its size and fingerprint, then its bytes, one of its lines to a ":" line.
std::string DataFileText(const DataFile& file) {
  // A missing file gets three fields and an empty one gets four, with size 0 and no ":" lines, so
  // the two stay distinct when read back.
  if (!file.content) return "file " + Escaped(file.name) + " absent\n";
  const std::string& content = *file.content;
  std::string out = "file " + Escaped(file.name) + " " + std::to_string(content.size()) + " " +
                    Hex(Fingerprint(content), 16) + "\n";
  // The newline stays in its piece and is written as \x0a, which tells a last line with a newline
  // from one without. "A B\nC" has size 5 and becomes ":A B\x0a" and ":C".
  for (size_t start = 0; start < content.size();) {
    size_t end = content.find('\n', start);
    end = end == std::string::npos ? content.size() : end + 1;
    out += ':';
    out += Escaped(std::string_view(content).substr(start, end - start), true);
    out += '\n';
    start = end;
  }
  return out;
}

// ---- Reading

class Reader {
 public:
  // Keeps a view and not a copy: the text must outlive the reader.
  explicit Reader(std::string_view text) : text_(text) {}

  // Gives the recording, or a text that continues a sentence beginning with the recording's name.
  // The header has to come before the events, whose reading depends on the format version and on
  // the number of data files.
  std::variant<Recording, std::string> Read() {
    if (text_.size() > kLongestRecording) return std::string("is too large to be a recording");
    std::string_view first = NextLine();
    std::vector<std::string_view> magic = Fields(first);
    if (magic.size() != 2 || magic[0] != kMagic) return std::string("is not a Skyleap recording");
    std::optional<int64_t> version = Number(magic[1]);
    if (!version || *version < kOldestFormatVersion || *version > kFormatVersion)
      return "is a recording of format version " + Escaped(magic[1]) +
             "; this game replays versions " + std::to_string(kOldestFormatVersion) + " to " +
             std::to_string(kFormatVersion);
    Recording recording;
    recording.formatVersion = static_cast<int>(*version);
    if (!ReadHeader(recording)) return problem_;
    if (!ReadEvents(recording)) return problem_;
    return recording;
  }

 private:
  // NextLine steps one past the line's end even when no newline stands there, so `at_` can be one
  // more than the size; hence ">=".
  bool AtEnd() const { return at_ >= text_.size(); }

  // Callers test AtEnd first, except for the first line, because substr throws when `at_` lies
  // past the end. The writer closes its lines with a newline, so a line without one counts as cut
  // short.
  std::string_view NextLine() {
    ++line_;
    size_t end = text_.find('\n', at_);
    if (end == std::string_view::npos) {
      incomplete_ = true;
      end = text_.size();
    }
    std::string_view line = text_.substr(at_, end - at_);
    at_ = end + 1;
    // A carriage return is never part of a line (its bytes are written \x0d): a recording
    // converted to CRLF line ends reads as it was written.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  }

  // Runs of blanks yield no empty fields, so callers may look at f[i][0] without a check; a blank
  // line yields no fields at all. The views point into the reader's text.
  static std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t at = 0;
    while (at < line.size()) {
      size_t end = line.find(' ', at);
      if (end == std::string_view::npos) end = line.size();
      if (end > at) fields.push_back(line.substr(at, end - at));
      at = end + 1;
    }
    return fields;
  }

  // Takes the whole text or nothing: "12x", "" and "-5" all give none. from_chars would accept the
  // minus sign for a signed type, so it is refused by hand and the result is 0 or more.
  static std::optional<int64_t> Number(std::string_view text, int base = 10) {
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || text[0] == '-' || error != std::errc() || end != text.data() + text.size())
      return std::nullopt;
    return value;
  }

  // Covers sizes beyond the signed range of Number. from_chars takes no minus sign for an unsigned
  // type, so none needs to be tested for.
  static std::optional<uint64_t> Unsigned(std::string_view text) {
    uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
      return std::nullopt;
    return value;
  }

  // Exactly 16 digits, as Hex(value, 16) writes them; a shortened fingerprint is refused and not
  // read as a smaller value.
  static std::optional<uint64_t> Fingerprint16(std::string_view text) {
    uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (text.size() != 16 || text[0] == '-' || error != std::errc() ||
        end != text.data() + text.size())
      return std::nullopt;
    return value;
  }

  // The inverse of Escaped, with or without kept blanks. It gives none when a backslash does not
  // start a full \xHH.
  static std::optional<std::string> Unescaped(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '\\') {
        out.push_back(text[i]);
        continue;
      }
      // An escape takes the four characters from i to i + 3, so i + 3 must still be inside the
      // text.
      if (i + 3 >= text.size() || text[i + 1] != 'x') return std::nullopt;
      std::optional<int64_t> byte = Number(text.substr(i + 2, 2), 16);
      if (!byte) return std::nullopt;
      out.push_back(static_cast<char>(*byte));
      // With the loop's own step this passes all four characters of the escape.
      i += 3;
    }
    return out;
  }

  // A line that is not `what`; one cut short means the whole file is.
  bool Fail(const std::string& what) {
    problem_ = incomplete_ ? "is truncated: it ends inside its last line"
                           : "is damaged: line " + std::to_string(line_) + " is not " + what;
    return false;
  }
  bool Truncated(const std::string& inside) {
    problem_ = "is truncated: it ends inside its " + inside;
    return false;
  }

  bool ReadHeader(Recording& recording) {
    // Header lines may come in whatever order, up to the events line. Arguments, seed and clock
    // are required; the other lines may be missing.
    bool seed = false, clock = false;
    bool playersNamed = false;
    for (;;) {
      if (AtEnd()) return Truncated("header");
      std::string_view line = NextLine();
      // Tested before the comparison with the events line, so a text that ends in "events" without
      // its newline is still a truncated header.
      if (incomplete_) return Truncated("header");
      if (line == kEventsLine) break;
      std::vector<std::string_view> f = Fields(line);
      // A blank line has no fields, and the tests below read f[0].
      if (f.empty()) return Fail("a header line");
      if (f[0] == "arguments") {
        if (!Texts(f, recording.arguments)) return Fail("a command line");
      } else if (f[0] == "players" && f.size() <= 5 && !playersNamed) {
        // One line names the players: a second one would add to the four the game can have.
        if (!Texts(f, recording.players)) return Fail("a line of players");
        playersNamed = true;
      } else if (f[0] == "version" && f.size() == 2 && Unescaped(f[1])) {
        // The condition has already unescaped this field, so it holds a value here. A field that
        // fails its test falls through to the last branch and is reported as a bad header line.
        recording.gameVersion = *Unescaped(f[1]);
      } else if (f[0] == "seed" && f.size() == 2 && Number(f[1]) && *Number(f[1]) <= UINT32_MAX) {
        recording.seed = static_cast<unsigned>(*Number(f[1]));
        seed = true;
      } else if (f[0] == "memory" && f.size() == 2 && Unsigned(f[1]) &&
                 *Unsigned(f[1]) <= SIZE_MAX) {
        // The bound in the condition matters where size_t is narrower than 64 bits; the cast would
        // otherwise drop the upper bits.
        recording.memoryLimit = static_cast<size_t>(*Unsigned(f[1]));
      } else if (f[0] == "time-of-day" && f.size() == 2 && Number(f[1]) &&
                 *Number(f[1]) < int64_t{86400} * 1000000) {
        // The time stays below one day, 86,400,000,000 microseconds.
        recording.timeOfDayMicros = *Number(f[1]);
        clock = true;
      } else if (f[0] == "file" && (f.size() == 3 || f.size() == 4)) {
        if (!ReadDataFile(f, recording)) return false;
      } else if (f[0] == "asset" && (f.size() == 3 || f.size() == 4)) {
        if (!ReadAsset(f, recording)) return false;
      } else {
        return Fail("a header line");
      }
    }
    // An "arguments" line without any field reads well by itself but is refused here, since the
    // program's name has to be there.
    if (recording.arguments.empty() || !seed || !clock)
      return Fail("the end of a header with a command line, seed and clock");
    return true;
  }

  // The fields after the first, each ":" and its escaped text.
  static bool Texts(const std::vector<std::string_view>& f, std::vector<std::string>& texts) {
    // The colon lets an empty text be a field of its own: ":" gives "". On failure the texts
    // before the bad one stay in `texts`, but the caller drops the whole recording.
    for (size_t i = 1; i < f.size(); ++i) {
      std::optional<std::string> text = f[i][0] == ':' ? Unescaped(f[i].substr(1)) : std::nullopt;
      if (!text) return false;
      texts.push_back(*text);
    }
    return true;
  }

  // Number refuses a second minus sign, so "--5" gives none. Its result is 0 or more, so negating
  // it cannot overflow.
  static std::optional<int64_t> Signed(std::string_view text) {
    if (!text.empty() && text[0] == '-') {
      std::optional<int64_t> value = Number(text.substr(1));
      return value ? std::optional<int64_t>(-*value) : std::nullopt;
    }
    return Number(text);
  }

  // jump ROUND HILL METRES POINTS RANDOM :PLAYER
  static bool ReadJump(const std::vector<std::string_view>& f, pc::JumpOutcome& jump) {
    // A player's name with blanks is still one field, as JumpLine writes them as \x20. The colon
    // keeps an empty name present as the seventh field.
    if (f.size() != 7 || f[6][0] != ':') return false;
    // Only the hill has to be 0 or more; the round may be negative, and -1 is the one Description
    // shows as "test".
    std::optional<int64_t> round = Signed(f[1]), hill = Number(f[2]), metres = Signed(f[3]),
                           points = Signed(f[4]);
    std::optional<uint64_t> random = Fingerprint16(f[5]);
    std::optional<std::string> player = Unescaped(f[6].substr(1));
    constexpr int64_t kLargest = 32767;  // the game keeps each as a 16-bit number
    for (const std::optional<int64_t>& value : {round, hill, metres, points})
      if (!value || *value < -kLargest - 1 || *value > kLargest) return false;
    if (!random || !player) return false;
    // Assigned once all fields have passed, so a refused line leaves `jump` as it was.
    jump = {static_cast<int>(*round),  static_cast<int>(*hill),   *player,
            static_cast<int>(*metres), static_cast<int>(*points), *random};
    return true;
  }

  bool ReadDataFile(const std::vector<std::string_view>& f, Recording& recording) {
    std::optional<std::string> name = Unescaped(f[1]);
    if (!name || name->empty()) return Fail("a data file line");
    const std::string shown = Escaped(*name);  // a message stays one line of plain text
    DataFile file{*name, std::nullopt};
    // Three fields are a missing file, whose content stays none; four give the size and
    // fingerprint of the ":" lines that follow.
    if (f.size() == 3) {
      if (f[2] != "absent") return Fail("a data file line");
      recording.dataFiles.push_back(file);
      return true;
    }
    std::optional<int64_t> size = Number(f[2]);
    std::optional<uint64_t> fingerprint = Fingerprint16(f[3]);
    if (!size || *size > static_cast<int64_t>(kLargestDataFile) || !fingerprint)
      return Fail("a data file line");
    std::string content;
    // The size alone tells where the file ends: a size of 0 takes no line, and a size of 5 takes
    // ":A B\x0a" (4 bytes) and then ":C" (1 byte).
    while (content.size() < static_cast<size_t>(*size)) {
      if (AtEnd()) return Truncated("data file " + shown);
      std::string_view line = NextLine();
      if (incomplete_) return Truncated("data file " + shown);
      std::optional<std::string> bytes =
          line.empty() || line[0] != ':' ? std::nullopt : Unescaped(line.substr(1));
      // A line may not carry the content past the announced size, which also keeps it within
      // kLargestDataFile.
      if (!bytes || content.size() + bytes->size() > static_cast<size_t>(*size))
        return Fail("a line of data file " + shown);
      content += *bytes;
    }
    // Checked over the unescaped bytes, the same ones DataFileText took the fingerprint of.
    if (Fingerprint(content) != *fingerprint)
      return Fail("data file " + shown + " as its fingerprint says");
    file.content = std::move(content);
    recording.dataFiles.push_back(std::move(file));
    return true;
  }

  bool ReadAsset(const std::vector<std::string_view>& f, Recording& recording) {
    std::optional<std::string> name = Unescaped(f[1]);
    // A name with a slash could lead out of the directory it is later joined to.
    if (!name || name->empty() || name->find('/') != std::string::npos)
      return Fail("an asset line");
    AssetFile asset{*name, std::nullopt, std::nullopt};
    if (f.size() == 3) {
      if (f[2] != "absent") return Fail("an asset line");
    } else {
      // Size and fingerprint are present together or not at all; FillScratch tests the fingerprint
      // and then reads both.
      asset.size = Unsigned(f[2]);
      asset.fingerprint = Fingerprint16(f[3]);
      if (!asset.size || !asset.fingerprint) return Fail("an asset line");
    }
    recording.assets.push_back(std::move(asset));
    return true;
  }

  bool ReadEvents(Recording& recording) {
    // Running out of lines without an "end" line is no error: `recording.end` stays none, which
    // marks a session cut short.
    while (!AtEnd()) {
      std::string_view line = NextLine();
      if (incomplete_) return Truncated("last line");
      if (recording.end) {
        problem_ = "is damaged: line " + std::to_string(line_) + " follows the session's end";
        return false;
      }
      std::vector<std::string_view> f = Fields(line);
      if (!f.empty() && f[0] == "end") {
        if (!ReadEnd(f, recording)) return false;
        continue;
      }
      // In version 1 a "jump" line goes on to ReadPoint, which refuses it because its first field
      // is not a number.
      if (!f.empty() && f[0] == "jump" && recording.formatVersion >= 2) {
        pc::JumpOutcome jump;
        if (!ReadJump(f, jump)) return Fail("a jump's checkpoint");
        recording.jumps.push_back(std::move(jump));
        continue;
      }
      InputPoint point;
      if (!ReadPoint(f, point)) return Fail("an input point");
      if (!recording.points.empty()) {
        const InputPoint& last = recording.points.back();
        // Points must rise strictly by time and then by ordinal: 500 0, 500 3, 620 0 is accepted,
        // while a second 500 3, or 500 2 after it, is refused.
        if (point.time < last.time || (point.time == last.time && point.ordinal <= last.ordinal))
          return Fail("an input point after the one before it");
      }
      recording.points.push_back(std::move(point));
    }
    return true;
  }

  static bool ReadPoint(const std::vector<std::string_view>& f, InputPoint& point) {
    // The four besides the keys are the time, the ordinal, the sleep's end and "break".
    if (f.size() < 2 || f.size() > kMostKeysAtOnePoint + 4) return false;
    std::optional<int64_t> time = Number(f[0]), ordinal = Number(f[1]);
    if (!time || *time > kLatestTime || !ordinal || *ordinal > UINT32_MAX) return false;
    point.time = *time;
    point.ordinal = static_cast<uint32_t>(*ordinal);
    for (size_t i = 2; i < f.size(); ++i) {
      // The sleep's end may stand only directly after the ordinal, and may not lie before the
      // point's own time.
      if (f[i][0] == '=' && i == 2) {
        std::optional<int64_t> end = Number(f[i].substr(1));
        if (!end || *end < point.time || *end > kLatestTime) return false;
        point.sleepEnd = *end;
      } else if (f[i] == "break" && i + 1 == f.size()) {
        point.ctrlBreak = true;
      } else {
        // Four hex digits without a sign fit 16 bits, so the cast below loses nothing.
        std::optional<int64_t> key = f[i].size() == 4 ? Number(f[i], 16) : std::nullopt;
        if (!key) return false;
        point.keys.push_back(static_cast<uint16_t>(*key));
      }
    }
    // A point at which nothing happened is refused.
    return point.sleepEnd || point.ctrlBreak || !point.keys.empty();
  }

  bool ReadEnd(const std::vector<std::string_view>& f, Recording& recording) {
    // One field per data file of the header, in the same order, so the header must have been read
    // before.
    if (f.size() != 3 + recording.dataFiles.size()) return Fail("the session's end");
    SessionEnd end;
    std::optional<int64_t> code = Number(f[1]);
    std::optional<uint64_t> screen = Fingerprint16(f[2]);
    if (!code || *code > 255 || !screen) return Fail("the session's end");
    end.exitCode = static_cast<int>(*code);
    end.finalScreen = *screen;
    for (size_t i = 3; i < f.size(); ++i) {
      std::optional<uint64_t> file = Fingerprint16(f[i]);
      // Without this test a malformed fingerprint would pass for a missing file.
      if (!file && f[i] != "absent") return Fail("the session's end");
      end.dataFiles.push_back(file);
    }
    recording.end = std::move(end);
    return true;
  }

  std::string_view text_;
  size_t at_ = 0;
  // Counts from 1, as NextLine adds one before it reads.
  int line_ = 0;
  // Set when a line lacks its newline and not cleared again; it turns Fail's message into one
  // about truncation.
  bool incomplete_ = false;
  std::string problem_;
};

}  // namespace

// Adding the bytes in pieces to one Fingerprinter gives the same value, which is how FileSummary's
// results can be compared with this one's.
uint64_t Fingerprint(std::string_view bytes) {
  Fingerprinter fingerprint;
  fingerprint.Add(bytes);
  return fingerprint.Value();
}

std::string HeaderText(const Recording& recording) {
  // Writes the current format version whatever `recording.formatVersion` says, since the lines
  // below are in the current format.
  std::string out = std::string(kMagic) + " " + std::to_string(kFormatVersion) + "\n";
  if (!recording.gameVersion.empty()) out += "version " + Escaped(recording.gameVersion) + "\n";
  // The line is written even without players; it then reads back as an empty list.
  out += "players";
  for (const std::string& player : recording.players) out += " :" + Escaped(player);
  out += "\narguments";
  for (const std::string& argument : recording.arguments)
    out += " :" + Escaped(argument);  // ":" for ""
  out += "\nseed " + std::to_string(recording.seed) + "\n";
  if (recording.memoryLimit) out += "memory " + std::to_string(*recording.memoryLimit) + "\n";
  out += "time-of-day " + std::to_string(recording.timeOfDayMicros) + "\n";
  for (const DataFile& file : recording.dataFiles) out += DataFileText(file);
  for (const AssetFile& asset : recording.assets) {
    out += "asset " + Escaped(asset.name) + " " +
           (asset.size ? std::to_string(*asset.size) + " " + FingerprintText(asset.fingerprint)
                       : "absent") +
           "\n";
  }
  return out + std::string(kEventsLine) + "\n";
}

// Keeps the order ReadPoint insists on: sleep's end, keys, "break". Time 1500, ordinal 2, a sleep
// ending at 1800 and key 0x1c0d give "1500 2 =1800 1c0d".
std::string PointLine(const InputPoint& point) {
  std::string out = std::to_string(point.time) + " " + std::to_string(point.ordinal);
  if (point.sleepEnd) {
    out += " =";
    out += std::to_string(*point.sleepEnd);
  }
  for (uint16_t key : point.keys) {
    out += ' ';
    out += Hex(key, 4);
  }
  if (point.ctrlBreak) out += " break";
  return out + "\n";
}

std::string EndLine(const SessionEnd& end) {
  // The files follow in the order of `dataFiles`, which has to be the header's, because ReadEnd
  // matches them by position and number.
  std::string out = "end " + std::to_string(end.exitCode) + " " + Hex(end.finalScreen, 16);
  for (const std::optional<uint64_t>& file : end.dataFiles) {
    out += ' ';
    out += FingerprintText(file);
  }
  return out + "\n";
}

std::string JumpLine(const pc::JumpOutcome& jump) {
  // Version 2 lines only; the fields stand in the order ReadJump takes them, with the free text
  // last.
  return "jump " + std::to_string(jump.round) + " " + std::to_string(jump.hill) + " " +
         std::to_string(jump.metres) + " " + std::to_string(jump.points) + " " +
         Hex(jump.randomState, 16) + " :" + Escaped(jump.player) + "\n";
}

std::variant<Recording, std::string> ReadRecording(std::string_view text) {
  return Reader(text).Read();
}

}  // namespace devices::recorder
