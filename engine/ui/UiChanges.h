// UiChanges: counts what can change the UI's picture, so a renderer draws its vertex list anew only when
// the count moved: a component coming or going (an object shown or hidden, a graphic switched on or off,
// objects made or destroyed) and the setters of the fields play changes (a text, a colour, a group's
// alpha, a rectangle's place). Code that writes another field of a UI component while the UI is up
// calls Mark. The transforms the UI drew are counted through TransformChanges, and the screen's size by
// the renderer itself.
#pragma once

#include <cstdint>

#include "engine/core/RuntimeService.h"

namespace Engine::UI {

class UiChanges : public RuntimeService {
  public:
    UiChanges();
    /// Something the UI draws changed (nothing to do until a renderer has made the service).
    static void Mark();
    /// Moves with every change; two runtimes' counts never meet (a renderer may outlive a runtime).
    std::uint64_t Count() const { return _count; }

    bool WatchesComponents() const override { return true; }
    void OnComponentActive(Component& /*component*/, bool /*active*/) override { ++_count; }

  private:
    std::uint64_t _count;
};

}  // namespace Engine::UI
