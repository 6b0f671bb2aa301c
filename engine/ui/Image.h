// Image: a rectangle filled with a colour, or with a sprite tinted by it. Switching the component off
// (SetEnabled(false)) hides it and takes it out of hit tests while its object stays active.
//
// A plain rectangle may have rounded corners and a soft shadow below it, both in canvas units and drawn by
// the renderer at any size, so a panel needs no picture of itself per screen. Neither changes the
// rectangle that is laid out or hit.
#pragma once

#include <string>

#include <boost/describe/class.hpp>

#include "engine/ui/Graphic.h"

namespace Engine::UI {

class Image : public Graphic {
  public:
    /// The sprite's name in content/sprites/, without extension; empty for a plain rectangle.
    std::string Sprite;
    /// The corners' radius; 0 for square corners.
    float CornerRadius = 0.0f;
    /// How far the shadow spreads around the rectangle (0: none), how far down it falls, and how dark it is.
    float ShadowSize = 0.0f;
    float ShadowDrop = 0.0f;
    float ShadowAlpha = 0.18f;

    BOOST_DESCRIBE_CLASS(Image, (Graphic), (Sprite, CornerRadius, ShadowSize, ShadowDrop, ShadowAlpha), (),
                         ())
};

}  // namespace Engine::UI
