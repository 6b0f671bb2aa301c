// The current world's preference store (a fresh in-memory one unless the test installed another), and a
// dump of its entries, so that save tests check what is stored rather than only what reads back. Made
// after the test's runtime.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Preferences.h"

namespace Zorel::Testing {

class SaveTestStore {
  public:
    using Value = std::variant<std::int32_t, float, std::string>;

    SaveTestStore() : _store(&Engine::Preferences::Store()) {}
    SaveTestStore(const SaveTestStore&) = delete;
    SaveTestStore& operator=(const SaveTestStore&) = delete;

    Engine::PreferenceStore& Store() { return *_store; }

    /// Every entry with its kind and value.
    std::map<std::string, Value> Entries() const {
        std::map<std::string, Value> entries;
        for (auto& e : _store->Entries()) {
            switch (e.Type) {
                case Engine::PrefType::Int:
                    entries.emplace(e.Key, e.Int);
                    break;
                case Engine::PrefType::Float:
                    entries.emplace(e.Key, e.Float);
                    break;
                case Engine::PrefType::String:
                    entries.emplace(e.Key, e.String);
                    break;
            }
        }
        return entries;
    }

  private:
    Engine::PreferenceStore* _store;
};

}  // namespace Zorel::Testing
