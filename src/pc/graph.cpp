// SPDX-License-Identifier: GPL-2.0-or-later
// The graphics library: user-driver registration and detection, loading the VGA256 driver
// file, switching the emulated VGA into 320x200x256 and back to the saved text screen.
#include "pc/graph.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <vector>

#include "pc/driver_file.h"
#include "pc/private/machine_state.h"
#include "pc/vga.h"

namespace pc::graph {

namespace {

constexpr int16_t kFirstUserDriver = 11;  // numbers below are the library's own drivers
constexpr int16_t kMode320x200 = 0;

struct UserDriver {
  std::string name;
  DetectFunction detect;
};

struct GraphState {
  std::vector<UserDriver> drivers;
  int16_t result = grOk;
  bool active = false;
  // The text screen as it was before InitGraph.
  std::array<TextCell, detail::kTextColumns * detail::kTextRows> savedCells{};
  detail::ConsoleState savedConsole;
};
GraphState library;

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// The driver file in `directory`; DOS names know no case, so any spelling of it is taken.
std::filesystem::path FindDriverFile(const std::string& directory) {
  std::string dir = directory;
  std::replace(dir.begin(), dir.end(), '\\', '/');
  std::filesystem::path base =
      dir.empty() ? std::filesystem::path(".") : std::filesystem::path(dir);
  std::filesystem::path exact = base / kDriverFileName;
  std::error_code error;
  if (std::filesystem::is_regular_file(exact, error)) return exact;
  // Stepped with error codes: a directory that fails half-way is one without the driver.
  std::filesystem::directory_iterator entry(base, error), end;
  for (; !error && entry != end; entry.increment(error)) {
    if (Upper(entry->path().filename().string()) == kDriverFileName &&
        entry->is_regular_file(error))
      return entry->path();
  }
  return {};
}

// Reads up to `limit` bytes of the file into `bytes`; false when a read fails.
bool ReadAtMost(int fd, size_t limit, std::vector<uint8_t>& bytes) {
  bytes.resize(limit);
  size_t filled = 0;
  while (filled < limit) {
    const ssize_t got = ::read(fd, bytes.data() + filled, limit - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  bytes.resize(filled);
  return true;
}

// The driver file is read only as far as its size and one byte more, which is enough to tell
// a longer file from the right one: a file of any size costs the same.
int16_t ReadDriverFile(const std::filesystem::path& file, std::vector<uint8_t>& bytes) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT ? grFileNotFound : grIoError;
  struct stat info {};
  const bool plain = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  const bool read = plain && ReadAtMost(fd, driver_file::kFileSize + 1, bytes);
  ::close(fd);
  if (!plain) return grFileNotFound;
  return read ? grOk : grIoError;
}

// Asks the registered drivers in turn; the first that finds its hardware is used.
bool Detect(int16_t& driver, int16_t& mode) {
  for (size_t i = 0; i < library.drivers.size(); ++i) {
    int16_t found = library.drivers[i].detect ? library.drivers[i].detect() : -1;
    if (found >= 0) {
      driver = static_cast<int16_t>(kFirstUserDriver + i);
      mode = found;
      return true;
    }
  }
  return false;
}

int16_t LoadDriver(const std::string& path, driver_file::Palette& palette) {
  std::filesystem::path file = FindDriverFile(path);
  if (file.empty()) return grFileNotFound;
  std::vector<uint8_t> bytes;
  if (int16_t result = ReadDriverFile(file, bytes); result != grOk) return result;
  return driver_file::Parse(bytes, palette) ? grOk : grInvalidDriver;
}

void EnterGraphicsMode(const driver_file::Palette& palette) {
  detail::Machine& machine = detail::TheMachine();
  library.savedCells = machine.cells;
  library.savedConsole = machine.console;
  machine.frameBuffer.fill(0);
  std::copy(palette.begin(), palette.end(), machine.palette.begin());
  machine.dacIndex = machine.dacComponent = 0;
  machine.graphicsMode = true;
  library.active = true;
  detail::TextChanged();
}

}  // namespace

int16_t InstallUserDriver(const std::string& name, DetectFunction detect) {
  std::string key = Upper(name);
  for (size_t i = 0; i < library.drivers.size(); ++i) {
    if (library.drivers[i].name == key) {
      library.drivers[i].detect = detect;
      return static_cast<int16_t>(kFirstUserDriver + i);
    }
  }
  library.drivers.push_back({key, detect});
  return static_cast<int16_t>(kFirstUserDriver + library.drivers.size() - 1);
}

void InitGraph(int16_t& driver, int16_t& mode, const std::string& path) {
  if (driver == 0) {
    if (!Detect(driver, mode)) {
      library.result = grNotDetected;
      return;
    }
  } else if (driver < kFirstUserDriver ||
             driver >= kFirstUserDriver + static_cast<int16_t>(library.drivers.size())) {
    library.result = grNotDetected;
    return;
  }
  if (mode != kMode320x200) mode = kMode320x200;
  driver_file::Palette palette{};
  library.result = LoadDriver(path, palette);
  if (library.result == grOk) EnterGraphicsMode(palette);
}

int16_t GraphResult() { return library.result; }

std::string GraphErrorMsg(int16_t code) {
  switch (code) {
    case grOk: return "No error";
    case -1: return "Graphics not initialised";
    case grNotDetected: return "No supported graphics adapter found";
    case grFileNotFound: return "Driver file VGA256.BGI not found";
    case grInvalidDriver: return "VGA256.BGI is not a valid driver file";
    case -5: return "Not enough memory to load the driver";
    case -10: return "Invalid graphics mode";
    case grError: return "Graphics error";
    case grIoError: return "VGA256.BGI cannot be read (graphics I/O error)";
    default: return "Graphics error (" + std::to_string(code) + ")";
  }
}

int16_t DetectAdapter() { return kAdapterVga; }

void CloseGraph() {
  if (!library.active) return;
  detail::Machine& machine = detail::TheMachine();
  machine.graphicsMode = false;
  machine.cells = library.savedCells;
  machine.console = library.savedConsole;
  library.active = false;
  detail::TextChanged();
}

bool GraphicsActive() { return library.active; }

uint8_t GetPixel(int x, int y) {
  if (x < 0 || y < 0 || x >= vga::kScreenWidth || y >= vga::kScreenHeight) return 0;
  return detail::TheMachine().frameBuffer[y * vga::kScreenWidth + x];
}

}  // namespace pc::graph

namespace pc::detail {

void ResetGraph() { graph::library = graph::GraphState{}; }

}  // namespace pc::detail
