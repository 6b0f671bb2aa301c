// SafeArea: lays its object out inside the part of its parent that the screen's safe area leaves free
// (Screen::SafeArea: notches, rounded corners, a browser's bars), so a HUD anchored to the edges of such an
// object stays where a thumb and an eye can reach it. Meant for a direct child of a canvas, which covers
// the whole screen.
#pragma once

#include <boost/describe/class.hpp>

#include "engine/core/Component.h"

namespace Engine::UI {

class SafeArea : public Component {
  public:
    BOOST_DESCRIBE_CLASS(SafeArea, (Component), (), (), ())
};

}  // namespace Engine::UI
