/*
 * Opens the first haptic device that SDL can rumble and plays pulses on it. OpenFirst passes the
 * open device and its hold on the haptic subsystem to the motor it returns, whose destructor
 * releases both.
 */
#include "engine/haptics/SdlRumbleMotor.h"

#include <SDL2/SDL.h>

namespace Engine {
namespace {
SDL_Haptic* Haptic(void* p) {
    return static_cast<SDL_Haptic*>(p);
}
}  // namespace

std::shared_ptr<SdlRumbleMotor> SdlRumbleMotor::OpenFirst(std::string* name) {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        if (!haptic) continue;
        if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
            if (name) *name = SDL_HapticName(i) ? SDL_HapticName(i) : "haptic device";
            return std::shared_ptr<SdlRumbleMotor>(new SdlRumbleMotor(haptic));
        }
        SDL_HapticClose(haptic);
    }
    // No motor was made to release the subsystem later, so it is released here.
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    return nullptr;
}

SdlRumbleMotor::~SdlRumbleMotor() {
    // The device has to be closed while its subsystem is still running.
    SDL_HapticClose(Haptic(_haptic));
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlRumbleMotor::Rumble(float strength, int milliseconds) {
    SDL_HapticRumblePlay(Haptic(_haptic), strength, static_cast<Uint32>(milliseconds));
}

void SdlRumbleMotor::Halt() {
    SDL_HapticRumbleStop(Haptic(_haptic));
}

}  // namespace Engine
