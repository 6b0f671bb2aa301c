// PreferenceCheckpoints: folds the preference journal into the database when the app loses focus and at
// quit, the moments a phone may end the process without asking, so that no frame ever pays for it.
#pragma once

#include "engine/core/RuntimeService.h"
#include "engine/prefs/Preferences.h"

namespace Engine {

class PreferenceCheckpoints final : public RuntimeService {
  public:
    void OnFocus(bool hasFocus) override {
        if (!hasFocus) Preferences::Store().Checkpoint();
    }
    void OnQuit() override { Preferences::Store().Checkpoint(); }
};

}  // namespace Engine
