// Headless: the platform without a display. Input comes only from what the host feeds Engine::Input (a
// script, a test); nothing is drawn. Run keeps real time unless the frame time is fixed, so a headless
// game without a script plays like a live one.
#pragma once

#include "engine/platform/Platform.h"

namespace Engine::Platform {

class Headless final : public Platform {
  public:
    /// The frame time when none is fixed and the loop is not paced by real time.
    static constexpr double DEFAULT_FRAME_SECONDS = 1.0 / 60.0;

    void Attach(Runtime& rt) override;
    void Run(Runtime& rt, const RunOptions& options) override;
    std::optional<std::string> Screenshot(const std::filesystem::path& file) override;
};

}  // namespace Engine::Platform
