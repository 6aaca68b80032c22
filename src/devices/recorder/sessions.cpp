// SPDX-License-Identifier: GPL-2.0-or-later
// The recording session (the header taken before the game starts, the closing line after it
// ends) and the replay session (a scratch game directory made from the recording, the game
// run there on the chosen device, its end compared with the recorded one).
#include "devices/recorder/sessions.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

#include "devices/program_start.h"

#include "devices/recorder/input_devices.h"
#include "devices/screen_text.h"
#include "pc/clock.h"
#include "pc/graph.h"

namespace devices::recorder {

namespace fs = std::filesystem;

namespace {

// Reads a whole file of at most `limit` bytes; none when it is missing, larger or unreadable.
std::optional<std::string> ReadWhole(const fs::path& path, size_t limit) {
  // The error-code overloads turn a failed query into none where the others would throw.
  std::error_code error;
  if (!fs::is_regular_file(path, error) || fs::file_size(path, error) > limit || error)
    return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reaching the end of the file is the normal way out; a failure without it means the bytes may
  // be incomplete.
  if (!in.eof() && in.fail()) return std::nullopt;
  return bytes;
}

// A file's size and fingerprint, read a piece at a time, whatever its size; none when it is
// missing or unreadable.
struct Summary {
  uint64_t size = 0, fingerprint = 0;
  // Lets FillScratch compare size and fingerprint in one step, and a missing file's none with
  // them.
  bool operator==(const Summary&) const = default;
};
std::optional<Summary> FileSummary(const fs::path& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  Fingerprinter fingerprint;
  Summary summary;
  std::string piece(64 * 1024, '\0');
  // The last, short read fails but still delivers bytes, hence the test of gcount. A file of
  // 100,000 bytes comes as 65,536 and then 34,464.
  while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0) {
    const auto got = static_cast<size_t>(in.gcount());
    // Only the bytes just read count; the rest of `piece` is left from the read before.
    fingerprint.Add(std::string_view(piece).substr(0, got));
    summary.size += got;
  }
  // A file that could not be opened ends the loop at once without reaching its end, and so gives
  // none. An empty file does reach it and gives size 0.
  if (in.bad() || !in.eof()) return std::nullopt;
  summary.fingerprint = fingerprint.Value();
  return summary;
}

std::optional<uint64_t> FileFingerprint(const fs::path& path) {
  std::optional<Summary> summary = FileSummary(path);
  if (!summary) return std::nullopt;
  return summary->fingerprint;
}

// The players' names config.hob holds, for the header (none where it holds no sensible list):
// five flags, the slowing rate, the team, then the count and the names, a line each.
std::vector<std::string> PlayersIn(const std::string& config) {
  std::vector<std::string> lines;
  // Twelve lines are enough: seven before the count, the count itself and at most four names.
  for (size_t start = 0; start < config.size() && lines.size() < 12;) {
    size_t end = config.find('\n', start);
    if (end == std::string::npos) end = config.size();
    std::string line = config.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  constexpr size_t kCountLine = 7;
  // The count must be a single digit from 1 to 4. With "3" on the line at index 7, the names are
  // the lines at 8, 9 and 10.
  if (lines.size() <= kCountLine || lines[kCountLine].size() != 1 || lines[kCountLine][0] < '1' ||
      lines[kCountLine][0] > '4')
    return {};
  const size_t count = static_cast<size_t>(lines[kCountLine][0] - '0');
  // A list with fewer names than its count is dropped whole, not shortened.
  if (lines.size() < kCountLine + 1 + count) return {};
  return {lines.begin() + kCountLine + 1,
          lines.begin() + static_cast<long>(kCountLine + 1 + count)};
}

unsigned SeedFromTheClock() {
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  // Folds the upper half of the time into the lower before the cast cuts the value down to an
  // unsigned.
  return static_cast<unsigned>(micros ^ (micros >> 32));
}

// The game directory's pictures and driver may also come from where the game is installed.
std::vector<fs::path> AssetDirectories(const std::optional<std::string>& installed) {
  // The current directory comes first, so its files win over the installed ones. This must run
  // before the scratch directory is entered, or it would name the scratch itself.
  std::vector<fs::path> directories{fs::current_path()};
  if (installed) directories.push_back(*installed);
  return directories;
}

// Both the making and the clearing of scratch directories go by this prefix, so they must agree on
// it.
constexpr std::string_view kScratchPrefix = "skyleap-replay-";
constexpr const char* kLiveMark = ".live";  // made once the replay holds its directory's lock

// Removes the scratch directories of replays that were killed: a live replay holds a lock on
// its directory (which ends with its process), so one whose lock is free is left over. One not
// yet marked may be a replay that is just starting: it is left alone for a minute.
void RemoveLeftScratchDirectories(const fs::path& temporary) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(temporary, error)) {
    const fs::path path = entry.path();
    // is_directory follows symbolic links, so links are ruled out separately; only real
    // directories with the prefix go on.
    if (path.filename().string().rfind(kScratchPrefix, 0) != 0 || !entry.is_directory(error) ||
        entry.is_symlink(error))
      continue;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) continue;
    struct stat status {};
    // Directories of other users are left alone, even where the lock could be had.
    const bool ours = ::fstat(descriptor, &status) == 0 && status.st_uid == ::geteuid();
    // LOCK_NB makes a live replay's lock fail at once instead of waiting for that replay to end.
    // When the lock is won, it is held through the removal, until the descriptor is closed.
    const bool abandoned = ours && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
    const bool old = fs::last_write_time(path, error) <
                     fs::file_time_type::clock::now() - std::chrono::minutes(1);
    // A marked directory with a free lock goes whatever its age, since its replay once held that
    // lock; the age counts only for an unmarked one.
    if (abandoned && (fs::exists(path / kLiveMark, error) || (!error && old)))
      fs::remove_all(path, error);
    ::close(descriptor);
  }
}

