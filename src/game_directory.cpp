// The player's game directory: found, made and refreshed from the installed files before the
// emulated PC starts, so the game itself only ever sees its files in the current directory.
#include "game_directory.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace game_directory {

namespace fs = std::filesystem;

namespace {

// The player's data files: laid out once, then theirs. Every other installed file (the hill
// pictures, the driver file) is replaced on every start, so an update reaches the player.
bool IsDataFile(const fs::path& name) { return name.extension() == ".hob"; }

bool HoldsDataFile(const fs::path& directory) {
  std::error_code ignored;
  return fs::exists(directory / "topten.hob", ignored) || fs::exists(directory / "config.hob", ignored);
}

std::string Failure(const std::string& what, const fs::path& path, const std::error_code& error) {
  return "skyleap: " + what + " " + path.string() + ": " + error.message();
}

// The installed files sit at the same place relative to the program wherever the package was
// unpacked (/usr, /usr/local, a scratch root); a program in a build tree uses its checkout's.
std::optional<fs::path> InstalledFiles() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    const fs::path beside = program.parent_path() / SKYLEAP_DATA_FROM_BINARY;
    if (HoldsDataFile(beside)) return beside;
  }
  const fs::path checkout = SKYLEAP_CHECKOUT_ASSETS;
  if (!checkout.empty() && HoldsDataFile(checkout)) return checkout;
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

// A replaced file is written beside its name and renamed over it, so an interrupted start
// never leaves half a picture.
std::error_code Replace(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::path partial = to;
  partial += ".partial";
  fs::copy_file(from, partial, fs::copy_options::overwrite_existing, error);
  if (!error) fs::rename(partial, to, error);
  std::error_code ignored;
  if (error) fs::remove(partial, ignored);
  return error;
}

std::optional<std::string> LayOut(const fs::path& installed, const fs::path& directory) {
  std::error_code error;
  fs::create_directories(directory, error);
  if (error) return Failure("cannot make the game directory", directory, error);
  fs::directory_iterator files(installed, error);
  if (error) return Failure("cannot read the game's files in", installed, error);
  for (const fs::directory_entry& entry : files) {
    std::error_code kind;
    if (!entry.is_regular_file(kind)) continue;
    const fs::path target = directory / entry.path().filename();
    if (!IsDataFile(target.filename())) {
      error = Replace(entry.path(), target);
    } else if (!fs::exists(target, error) && !error) {
      fs::copy_file(entry.path(), target, error);
    }
    if (error) return Failure("cannot write the game directory", directory, error);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> Enter(const std::optional<std::string>& given) {
  std::error_code error;
  if (given) {
    fs::current_path(*given, error);
    return error ? std::optional(Failure("cannot play in", *given, error)) : std::nullopt;
  }
  if (HoldsDataFile(".")) return std::nullopt;
  const std::optional<fs::path> installed = InstalledFiles();
  if (!installed) return "skyleap: the game's files are not installed (no " SKYLEAP_DATA_FROM_BINARY " beside the program)";
  const std::optional<fs::path> directory = PlayerDirectory();
  if (!directory) return "skyleap: no game directory: neither XDG_DATA_HOME nor HOME is set";
  if (std::optional<std::string> failure = LayOut(*installed, *directory)) return failure;
  fs::current_path(*directory, error);
  return error ? std::optional(Failure("cannot play in", *directory, error)) : std::nullopt;
}

}  // namespace game_directory
