// FinishEmoji: on its first frame, shows one of the finish screen's emojis, picked at random, for good.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class FinishEmoji : public Engine::Component {
  public:
    BOOST_DESCRIBE_CLASS(FinishEmoji, (), (), (), (emojies))

  protected:
    void Start() override;

  private:
    std::vector<Engine::Handle<Engine::GameObject>> emojies;
};
