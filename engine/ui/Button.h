// Button: a UI object that reacts to a press. A tap presses the nearest button at or above the topmost
// graphic under the pointer (UIInput); scripts press one directly. A press runs the authored click
// listeners in order, then the listeners added in code, in order of adding; one that fails is logged
// and the others still run. A button that passes taps through is pressed by a tap and then lets the same
// tap go on to the 3D scene under it, as if the UI were not there: a start screen over the play field
// whose first tap both starts and plays.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "engine/core/Component.h"
#include "engine/ui/ClickListener.h"

namespace Engine::UI {

class Button : public Component {
  public:
    using ListenerId = std::uint64_t;

    bool Interactable = true;
    /// A tap that presses it goes on to the 3D scene as well (see above).
    bool PassTapThrough = false;
    std::vector<ClickListener> OnClick;

    ListenerId AddListener(std::function<void()> listener);
    bool RemoveListener(ListenerId id);
    /// Removes the listeners added in code; the authored ones belong to the scene and stay.
    void RemoveAllListeners();
    std::size_t ListenerCount() const { return _listeners.size(); }

    /// Active, enabled, Interactable, and no canvas group above it forbids interaction.
    bool IsInteractable() const;
    /// Runs the click listeners if the button is interactable; false, running nothing, otherwise.
    bool Press();

    BOOST_DESCRIBE_CLASS(Button, (Component), (Interactable, PassTapThrough, OnClick), (), ())

  private:
    using Listener = std::shared_ptr<const std::function<void()>>;
    std::vector<std::pair<ListenerId, Listener>> _listeners;
    // The added listeners held while a press runs them, kept from press to press (room made as they are
    // added), so a press allocates nothing; a press inside a press holds its own.
    std::vector<Listener> _pressing;
    int _pressDepth = 0;
    ListenerId _lastId = 0;
};

}  // namespace Engine::UI
