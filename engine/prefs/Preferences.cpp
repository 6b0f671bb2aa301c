/*
 * Keeps one store per Runtime as a service, so the current runtime decides which store a call
 * reaches, and creates an in-memory one on first use.
 */
#include "engine/prefs/Preferences.h"

#include "engine/core/Runtime.h"
#include "engine/core/RuntimeService.h"

namespace Engine {
namespace {

struct PreferencesState final : RuntimeService {
    std::unique_ptr<PreferenceStore> Store;
};

PreferencesState& State() {
    return Runtime::Current().Service<PreferencesState>();
}

}  // namespace

PreferenceStore& Preferences::SetStore(std::unique_ptr<PreferenceStore> store) {
    auto& state = State();
    // Replacing a store destroys the previous one, so references to it become invalid.
    state.Store = store ? std::move(store) : PreferenceStore::InMemory();
    return *state.Store;
}

PreferenceStore& Preferences::Store() {
    auto& state = State();
    if (!state.Store) state.Store = PreferenceStore::InMemory();
    return *state.Store;
}

}  // namespace Engine
