// Progress written by one process is read by a fresh one from the same preferences file, under the entry
// names the stored format fixes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "game/save/SaveController.h"
#include "game/save/ZorelSave.h"

namespace Zorel {
namespace {

namespace fs = std::filesystem;

// Checks that saved values outlive the process that wrote them. A forked child opens a store on a
// temporary file, changes values through SaveController and ZorelSave, and reports through its
// exit status. The parent waits for it, opens the same file with a runtime of its own, and
// compares the values and the full list of entry names.
TEST(SaveProcesses, WhatOneRunWritesTheNextRunReads) {
    fs::path dir = fs::temp_directory_path() / ("zorel-save-process-" + std::to_string(getpid()));
    // A directory left by an earlier run with the same process id would change the starting
    // values, and the level total below would no longer be 2.
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path file = dir / "prefs.db";

    // Forked before the parent creates a runtime, so neither process inherits the other's store or
    // cached values.
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The writing run: only what reaches the file counts, so leave without any clean-up of the parent's.
        int status = 1;
        {
            // The inner block destroys the runtime before _exit, which runs no destructors for
            // objects still in scope.
            Engine::Runtime world;
            auto& store = Engine::Preferences::SetStore(Engine::PreferenceStore::Open(file));
            // A new file reads the default 1, so this stores 2; the haptic flag below likewise
            // turns from its default true to false.
            SaveController::SetLevelTotal(SaveController::LevelTotal() + 1);
            SaveController::SetHaptic(!SaveController::Haptic());
            SaveController::SetMoney(250);
            Save::ZorelSave::Save("Big", -2LL);
            Save::ZorelSave::Save("Ratio", 0.25);
            // Status stays 1 unless the store in use is really backed by this file.
            if (store.File() == file) status = 0;
        }
        _exit(status);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writing run failed";

    auto world = std::make_unique<Engine::Runtime>();
    auto& store = Engine::Preferences::SetStore(Engine::PreferenceStore::Open(file));
    EXPECT_EQ(SaveController::LevelTotal(), 2);
    EXPECT_FALSE(SaveController::Haptic());
    EXPECT_EQ(SaveController::Money(), 250);
    // Never written by the child, so this is the default.
    EXPECT_TRUE(SaveController::Vfx());
    EXPECT_EQ(Save::ZorelSave::Load<long long>("Big"), -2);
    EXPECT_EQ(Save::ZorelSave::Load<double>("Ratio"), 0.25);

    std::vector<std::string> keys;
    for (auto& entry : store.Entries()) keys.push_back(entry.Key);
    // The comparison depends on order, so the names are listed sorted. A long long takes eight
    // entries, "Biglong0byte" to "Biglong7byte".
    std::vector<std::string> expected = {"Biglong0byte",   "Biglong1byte", "Biglong2byte", "Biglong3byte",
                                         "Biglong4byte",   "Biglong5byte", "Biglong6byte", "Biglong7byte",
                                         "Level_Totalint", "Moneyint"};
    // The double is spread over eight entries too, from "Ratiodoublelong0byte" to
    // "Ratiodoublelong7byte".
    for (int d = 0; d < 8; ++d) expected.push_back("Ratiodoublelong" + std::to_string(d) + "byte");
    expected.push_back("SettingsHapticbool");
    EXPECT_EQ(keys, expected);
    // Ends the runtime before its file's directory is removed.
    world.reset();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace Zorel
