// Text: a label drawn in its rectangle with a font, size, colour and alignment. The text itself is
// authored as "text" and changed through SetText.
#pragma once

#include <string>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "engine/ui/Graphic.h"

namespace Engine::UI {

/// Where the text sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
BOOST_DESCRIBE_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                    LowerLeft, LowerCenter, LowerRight)

class Text : public Graphic {
  public:
    /// Set in place of a font that cannot be read.
    static constexpr const char* FALLBACK_FONT = "DejaVuSans";
    /// The font's name in content/fonts/, without extension.
    std::string Font = FALLBACK_FONT;
    /// In canvas units.
    int FontSize = 32;
    TextAnchor Alignment = TextAnchor::MiddleCenter;

    const std::string& GetText() const { return text; }
    /// Marks UiChanges when the text differs.
    void SetText(std::string value);

  private:
    std::string text;

  public:
    BOOST_DESCRIBE_CLASS(Text, (Graphic), (Font, FontSize, Alignment), (), (text))
};

}  // namespace Engine::UI
