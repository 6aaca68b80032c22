// Child processes, a private X server and screenshot reading for the device tests.
#include "devices_support.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "devices/cp437.h"
#include "pc/font.h"
#include "devices/screen_picture.h"

namespace devices {

namespace {

char32_t NextCharacter(const std::string& text, size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
  char32_t value = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int i = 0; i < extra && at < text.size(); ++i) {
    value = value << 6 | (static_cast<unsigned char>(text[at++]) & 0x3F);
  }
  return value;
}

void RedirectTo(const std::filesystem::path& path, int fd, int flags) {
  const int file = open(path.c_str(), flags, 0644);
  if (file >= 0) {
    dup2(file, fd);
    close(file);
  }
}

}  // namespace

bool HaveProgram(const std::string& name) {
  int status = -1;
  Shell("command -v " + name + " >/dev/null 2>&1", &status);
  return status == 0;
}

std::string Shell(const std::string& command, int* status) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    if (status) *status = -1;
    return output;
  }
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int result = pclose(pipe);
  if (status) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return output;
}

Child::Child(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
             const std::filesystem::path& directory, const std::filesystem::path& standardOutput,
             const std::filesystem::path& standardError) {
  pid_ = fork();
  if (pid_ != 0) return;
  if (chdir(directory.c_str()) != 0) _exit(127);
  RedirectTo("/dev/null", STDIN_FILENO, O_RDONLY);
  RedirectTo(standardOutput, STDOUT_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
  RedirectTo(standardError, STDERR_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
  for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

Child::~Child() {
  if (pid_ > 0 && !exitCode_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

std::optional<int> Child::Wait(std::chrono::milliseconds timeout) {
  if (exitCode_ || pid_ <= 0) return exitCode_;
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (true) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return exitCode_;
    }
    if (std::chrono::steady_clock::now() >= until) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

XServer::XServer() {
  int ends[2];
  if (pipe(ends) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(ends[0]);
    RedirectTo("/dev/null", STDOUT_FILENO, O_WRONLY);
    RedirectTo("/dev/null", STDERR_FILENO, O_WRONLY);
    const std::string fd = std::to_string(ends[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ends[1]);
  std::string number;
  char c;
  while (read(ends[0], &c, 1) == 1 && c != '\n') number += c;
  close(ends[0]);
  if (!number.empty()) display_ = std::atoi(number.c_str());
}

XServer::~XServer() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

Image ReadPpm(const std::filesystem::path& path) {
  Image image;
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maximum = 0;
  in >> magic >> image.width >> image.height >> maximum;
  in.get();
  if (!in || magic != "P6" || maximum != 255) return {};
  std::vector<unsigned char> bytes(static_cast<size_t>(image.width) * image.height * 3);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!in) return {};
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    image.pixels[i] = uint32_t{bytes[3 * i]} << 16 | uint32_t{bytes[3 * i + 1]} << 8 | bytes[3 * i + 2];
  }
  return image;
}

CellLook LookAtCell(const Image& window, int row, int column, uint8_t code) {
  namespace screen = devices::picture;
  const picture::Rect fit = picture::FitScreen(window.width, window.height, picture::kTextWidth);
  std::optional<uint32_t> set, unset;
  bool uniform = true;
  for (int line = 0; line < picture::kGlyphHeight; ++line) {
    for (int x = 0; x < picture::kGlyphWidth; ++x) {
      const double sourceX = column * picture::kGlyphWidth + x + 0.5;
      const double sourceY = row * picture::kGlyphHeight + line + 0.5;
      const int wx = fit.x + static_cast<int>(sourceX * fit.width / picture::kTextWidth);
      const int wy = fit.y + static_cast<int>(sourceY * fit.height / picture::kTextHeight);
      const uint32_t colour = window.At(wx, wy);
      std::optional<uint32_t>& expected =
          (pc::font::kGlyphs8x16[code][line] & (0x80 >> x)) ? set : unset;
      if (!expected) expected = colour;
      uniform = uniform && *expected == colour;
    }
  }
  CellLook look;
  look.foreground = set.value_or(0);
  look.background = unset.value_or(look.foreground);
  look.matches = uniform && (!set || !unset || *set != *unset);
  return look;
}

std::vector<uint8_t> RowCodes(const std::string& utf8Row) {
  std::vector<uint8_t> codes;
  for (size_t at = 0; at < utf8Row.size() && codes.size() < 80;) {
    const int code = devices::cp437::FromUnicode(NextCharacter(utf8Row, at));
    codes.push_back(static_cast<uint8_t>(code < 0 ? '?' : code));
  }
  codes.resize(80, ' ');
  return codes;
}

}  // namespace devices
