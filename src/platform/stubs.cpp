// Placeholders until the emulated PC is written; each is removed as it is built.
#include "platform/console.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/runtime.h"
#include "platform/vga.h"

namespace platform {
// Answers the platform's calls with fixed values, so that a program can be linked and its entry
// procedure called with no emulation behind it. Output, drawing and sound calls discard their
// arguments, and queries return constants whatever was set before. What does last between calls is
// the frame buffer's memory. The functions that end a program throw an int.
int RunMachine(int, char**, GameEntry entry) { entry(); return 0; }
}
namespace platform::console {
void TextMode() {}
void Window(int, int, int, int) {}
void ClearScreen() {}
void CursorTo(int, int) {}
int CursorColumn() { return 1; }
int CursorRow() { return 1; }
void TextColour(int) {}
void TextBackground(int) {}
int CurrentTextColour() { return 7; }
int CurrentBackground() { return 0; }
void Write(std::string_view) {}
void Write(char) {}
void Write(long, int) {}
void LineEnd() {}
std::string ReadLine() { return {}; }
uint8_t ScreenChar(int, int) { return ' '; }
uint8_t ScreenAttribute(int, int) { return 7; }
void SetDirectVideo(bool) {}
}  // namespace platform::console
namespace platform::keyboard {
bool KeyPending() { return false; }
// Returns at once with 27, the Esc code, although KeyPending reports no key; a caller that reads
// without asking first does not block.
uint8_t ReadKey() { return 27; }
void ToneOn(int) {}
void ToneOff() {}
void Wait(int) {}
}  // namespace platform::keyboard
namespace platform::vga {
static uint8_t frame[kFrameBufferSize];
// 256 entries of three bytes, zero from the start as static storage.
static uint8_t palette[768];
uint8_t* FrameBuffer() { return frame; }
void PortOut(uint16_t, uint8_t) {}
// The retrace bit is set on every read, so a loop waiting for it to appear ends at its first test.
uint8_t PortIn(uint16_t) { return kRetraceBit; }
const uint8_t* Palette() { return palette; }
}  // namespace platform::vga
namespace platform::graph {
int16_t InstallUserDriver(const std::string&, DetectFunction) { return 10; }
void InitGraph(int16_t&, int16_t&, const std::string&) {}
int16_t GraphResult() { return 0; }
std::string GraphErrorMsg(int16_t) { return {}; }
int16_t DetectAdapter() { return kAdapterVga; }
void CloseGraph() {}
bool GraphicsActive() { return false; }
uint8_t GetPixel(int, int) { return 0; }
}  // namespace platform::graph
namespace platform::runtime {
uint16_t Random(uint16_t) { return 0; }
void Randomize() {}
ClockTime GetTime() { return {}; }
int ParamCount() { return 0; }
std::string ParamStr(int) { return {}; }
// Returns 2 for every name and leaves the file object untouched, as OpenBlock does.
int OpenRead(TextFile&, const std::string&) { return 2; }
void OpenWrite(TextFile&, const std::string&) {}
std::string ReadLine(TextFile&) { return {}; }
long ReadInteger(TextFile&) { return 0; }
void SkipLine(TextFile&) {}
// True from the start, so a loop that tests for the end before reading makes no pass.
bool AtEof(const TextFile&) { return true; }
void WriteText(TextFile&, std::string_view) {}
void WriteInteger(TextFile&, long) {}
void WriteLineEnd(TextFile&) {}
void Close(TextFile&) {}
int OpenBlock(BlockFile&, const std::string&) { return 2; }
long FileSize(BlockFile&) { return 0; }
void BlockRead(BlockFile&, void*, size_t) {}
void CloseBlock(BlockFile&) {}
// The bytes are uninitialised and belong to the caller; new[] throws if memory runs out.
uint8_t* GetMem(size_t bytes) { return new uint8_t[bytes]; }
ExitProcedure GetExitProc() { return nullptr; }
void SetExitProc(ExitProcedure) {}
// Throwing means that the statements after the call do not run.
void Halt(int code) { throw code; }
void RunError(int code) { throw code; }
void Interrupt() { throw 255; }
}  // namespace platform::runtime
