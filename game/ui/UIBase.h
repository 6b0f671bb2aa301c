// UIBase: every element the UI controller manages (panels, popups, HUD frames). It carries a Tag, by
// which the controller finds it, and four operations the controller calls: Initialize once at discovery,
// ReAssign after it and after every scene reload, Show and Hide when the element is opened or hidden.
// Here they do nothing; Show and Hide return a task that has already ended.
#pragma once

#include <boost/describe/class.hpp>

#include "engine/core/Component.h"
#include "engine/task/Task.h"
#include "game/ui/Tag.h"

namespace Zorel {

class UIBase : public Engine::Component {
  public:
    /// The element's tag asset, or nullptr when it has none.
    Tag* GetTag() const { return tag; }
    void SetTag(Tag* value) { tag = value; }

    virtual void Initialize() {}
    virtual void ReAssign() {}
    virtual Engine::Task<> Show();
    virtual Engine::Task<> Hide();

  private:
    Tag* tag = nullptr;

  public:
    BOOST_DESCRIBE_CLASS(UIBase, (), (), (), (tag))
};

}  // namespace Zorel
