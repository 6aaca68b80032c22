// Entering and leaving the graphics screen, the hill picture loader, the jumper figure and the
// start-up speed calibration.
#pragma once
#include <cstdint>

namespace gfx {

inline constexpr int kPictureBufferSize = 12000;

void EnterGraphics();
void LeaveGraphics();
int16_t DetectVga256();

// The 12,000-byte picture buffer, allocated once at start-up.
extern uint8_t* pictureBuffer;
void LoadHillPicture();

inline constexpr uint8_t kFlightPose = 0;
inline constexpr uint8_t kRunOutPose = 1;
inline constexpr uint8_t kCrouchPose = 2;
void DrawJumper(bool visible, uint8_t pose);

void CalibrateSpeed();
uint8_t TimeDrawingLoop();

}  // namespace gfx
