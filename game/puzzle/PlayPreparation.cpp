#include "game/puzzle/PlayPreparation.h"

#include "engine/audio/AudioBackend.h"
#include "engine/core/Random.h"
#include "engine/haptics/HapticBackend.h"
#include "engine/task/FramePool.h"
#include "engine/task/TaskScheduler.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UIInput.h"
#include "game/puzzle/Stars.h"

namespace Zorel::PlayPreparation {
namespace {

// Routines alive at once in a busy frame: each moving cube's slide and its sparks, the win's panel and
// its parts; a few dozen at most.
constexpr std::size_t TASK_FRAMES_PER_SIZE = 32;

}  // namespace

void Prepare() {
    Engine::Audio::Backend();
    Engine::Haptics::Backend();
    Engine::TweenManager::Current();
    Engine::TaskScheduler::Current();
    Engine::Random::Prepare();
    Engine::FramePool::Reserve(TASK_FRAMES_PER_SIZE);
    Engine::UI::UIInput::Prepare();
    // The stars' world value, first read by the win.
    static_cast<void>(Stars::LastEarned());
}

}  // namespace Zorel::PlayPreparation