// A scratch game directory, removed with it, made current while it lives; locked while it
// lives, so that the next replay removes it if this one is killed.
class ScratchDirectory {
 public:
  // Remembers the current directory, clears leftovers, then makes the new directory. It does not
  // enter it: FillScratch still needs the game directory to be current.
  ScratchDirectory() : previous_(fs::current_path()) {
    const fs::path temporary = fs::temp_directory_path();
    RemoveLeftScratchDirectories(temporary);
    std::string pattern = (temporary / (std::string(kScratchPrefix) + "XXXXXX")).string();
    // mkdtemp writes the final name over the X's in place, so `pattern` has to be a modifiable
    // string and is the path afterwards.
    if (::mkdtemp(pattern.data()) == nullptr)
      throw StartFailure(std::string("cannot make a scratch directory for the replay: ") +
                         std::strerror(errno));
    path_ = pattern;
    lock_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The mark must come after the lock: a marked directory without a lock is taken for a
    // leftover. Failing to get the lock does not stop the replay; the mark is then not made.
    if (lock_ >= 0 && ::flock(lock_, LOCK_EX) == 0) std::ofstream(path_ / kLiveMark).put('\n');
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    // Leaves the directory before removing it, and gives up the lock last, so that another replay
    // does not start removing the same directory meanwhile. Errors are dropped, as a destructor
    // must not throw.
    fs::current_path(previous_, ignored);
    fs::remove_all(path_, ignored);
    if (lock_ >= 0) ::close(lock_);
  }
  // A copy would remove the directory and close the lock a second time.
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const fs::path& Path() const { return path_; }
  void Enter() const { fs::current_path(path_); }

 private:
  fs::path previous_, path_;
  int lock_ = -1;
};

void FillScratch(const Recording& recording, const ScratchDirectory& scratch,
                 const std::optional<std::string>& installed) {
  for (const DataFile& file : recording.dataFiles) {
    // A data file the session did not find stays missing here too, so that the game starts from
    // the same state.
    if (!file.content) continue;
    std::ofstream out(scratch.Path() / file.name, std::ios::binary);
    out << *file.content;
    if (!out) throw StartFailure("cannot write the replay's copy of " + file.name);
  }
  const std::vector<fs::path> directories = AssetDirectories(installed);
  for (const AssetFile& asset : recording.assets) {
    // A picture missing in the session is not copied even if this game directory has it.
    if (!asset.fingerprint) continue;
    bool found = false;
    for (const fs::path& directory : directories) {
      std::error_code error;
      // Size and fingerprint must both match; the first directory with a match is used and the
      // rest are passed over. Reading the size is allowed because the reader sets it together with
      // the fingerprint.
      if (found || FileSummary(directory / asset.name) != Summary{*asset.size, *asset.fingerprint})
        continue;
      found = fs::copy_file(directory / asset.name, scratch.Path() / asset.name, error) && !error;
    }
    if (!found)
      throw StartFailure("the replay needs the " + asset.name +
                         " the session had, and this game directory has another");
  }
}

