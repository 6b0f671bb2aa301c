// UIController: sits on the canvas and manages its UI elements. On its first frame it finds every
// UIBase on its object and below it, inactive ones included, in hierarchy order; initialises all of them
// and then re-assigns all of them. Elements that join later are never registered.
//
// Open and Hide start an element's Show or Hide and return at once. By tag asset they act on the first
// element carrying that very asset; by name on every element whose tag has that name (ordinal,
// case-sensitive), each through the by-asset form. So two elements sharing one tag asset are not both
// shown by name: the first is shown twice and the second not at all.
#pragma once

#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>

#include "engine/core/Object.h"
#include "game/services/MonoSingleton.h"
#include "game/ui/UIBase.h"

namespace Zorel {

class UIController : public MonoSingleton<UIController> {
  public:
    /// Re-assigns every registered element, in discovery order (after each scene reload).
    void ReAssign();
    /// `tag` nullptr matches the first element without a tag.
    void Open(Tag* tag);
    void Hide(Tag* tag);
    void Open(std::string_view tagName);
    void Hide(std::string_view tagName);

    /// The registered elements, in discovery order.
    const std::vector<Engine::Handle<UIBase>>& Bases() const { return _bases; }

    BOOST_DESCRIBE_CLASS(UIController, (), (), (), ())

  protected:
    void Start() override;

  private:
    void CreateUIBase();
    UIBase* FirstWith(const Tag* tag) const;

    std::vector<Engine::Handle<UIBase>> _bases;
};

}  // namespace Zorel
