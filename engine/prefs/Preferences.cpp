#include "engine/prefs/Preferences.h"

#include <atomic>

namespace Engine {
namespace {

std::atomic<PreferenceStore*> g_current{nullptr};

PreferenceStore& Fallback() {
    static const std::unique_ptr<PreferenceStore> store = PreferenceStore::InMemory();
    return *store;
}

}  // namespace

void Preferences::SetStore(PreferenceStore* store) {
    g_current.store(store, std::memory_order_release);
}

PreferenceStore& Preferences::Store() {
    PreferenceStore* store = g_current.load(std::memory_order_acquire);
    return store ? *store : Fallback();
}

}  // namespace Engine