Recording ReadRecordingFile(const std::string& path) {
  std::error_code error;
  // Tested first so that a directory gets its own message.
  if (fs::is_directory(path, error))
    throw StartFailure("the recording " + path + " is a directory");
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw StartFailure("the recording " + path + " cannot be opened: " + std::strerror(errno));
  // Read a piece at a time into memory of the recording's own size, a byte past the largest.
  std::string text;
  std::string piece(64 * 1024, '\0');
  // Stops one byte past kLongestRecording: that byte is enough for the reader to refuse the text
  // as too large, without the rest being held in memory.
  while (text.size() <= kLongestRecording &&
         (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0))
    text.append(piece, 0,
                std::min(static_cast<size_t>(in.gcount()), kLongestRecording + 1 - text.size()));
  if (in.bad()) throw StartFailure("the recording " + path + " cannot be read");
  std::variant<Recording, std::string> read = ReadRecording(text);
  // The reader's text completes the sentence, as in "the recording PATH is truncated: it ends
  // inside its header".
  if (const std::string* problem = std::get_if<std::string>(&read))
    throw StartFailure("the recording " + path + " " + *problem);
  Recording recording = std::get<Recording>(std::move(read));
  // The reader checks only the form; this checks the file names, and it has to pass before
  // FillScratch uses them as paths.
  if (const std::string problem = Unplayable(recording); !problem.empty())
    throw StartFailure("the recording " + path + " is damaged: " + problem);
  return recording;
}

// SKYLEAP_REPLAY_FILES=DIR: the data files as the replay left them are copied there.
std::optional<fs::path> KeptFilesDirectory() {
  const char* keep = std::getenv("SKYLEAP_REPLAY_FILES");
  // An empty value counts as unset.
  if (!keep || !*keep) return std::nullopt;
  // Made absolute while the caller's directory is still current; a relative path would point into
  // the scratch directory after Enter.
  return fs::absolute(keep);
}

void KeepDataFiles(const std::optional<fs::path>& keep) {
  if (!keep) return;
  // The names are relative, so this must run while the scratch directory is current and still
  // exists.
  for (const std::string& name : DataFileNames()) {
    std::error_code error;
    // The old copy goes first: copy_file refuses an existing target, and a file the replay left
    // missing must not seem present through an earlier copy.
    fs::remove(*keep / name, error);
    if (fs::exists(name)) fs::copy_file(name, *keep / name, error);
    // A copy that fails is only reported; the replay's exit code does not change.
    if (error)
      std::cerr << "skyleap: cannot keep the replay's " << name << " in " << keep->string() << ": "
                << error.message() << "\n";
  }
}

}  // namespace

std::string Unplayable(const Recording& recording) {
  // Only the files a session reads, each once: a name is never a path out of the scratch.
  std::vector<std::string> dataFiles, known = AssetNames();
  for (const DataFile& file : recording.dataFiles) dataFiles.push_back(file.name);
  for (const AssetFile& asset : recording.assets) {
    const auto at = std::find(known.begin(), known.end(), asset.name);
    if (at == known.end()) return "it names a picture the game has not";
    // Taking the name off the list makes a second mention of the same picture fail. Pictures not
    // mentioned at all are accepted.
    known.erase(at);
  }
  // Both names, in this order: the fingerprints of the two ends are later compared by position.
  if (dataFiles != DataFileNames()) return "its data files are not topten.hob and config.hob";
  return {};
}

// Takes over what the session started with, so the replayed game begins with the same arguments,
// seed, memory limit and clock.
pc::MachineSettings SettingsOf(const Recording& recording) {
  pc::MachineSettings settings;
  settings.arguments = recording.arguments;
  settings.seed = recording.seed;
  settings.memoryLimit = recording.memoryLimit;
  settings.timeOfDayMicros = recording.timeOfDayMicros;
  return settings;
}

// Names the first difference only, in the order exit code, screen, data files; "" means the ends
// agree. A file present in one end and missing in the other also differs.
std::string Difference(const SessionEnd& recorded, const SessionEnd& replayed) {
  if (recorded.exitCode != replayed.exitCode)
    return "it ended with exit code " + std::to_string(replayed.exitCode) + ", the session with " +
           std::to_string(recorded.exitCode);
  if (recorded.finalScreen != replayed.finalScreen) return "its final screen is another";
  const std::vector<std::string> names = DataFileNames();
  for (size_t i = 0; i < names.size() && i < recorded.dataFiles.size(); ++i)
    if (recorded.dataFiles[i] != replayed.dataFiles[i]) return "it left another " + names[i];
  return {};
}

