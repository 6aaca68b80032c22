// SPDX-License-Identifier: GPL-2.0-or-later
// The player's game directory: found, made and refreshed from the installed files before the
// emulated PC starts, so the game itself only ever sees its files in the current directory.
#include "game_directory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "pc/graph.h"
#include "pc/safe_save.h"

namespace game_directory {

namespace fs = std::filesystem;

namespace {

// No installed file of the game comes near this (a picture is 12 KB): anything larger is no
// file of ours and is not read.
constexpr size_t kLargestInstalledFile = size_t{1} << 20;
constexpr int kHillCount = 15;

// The player's data files: laid out once, then theirs. Every other installed file (the hill
// pictures, the driver file) is brought up to date on every start, so an update reaches the player.
bool IsDataFile(const fs::path& name) { return name.extension() == ".hob"; }

bool IsPictureOrDriver(const std::string& name) {
  if (name == pc::graph::kDriverFileName) return true;
  for (int hill = 0; hill < kHillCount; ++hill)
    if (name == (hill < 10 ? "hill0" : "hill") + std::to_string(hill) + ".pcx") return true;
  return false;
}

bool HoldsDataFile(const fs::path& directory) {
  std::error_code ignored;
  return fs::exists(directory / "topten.hob", ignored) ||
         fs::exists(directory / "config.hob", ignored);
}

std::string Failure(const std::string& what, const fs::path& path, const std::error_code& error) {
  return "skyleap: " + what + " " + path.string() + ": " + error.message();
}

std::error_code LastError() { return {errno, std::generic_category()}; }

bool Same(const fs::path& a, const fs::path& b) {
  std::error_code ignored;
  return fs::equivalent(a, b, ignored);
}

// The installed files sit at the same place relative to the program wherever the package was
// unpacked (/usr, /usr/local, a scratch root).
std::optional<fs::path> BesideTheProgram() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  const fs::path beside = program.parent_path() / SKYLEAP_DATA_FROM_BINARY;
  if (!HoldsDataFile(beside)) return std::nullopt;
  return beside;
}

// A program in a build tree uses its checkout's. Without /proc (a chroot) the program cannot
// tell where it is: then the place it was built to be installed in.
std::optional<fs::path> InstalledFiles() {
  if (std::optional<fs::path> beside = BesideTheProgram()) return beside;
  for (const fs::path& known :
       {fs::path(SKYLEAP_CHECKOUT_ASSETS), fs::path(SKYLEAP_INSTALLED_DATA)})
    if (!known.empty() && HoldsDataFile(known)) return known;
  return std::nullopt;
}

// $XDG_DATA_HOME/skyleap; a relative XDG_DATA_HOME is ignored, as the XDG rules ask.
std::optional<fs::path> PlayerDirectory() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && fs::path(data).is_absolute()) return fs::path(data) / "skyleap";
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return fs::path(home) / ".local/share/skyleap";
  return std::nullopt;
}

// A plain file's bytes, at most `limit` of them, its symbolic link not followed; none when
// it is anything else, larger or unreadable.
std::optional<std::string> ReadPlainFile(const fs::path& path, size_t limit) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::optional<std::string> bytes;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
      static_cast<uintmax_t>(info.st_size) <= limit) {
    bytes.emplace(static_cast<size_t>(info.st_size), '\0');
    size_t got = 0;
    while (got < bytes->size()) {
      const ssize_t part = ::read(fd, bytes->data() + got, bytes->size() - got);
      if (part <= 0) break;
      got += static_cast<size_t>(part);
    }
    if (got != bytes->size()) bytes.reset();
  }
  ::close(fd);
  return bytes;
}

// A new temporary file beside `target` holding `bytes`, with the usual permissions: its
// descriptor, or -1 with errno set.
int WrittenTemporary(const fs::path& target, const std::string& bytes, std::string& temporary) {
  const int fd = pc::safe_save::CreateTemporary(target.string(), temporary);
  if (fd < 0) return -1;
  if (::fchmod(fd, pc::safe_save::NewFileMode()) == 0 &&
      ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()))
    return fd;
  const int error = errno;
  ::unlink(temporary.c_str());
  ::close(fd);
  errno = error == 0 ? EIO : error;
  return -1;
}

// A picture or the driver file: replaced, through a temporary file renamed over it, only when
// it is not already a plain file with the installed bytes. Whatever stands under its name (a
// symbolic link too) is replaced, never written through.
std::error_code Refresh(const std::string& bytes, const fs::path& target) {
  if (ReadPlainFile(target, bytes.size()) == bytes) return {};
  std::string temporary;
  const int fd = WrittenTemporary(target, bytes, temporary);
  if (fd < 0) return LastError();
  const int error = pc::safe_save::Commit(fd, temporary, target.string());
  if (error != 0) ::unlink(temporary.c_str());
  ::close(fd);
  return {error, std::generic_category()};
}

// A data file: laid out only where nothing has its name (not even a dangling link), and never
// over one another start laid out or a game saved meanwhile.
std::error_code LayOutOnce(const std::string& bytes, const fs::path& target) {
  struct stat info {};
  if (::lstat(target.c_str(), &info) == 0) return {};
  std::string temporary;
  const int fd = WrittenTemporary(target, bytes, temporary);
  if (fd < 0) return LastError();
  const int error = pc::safe_save::CommitNew(fd, temporary, target.string());
  ::close(fd);
  return {error == EEXIST ? 0 : error, std::generic_category()};
}

