// SaveController: the six progress and settings values, their keys, defaults and stored entries.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "game/save/SaveController.h"
#include "game/save/SaveDataName.h"
#include "tests/game/SaveTestStore.h"

namespace Zorel {
namespace {

using Entries = std::map<std::string, Testing::SaveTestStore::Value>;

// Drives SaveController's getters and setters against a test store and looks at both sides: what a
// getter returns and which raw entry a setter leaves. Some tests write to the preferences
// directly, which shows that values are read from the store on each call and that the entry name,
// key plus type, decides what is found. The last test needs no store and fixes the key strings
// themselves.
class SaveProgress : public ::testing::Test {
  protected:
    Engine::Runtime _world;
    Testing::SaveTestStore _prefs;
};

TEST_F(SaveProgress, FreshStoreReadsDefaultsAndStaysEmpty) {
    // The level total starts at 1, while the level and the money start at 0.
    EXPECT_EQ(SaveController::LevelTotal(), 1);
    EXPECT_EQ(SaveController::Level(), 0);
    EXPECT_EQ(SaveController::Money(), 0);
    EXPECT_TRUE(SaveController::Haptic());
    EXPECT_TRUE(SaveController::Sound());
    EXPECT_TRUE(SaveController::Vfx());
    EXPECT_TRUE(_prefs.Entries().empty()) << "a read must not write its default";
}

TEST_F(SaveProgress, EachValueWritesItsOwnEntry) {
    SaveController::SetLevelTotal(12);
    SaveController::SetLevel(3);
    SaveController::SetMoney(250);
    SaveController::SetHaptic(false);
    SaveController::SetSound(true);
    SaveController::SetVfx(false);
    // Each name is the key plus the type, such as "Money" plus "int". Ints are stored as ints, but
    // a bool becomes the string "1" or "0". The exact map also rules out extra entries.
    EXPECT_EQ(_prefs.Entries(), (Entries{{"Level_Totalint", 12},
                                         {"Levelint", 3},
                                         {"Moneyint", 250},
                                         {"SettingsHapticbool", std::string("0")},
                                         {"SettingsSoundbool", std::string("1")},
                                         {"SettingsVfxbool", std::string("0")}}));
    EXPECT_EQ(SaveController::LevelTotal(), 12);
    EXPECT_EQ(SaveController::Level(), 3);
    EXPECT_EQ(SaveController::Money(), 250);
    EXPECT_FALSE(SaveController::Haptic());
    EXPECT_TRUE(SaveController::Sound());
    EXPECT_FALSE(SaveController::Vfx());
}

TEST_F(SaveProgress, ReadsGoToTheStoreEveryTime) {
    // Written behind the controller's back: no cached copy may hide it.
    EXPECT_EQ(SaveController::Money(), 0);
    // A negative amount comes back as stored; the getter doesn't clamp it to zero.
    Engine::Preferences::SetInt("Moneyint", -40);
    EXPECT_EQ(SaveController::Money(), -40);
    // The default for haptic is true, so reading false here shows that an unrecognised text counts
    // as false and doesn't fall back to the default.
    Engine::Preferences::SetString("SettingsHapticbool", "true");  // only "1" is true
    EXPECT_FALSE(SaveController::Haptic());
    Engine::Preferences::SetInt("Level_Totalint", 5);
    Engine::Preferences::DeleteKey("Level_Totalint");
    // With the entry deleted the getter returns its default 1, not the 5 stored a moment earlier.
    EXPECT_EQ(SaveController::LevelTotal(), 1);
}

TEST_F(SaveProgress, OtherTypesUnderTheSameKeyDoNotCount) {
    // Money is looked up as "Moneyint" alone, so neither this entry nor the float one below is
    // converted or used.
    Engine::Preferences::SetString("Moneystring", "999");
    Engine::Preferences::SetFloat("Moneyfloat", 3.5f);
    EXPECT_EQ(SaveController::Money(), 0);
    // A 0 under the int name doesn't switch effects off: the getter looks for "SettingsVfxbool",
    // finds none and returns true.
    Engine::Preferences::SetInt("SettingsVfxint", 0);
    EXPECT_TRUE(SaveController::Vfx());
}

// Entry names are built from these strings, so changing one, even by a letter, makes values
// already saved under it unreachable and the getters fall back to their defaults.
TEST(SaveDataNames, KeysUsedByTheGame) {
    EXPECT_EQ(SaveDataName::LEVEL, "Level");
    EXPECT_EQ(SaveDataName::LEVEL_TOTAL, "Level_Total");
    EXPECT_EQ(SaveDataName::MONEY, "Money");
    EXPECT_EQ(SaveDataName::SETTINGS_HAPTIC, "SettingsHaptic");
    EXPECT_EQ(SaveDataName::SETTINGS_SOUND, "SettingsSound");
    EXPECT_EQ(SaveDataName::SETTINGS_VFX, "SettingsVfx");
    EXPECT_EQ(SaveDataName::CAPAPULT_UPGRADE_COST, "CapapultUpgradeCost");
    EXPECT_EQ(SaveDataName::TUTORIAL, "Tutorial");
}

}  // namespace
}  // namespace Zorel
