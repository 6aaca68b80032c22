// SPDX-License-Identifier: GPL-2.0-or-later
// key_to_screen: how long a key takes to show in the game's window. Types keys with the XTest
// extension (as a keyboard would, through the X server) at the main menu's prompt, a digit
// and then Backspace, over and over, and polls the window's pixels until the echo has changed
// them; prints the median, the 99th percentile and the extremes in milliseconds.
// Usage: key_to_screen WINDOW-ID [KEYS]   (DISPLAY names the server; bench/perf_key_to_screen.sh)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Area {
  int x = 0, y = 0, width = 0, height = 0;
};

std::vector<unsigned long> Pixels(Display* x, Window window, const Area& r) {
  std::vector<unsigned long> pixels;
  XImage* image = XGetImage(x, window, r.x, r.y, static_cast<unsigned>(r.width),
                            static_cast<unsigned>(r.height), AllPlanes, ZPixmap);
  if (image == nullptr) return pixels;
  pixels.reserve(static_cast<size_t>(r.width) * r.height);
  for (int y = 0; y < r.height; ++y)
    for (int xx = 0; xx < r.width; ++xx) pixels.push_back(XGetPixel(image, xx, y));
  XDestroyImage(image);
  return pixels;
}

void Press(Display* x, KeySym symbol) {
  const KeyCode code = XKeysymToKeycode(x, symbol);
  XTestFakeKeyEvent(x, code, True, CurrentTime);
  XTestFakeKeyEvent(x, code, False, CurrentTime);
  XFlush(x);
}

// The rows of the window that the first key changed: where the prompt echoes.
Area EchoRegion(Display* x, Window window, int width, int height) {
  const Area whole{0, 0, width, height};
  const std::vector<unsigned long> before = Pixels(x, window, whole);
  Press(x, XK_1);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const std::vector<unsigned long> after = Pixels(x, window, whole);
  Press(x, XK_BackSpace);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  int top = height, bottom = -1;
  for (int y = 0; y < height && !before.empty() && before.size() == after.size(); ++y) {
    if (!std::equal(before.begin() + y * width, before.begin() + (y + 1) * width,
                    after.begin() + y * width)) {
      top = std::min(top, y);
      bottom = y;
    }
  }
  return bottom < 0 ? Area{} : Area{0, top, width, bottom - top + 1};
}

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("Usage: key_to_screen WINDOW-ID [KEYS]\n", stderr);
    return 2;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  const int keys = argc > 2 ? std::atoi(argv[2]) : 200;
  Display* x = XOpenDisplay(nullptr);
  int event = 0, error = 0, major = 0, minor = 0;
  if (x == nullptr || !XTestQueryExtension(x, &event, &error, &major, &minor)) {
    std::fputs("key_to_screen: no X server with the XTest extension\n", stderr);
    return 1;
  }
  XWindowAttributes attributes{};
  XGetWindowAttributes(x, window, &attributes);
  XSetInputFocus(x, window, RevertToParent, CurrentTime);
  XSync(x, False);
  const Area echo = EchoRegion(x, window, attributes.width, attributes.height);
  if (echo.height == 0) {
    std::fputs("key_to_screen: the first key changed nothing in the window\n", stderr);
    return 1;
  }
  std::vector<double> times;
  for (int i = 0; i < keys; ++i) {
    const std::vector<unsigned long> before = Pixels(x, window, echo);
    const Clock::time_point pressed = Clock::now();
    Press(x, i % 2 == 0 ? XK_2 : XK_BackSpace);
    while (Pixels(x, window, echo) == before) {
      if (Clock::now() - pressed > std::chrono::seconds(2)) break;
    }
    times.push_back(Milliseconds(Clock::now() - pressed));
    // Off the frame's rhythm: the next key comes at another moment of it.
    std::this_thread::sleep_for(std::chrono::microseconds(30000 + 1700 * (i % 10)));
  }
  std::sort(times.begin(), times.end());
  const auto at = [&](double q) {
    return times[std::min(times.size() - 1, static_cast<size_t>(q * times.size()))];
  };
  std::printf(
      "key to screen in the window (%d keys, XTest, pixels polled): median %.2f ms, "
      "99th percentile %.2f ms, min %.2f ms, max %.2f ms\n",
      keys, at(0.5), at(0.99), times.front(), times.back());
  XCloseDisplay(x);
  return 0;
}
