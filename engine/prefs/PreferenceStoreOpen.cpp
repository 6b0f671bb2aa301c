// PreferenceStore::Open: the desktop store on its SQLite file, with the damage rules of PreferenceStore.h.
// Kept apart from the store itself so builds without SQLite (the browser) leave it out.
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/prefs/CorruptFile.h"
#include "engine/prefs/PreferenceDatabase.h"
#include "engine/prefs/PreferenceStore.h"

namespace Engine {

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& file) {
    using Status = PreferenceDatabase::OpenStatus;
    auto opened = PreferenceDatabase::Open(file);
    if (opened.Status == Status::Damaged) {
        std::string error;
        auto moved = MoveCorruptFileAside(file, error);
        if (!moved) {
            Log::Error(
                fmt::format("Preferences: '{}' is unusable ({}) and could not be moved aside ({}); keeping "
                            "preferences in "
                            "memory only",
                            file.string(), opened.Reason, error));
            return InMemory();
        }
        Log::Error(fmt::format("Preferences: '{}' is unusable ({}); moved it to '{}' and started empty",
                               file.string(), opened.Reason, moved->string()));
        opened = PreferenceDatabase::Open(file);
        if (opened.Status != Status::Ok) {
            Log::Error(fmt::format(
                "Preferences: cannot create a fresh '{}' ({}); keeping preferences in memory only",
                file.string(), opened.Reason));
            return InMemory();
        }
    } else if (opened.Status == Status::Unavailable) {
        // The progress still there is read even when nothing can be written: a read-only folder or a
        // full disk must not show the game's start.
        if (opened.Entries.empty()) opened.Entries = PreferenceDatabase::ReadEntries(file);
        Log::Error(fmt::format("Preferences: cannot use '{}' ({}); keeping preferences in memory only",
                               file.string(), opened.Reason));
        return Create({}, nullptr, std::move(opened.Entries));
    }
    return Create(file, std::move(opened.Database), std::move(opened.Entries));
}

}  // namespace Engine