std::string Description(const Recording& recording) {
  auto shown = [](std::string text) {  // a name stays on its line
    for (char& c : text)
      if (static_cast<unsigned char>(c) < ' ' || c == 0x7F) c = '?';
    return text;
  };
  std::string players;
  for (const std::string& player : recording.players)
    players += (players.empty() ? "" : ", ") + shown(player);
  std::string out = "Recorded by Hobrik's Skyleap " +
                    (recording.gameVersion.empty() ? std::string("(version not kept)")
                                                   : shown(recording.gameVersion)) +
                    "; players: " + (players.empty() ? "none kept" : players) + "\n";
  if (recording.formatVersion < 2) return out + "A recording of format version 1 keeps no jumps.\n";
  if (recording.jumps.empty()) return out + "No jump.\n";
  out += "jump  round  hill  player                 metres  points\n";
  for (size_t i = 0; i < recording.jumps.size(); ++i) {
    const pc::JumpOutcome& jump = recording.jumps[i];
    char line[160];
    // Hills count from 0 in the recording and from 1 here, so hill 0 is shown as 1. The name is
    // cut to 22 bytes to keep the columns in line.
    std::snprintf(line, sizeof line, "%4zu  %5s  %4d  %-22s %6d  %s\n", i + 1,
                  jump.round == -1 ? "test" : std::to_string(jump.round).c_str(), jump.hill + 1,
                  shown(jump.player).substr(0, 22).c_str(), jump.metres,
                  PointsText(jump.points).c_str());
    out += line;
  }
  return out;
}

void DescribeRecording(const std::string& path) {
  std::cout << Description(ReadRecordingFile(path)) << std::flush;
}

// The order is relied on: Recorder takes the last entry as config.hob, and Difference pairs names
// with fingerprints by index.
std::vector<std::string> DataFileNames() { return {"topten.hob", "config.hob"}; }

std::vector<std::string> AssetNames() {
  std::vector<std::string> names;
  // Gives hill00.pcx to hill14.pcx; with the driver that makes 16 names.
  for (int hill = 0; hill < 15; ++hill)
    names.push_back((hill < 10 ? "hill0" : "hill") + std::to_string(hill) + ".pcx");
  names.push_back(pc::graph::kDriverFileName);
  return names;
}

SessionEnd EndOf(const pc::MachineEnd& end) {
  SessionEnd session;
  session.exitCode = end.exitCode;
  std::string cells;
  // Two bytes per cell, character then attribute, so a change of colour alone also changes the
  // fingerprint.
  for (const pc::TextCell& cell : end.finalText) {
    cells.push_back(static_cast<char>(cell.character));
    cells.push_back(static_cast<char>(cell.attribute));
  }
  session.finalScreen = Fingerprint(cells);
  // Looks the files up in the current directory, so it has to run after the game has ended and
  // before that directory is left.
  for (const std::string& name : DataFileNames())
    session.dataFiles.push_back(FileFingerprint(name));
  return session;
}

// "wb" empties a file that already exists. When opening fails the constructor throws, so the
// destructor does not run and fclose does not meet a null file.
RecordingFile::RecordingFile(const std::string& path)
    : path_(path), file_(std::fopen(path.c_str(), "wb")) {
  if (!file_)
    throw StartFailure("cannot create the recording " + path + ": " + std::strerror(errno));
}

RecordingFile::~RecordingFile() { std::fclose(file_); }

void RecordingFile::Write(const std::string& lines) {
  if (failed_) return;
  // Flushed after each call, so a session that is killed leaves the lines written so far. The
  // first failure is reported and later writes are dropped, while the game goes on.
  if (std::fputs(lines.c_str(), file_) < 0 || std::fflush(file_) != 0) {
    failed_ = true;
    std::cerr << "skyleap: the recording " << path_
              << " cannot be written on: " << std::strerror(errno) << "\n";
  }
}

