// Image: a rectangle filled with a colour, or with a sprite tinted by it. Switching the component off
// (SetEnabled(false)) hides it and takes it out of hit tests while its object stays active.
#pragma once

#include <string>

#include <boost/describe/class.hpp>

#include "engine/ui/Graphic.h"

namespace Engine::UI {

class Image : public Graphic {
public:
    /// The sprite's name in content/sprites/, without extension; empty for a plain rectangle.
    std::string Sprite;

    BOOST_DESCRIBE_CLASS(Image, (Graphic), (Sprite), (), ())
};

}  // namespace Engine::UI
