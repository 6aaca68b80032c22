// SPDX-License-Identifier: GPL-2.0-or-later
// The browser device's calls into its page, made through Emscripten's JavaScript glue; the
// page passes its object in as the module's `page` option.
#include "devices/browser/page_bridge.h"

#include <emscripten.h>

namespace {

// The heap is viewed here as 32-bit words, so the byte address is divided by 4: address 4096
// becomes index 1024, with the event's second and third fields at 1025 and 1026.
EM_JS(int, skyleap_next_key, (int32_t * event),
      { return Module.page.nextKey(HEAP32, event >> 2); });
// Suspends the C++ stack until the page's promise settles, which is what lets the browser run its
// own events meanwhile.
EM_ASYNC_JS(double, skyleap_sleep, (double milliseconds),
            { return await Module.page.sleep(milliseconds); });
// HEAPU8 is indexed by bytes, so the pointer serves as the index unshifted.
EM_JS(void, skyleap_picture, (const void* pixels, int width, int height, int first, int end),
      { Module.page.picture(HEAPU8, pixels, width, height, first, end); });
// Wasm hands 32-bit integers to JavaScript as signed; the >>> 0 makes them unsigned again, so
// 0xFFFFFFFF would arrive as 4294967295 and not -1.
EM_JS(void, skyleap_cursor, (int visible, int column, int row, uint32_t colour),
      { Module.page.cursor(visible != 0, column, row, colour >>> 0); });
// UTF8ToString copies into a JavaScript string, stopping at the length or at an earlier zero byte,
// so the C++ buffer need only outlive the call.
EM_JS(void, skyleap_screen_text, (const char* utf8, int length),
      { Module.page.screenText(UTF8ToString(utf8, length)); });
EM_JS(void, skyleap_overlays, (const char* help, int helpSize, const char* hint, int hintSize),
      { Module.page.overlays(UTF8ToString(help, helpSize), UTF8ToString(hint, hintSize)); });
EM_JS(void, skyleap_tone, (int hertz), { Module.page.tone(hertz); });
EM_ASYNC_JS(void, skyleap_finished, (), { await Module.page.finished(Module.FS); });

}  // namespace

namespace devices::page {

// The address of the first field stands for the whole event: KeyEvent must keep its three int32_t
// fields in this order.
bool NextKey(KeyEvent& event) { return skyleap_next_key(&event.kind) != 0; }
double Sleep(double milliseconds) { return skyleap_sleep(milliseconds); }
void Picture(const uint32_t* pixels, int width, int height, int firstRow, int endRow) {
  skyleap_picture(pixels, width, height, firstRow, endRow);
}
void Cursor(bool visible, int column, int row, uint32_t colour) {
  skyleap_cursor(visible ? 1 : 0, column, row, colour);
}
void ScreenText(const std::string& utf8) {
  skyleap_screen_text(utf8.data(), static_cast<int>(utf8.size()));
}
void Overlays(const std::string& helpUtf8, const std::string& hint) {
  skyleap_overlays(helpUtf8.data(), static_cast<int>(helpUtf8.size()), hint.data(),
                   static_cast<int>(hint.size()));
}
void Tone(int hertz) { skyleap_tone(hertz); }
void Finished() { skyleap_finished(); }

}  // namespace devices::page
