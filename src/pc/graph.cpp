// The graphics library: user-driver registration and detection, loading the VGA256 driver
// file, switching the emulated VGA into 320x200x256 and back to the saved text screen.
#include "pc/graph.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "pc/driver_file.h"
#include "pc/machine_state.h"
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
  std::filesystem::path base = dir.empty() ? std::filesystem::path(".") : std::filesystem::path(dir);
  std::filesystem::path exact = base / kDriverFileName;
  std::error_code error;
  if (std::filesystem::is_regular_file(exact, error)) return exact;
  for (const auto& entry : std::filesystem::directory_iterator(base, error)) {
    if (Upper(entry.path().filename().string()) == kDriverFileName &&
        entry.is_regular_file(error))
      return entry.path();
  }
  return {};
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
  std::ifstream in(file, std::ios::binary);
  if (!in) return grFileNotFound;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