// Fills a missing seed and clock into the caller's settings as well as the header; the game must
// then be run with those same settings, or the recording would not describe it.
Recorder::Recorder(const std::string& path, pc::MachineSettings& settings) {
  if (!settings.seed) settings.seed = SeedFromTheClock();
  if (!settings.timeOfDayMicros) settings.timeOfDayMicros = pc::LocalTimeOfDayMicros();
  Recording header;
  header.gameVersion = SKYLEAP_VERSION;
  // The program's name without the directory it was started from: a recording is shared.
  header.arguments = settings.arguments;
  if (!header.arguments.empty())
    header.arguments[0] = fs::path(header.arguments[0]).filename().string();
  header.seed = *settings.seed;
  header.memoryLimit = settings.memoryLimit;
  header.timeOfDayMicros = *settings.timeOfDayMicros;
  for (const std::string& name : DataFileNames()) {
    std::optional<std::string> content = ReadWhole(name, kLargestDataFile);
    // A missing file is recorded as absent, but one that exists and could not be read stops the
    // recording, since a replay would start without it.
    if (!content && fs::exists(name))
      throw StartFailure(name + " is too large or unreadable to be recorded");
    header.dataFiles.push_back({name, content});
  }
  if (const std::optional<std::string>& config = header.dataFiles.back().content)
    header.players = PlayersIn(*config);
  for (const std::string& name : AssetNames()) {
    AssetFile asset{name, std::nullopt, std::nullopt};
    if (std::optional<Summary> summary = FileSummary(name))
      asset = {name, summary->size, summary->fingerprint};
    header.assets.push_back(asset);
  }
  // Created after all checks above, so a failure there does not overwrite an earlier recording at
  // this path.
  file_ = std::make_shared<RecordingFile>(path);
  file_->Write(HeaderText(header));
}

// The device shares the file with the recorder, so its lines follow the header and Finish can
// still write after the device is gone.
std::unique_ptr<pc::Device> Recorder::Watch(std::unique_ptr<pc::Device> shown) {
  return RecordingDevice(std::move(shown), file_);
}

// To be called once, after the last input has been written: the reader refuses whatever follows
// the end line.
void Recorder::Finish(const pc::MachineEnd& end) { file_->Write(EndLine(EndOf(end))); }

int ReplaySession(const std::string& path, pc::GameEntry entry, const ReplayOptions& options) {
  Recording recording = ReadRecordingFile(path);
  // The kept directory, the scratch files and the device are all settled before Enter, while
  // relative paths still refer to the directory the replay was started from.
  const std::optional<fs::path> keep = KeptFilesDirectory();
  ScratchDirectory scratch;
  FillScratch(recording, scratch, options.installedData);
  const pc::MachineSettings settings = SettingsOf(recording);
  std::unique_ptr<pc::Device> shown = options.shown ? options.shown(recording) : ChooseDevice();
  if (!shown) return kNoDeviceExitCode;  // the chooser has said why
  auto report = std::make_shared<ReplayReport>();
  scratch.Enter();
  // The device gets its own copy of the recording, as the comparisons below still need it, and
  // shares `report`, which is read here after the run.
  const pc::MachineEnd end = pc::RunMachine(
      settings, ReplayDevice(std::move(shown), recording, report, options.firstShownJump), entry);
  std::string departure = report->departure;
  const bool interrupted =
      pc::SignalPending();  // ended at once as an interruption, as the game does
  // The ends are compared only when the replay ran its course and the session had an end; a
  // stopped replay or a cut recording gives nothing to compare.
  if (departure.empty() && recording.end && !report->stoppedByPlayer && !interrupted)
    departure = Difference(*recording.end, EndOf(end));
  // Catches jumps that did not happen at all, which no check of a jump could notice: 3 judged out
  // of 5 recorded gives "it made 3 jumps, the session 5". Version 1 keeps no jumps to count.
  if (departure.empty() && recording.end && recording.formatVersion >= 2 &&
      !report->stoppedByPlayer && !interrupted && report->jumpsJudged < recording.jumps.size())
    departure = "it made " + std::to_string(report->jumpsJudged) + " jumps, the session " +
                std::to_string(recording.jumps.size());
  // Done before the return, because the scratch directory is removed with `scratch`. Files are
  // kept after a departure too.
  KeepDataFiles(keep);
  std::cout << text::FinalTextScreen(end.finalText.data()) << std::flush;
  // A faithful replay returns the game's own exit code, which may itself be other than 0.
  if (departure.empty()) return end.exitCode;
  std::cerr << "skyleap: the replay of " << path
            << " went another way than the session: " << departure << "\n";
  return kReplayDepartedExitCode;
}

}  // namespace devices::recorder
