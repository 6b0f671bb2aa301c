/*
 * Binds each progress value and setting to a SaveDataName key and passes it through ZorelSave,
 * whose handlers append a type suffix to the key. Changing a value's type here would therefore
 * look under another entry and miss what is already saved. The last three methods bypass ZorelSave
 * and use the engine's preferences directly.
 */
#include "game/save/SaveController.h"

#include "engine/prefs/Preferences.h"

#include "game/save/SaveDataName.h"
#include "game/save/ZorelSave.h"

namespace Zorel {

using Save::ZorelSave;

// As an int, this lives under "Level_Totalint".
int SaveController::LevelTotal() {
    return ZorelSave::Load<int>(SaveDataName::LEVEL_TOTAL, 1);
}
void SaveController::SetLevelTotal(int value) {
    ZorelSave::Save(SaveDataName::LEVEL_TOTAL, value);
}

int SaveController::Level() {
    return ZorelSave::Load<int>(SaveDataName::LEVEL, 0);
}
void SaveController::SetLevel(int value) {
    ZorelSave::Save(SaveDataName::LEVEL, value);
}

int SaveController::Money() {
    return ZorelSave::Load<int>(SaveDataName::MONEY, 0);
}
void SaveController::SetMoney(int value) {
    ZorelSave::Save(SaveDataName::MONEY, value);
}

// Kept as text under "SettingsHapticbool"; only exactly "1" reads as true.
bool SaveController::Haptic() {
    return ZorelSave::Load<bool>(SaveDataName::SETTINGS_HAPTIC, true);
}
void SaveController::SetHaptic(bool value) {
    ZorelSave::Save(SaveDataName::SETTINGS_HAPTIC, value);
}

bool SaveController::Sound() {
    return ZorelSave::Load<bool>(SaveDataName::SETTINGS_SOUND, true);
}
void SaveController::SetSound(bool value) {
    ZorelSave::Save(SaveDataName::SETTINGS_SOUND, value);
}

bool SaveController::Vfx() {
    return ZorelSave::Load<bool>(SaveDataName::SETTINGS_VFX, true);
}
void SaveController::SetVfx(bool value) {
    ZorelSave::Save(SaveDataName::SETTINGS_VFX, value);
}

int SaveController::HintsUsed() {
    return ZorelSave::Load<int>(SaveDataName::HINTS_USED, 0);
}
void SaveController::SetHintsUsed(int value) {
    ZorelSave::Save(SaveDataName::HINTS_USED, value);
}

bool SaveController::IntroSeen() {
    return ZorelSave::Load<bool>(SaveDataName::INTRO_SEEN, false);
}
void SaveController::SetIntroSeen(bool value) {
    ZorelSave::Save(SaveDataName::INTRO_SEEN, value);
}
// Keys come back as stored, suffix included: "Moneyint", not "Money".
std::vector<Engine::PrefEntry> SaveController::Entries() {
    return Engine::Preferences::Store().Entries();
}

// Hold the result in a named local; an unnamed temporary would end before the setters run.
Engine::PreferenceStore::Batch SaveController::BeginBatch() {
    return Engine::Preferences::BeginBatch();
}
void SaveController::CheckpointSoon() {
    Engine::Preferences::Store().CheckpointSoon();
}

}  // namespace Zorel
