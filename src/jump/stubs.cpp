// Placeholders until the jump is written; each is removed as it is built.
#include "jump/jump.h"
#include "jump/jump_state.h"

namespace jump {
JumpState state;
bool diagnosticsOn = false;
void PerformJump(uint8_t) {}
void SetUpHill() {}
void MeasureSlope() {}
}  // namespace jump