std::error_code LayOutFile(const fs::path& from, const fs::path& target) {
  pc::safe_save::RemoveLeftovers(target.string());  // of a start killed on the way
  const std::optional<std::string> bytes = ReadPlainFile(from, kLargestInstalledFile);
  if (!bytes) return std::make_error_code(std::errc::file_too_large);
  return IsDataFile(target.filename()) ? LayOutOnce(*bytes, target) : Refresh(*bytes, target);
}

// One game plays in a directory at a time: the lock is held on the directory for as long as
// the program lives, and goes with it however it ends.
std::optional<std::string> Lock(const fs::path& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Failure("cannot play in", directory, LastError());
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return std::nullopt;  // held until the program ends
  const std::error_code error = LastError();
  ::close(fd);
  if (error == std::errc::operation_would_block)
    return "skyleap: another game is playing in " + directory.string() +
           "; one game at a time plays there";
  return Failure("cannot lock the game directory", directory, error);
}

std::optional<std::string> RefuseInstalled(const fs::path& directory,
                                           const std::optional<fs::path>& installed) {
  if (!installed || !Same(directory, *installed)) return std::nullopt;
  return "skyleap: " + directory.string() +
         " holds the game's installed files, which are never a game directory";
}

// Why the current directory, which holds a data file, is not played in ("" when it is).
std::string WhyNotHere(const std::optional<fs::path>& installed) {
  if (installed && Same(".", *installed)) return "it holds the game's installed files";
  if (::faccessat(AT_FDCWD, ".", W_OK | X_OK, AT_EACCESS) != 0)
    return std::string("it cannot be written (") + std::strerror(errno) + ")";
  return {};
}

Entered EnterGiven(const fs::path& given, const std::optional<fs::path>& installed, bool locked) {
  if (std::optional<std::string> refused = RefuseInstalled(given, installed)) return {refused, {}};
  std::error_code error;
  fs::current_path(given, error);
  if (error) return {Failure("cannot play in", given, error), {}};
  return {locked ? Lock(fs::current_path(error)) : std::nullopt, {}};
}

Entered EnterPlayers(const fs::path& directory, const fs::path& installed, bool locked) {
  std::error_code error;
  fs::create_directories(directory, error);
  if (error) return {Failure("cannot make the game directory", directory, error), {}};
  if (std::optional<std::string> refused = RefuseInstalled(directory, installed))
    return {refused, {}};
  if (locked)
    if (std::optional<std::string> failure = Lock(directory)) return {failure, {}};
  if (std::optional<std::string> failure = LayOut(installed, directory)) return {failure, {}};
  fs::current_path(directory, error);
  return {error ? std::optional(Failure("cannot play in", directory, error)) : std::nullopt, {}};
}

}  // namespace

std::optional<std::string> LayOut(const fs::path& installed, const fs::path& directory) {
  std::error_code error;
  fs::directory_iterator files(installed, error);
  if (error) return Failure("cannot read the game's files in", installed, error);
  for (const fs::directory_entry& entry : files) {
    const std::string name = entry.path().filename().string();
    if (!IsDataFile(name) && !IsPictureOrDriver(name)) continue;
    if ((error = LayOutFile(entry.path(), directory / name)))
      return Failure("cannot write the game directory", directory, error);
  }
  return std::nullopt;
}

bool IsGameFile(const fs::path& path) {
  std::error_code error;
  const fs::path file = fs::weakly_canonical(path, error);
  const std::string name = file.filename().string();
  return !error && (IsDataFile(name) || IsPictureOrDriver(name)) && Same(file.parent_path(), ".");
}

bool HasGameFileName(const fs::path& path) {
  const std::string name = path.filename().string();
  return IsDataFile(name) || IsPictureOrDriver(name);
}

Entered Enter(const std::optional<std::string>& given, bool locked) {
  const std::optional<fs::path> installed = InstalledFiles();
  if (given) return EnterGiven(*given, installed, locked);
  std::error_code error;
  std::string whyNot;
  if (HoldsDataFile(".")) {
    whyNot = WhyNotHere(installed);
    if (whyNot.empty()) return {locked ? Lock(fs::current_path(error)) : std::nullopt, {}};
  }
  if (!installed)
    return {"skyleap: the game's files are not installed (no " SKYLEAP_DATA_FROM_BINARY
            " beside the program)",
            {}};
  const std::optional<fs::path> directory = PlayerDirectory();
  if (!directory) return {"skyleap: no game directory: neither XDG_DATA_HOME nor HOME is set", {}};
  const fs::path here = fs::current_path(error);
  Entered entered = EnterPlayers(*directory, *installed, locked);
  if (!entered.failure && !whyNot.empty())
    entered.note =
        "skyleap: playing in " + directory->string() + ", not in " + here.string() + ": " + whyNot;
  return entered;
}

std::optional<fs::path> InstalledData() {
  if (std::optional<fs::path> beside = BesideTheProgram()) return beside;
  if (HoldsDataFile(SKYLEAP_INSTALLED_DATA)) return fs::path(SKYLEAP_INSTALLED_DATA);
  return std::nullopt;
}

}  // namespace game_directory
