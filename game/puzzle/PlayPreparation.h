// PlayPreparation: what a frame of play would otherwise make the first time it needs it - the world's
// sound, haptic, tween, task and random services, the task frames, the tap's raycast lists - made at boot
// instead, so that no frame of play allocates.
#pragma once

namespace Zorel::PlayPreparation {

/// Makes them in the current world; once is enough, more is harmless.
void Prepare();

}  // namespace Zorel::PlayPreparation
