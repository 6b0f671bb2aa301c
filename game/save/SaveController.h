// SaveController: the player's progress and settings, each bound to one preference key and one default.
// Nothing is cached: every read goes to the typed preference store and every write straight to it, and a
// read never writes its default, so a value stays absent until it is first set. Callers read-modify-write
// (SetLevelTotal(LevelTotal() + 1)); there is no increment or toggle here.
#pragma once

#include <vector>

#include "engine/prefs/PreferenceStore.h"

namespace Zorel {

class SaveController {
  public:
    SaveController() = default;

    /// The level the player is on, counted from 1 and never wrapped. Default 1.
    static int LevelTotal();
    static void SetLevelTotal(int value);
    /// The level-scene counter. Default 0.
    static int Level();
    static void SetLevel(int value);
    /// The player's gold, unbounded. Default 0.
    static int Money();
    static void SetMoney(int value);
    /// Whether haptic feedback plays. Default true.
    static bool Haptic();
    static void SetHaptic(bool value);
    /// Stored like the others; the game itself does not use it. Default true.
    static bool Sound();
    static void SetSound(bool value);
    /// The game's sound switch: gates the win, success and alert sounds. Default true.
    static bool Vfx();
    static void SetVfx(bool value);
    /// The hints the player has taken. Default 0.
    static int HintsUsed();
    static void SetHintsUsed(int value);
    /// Whether the player has started a level since the game was installed. Default false.
    static bool IntroSeen();
    static void SetIntroSeen(bool value);

    /// The values set while the batch lives are stored in one commit, all or none (a won level's).
    [[nodiscard]] static Engine::PreferenceStore::Batch BeginBatch();
    /// Every entry the store holds, the game's and any other: for a migration that must find keys by
    /// their form.
    static std::vector<Engine::PrefEntry> Entries();
    /// Folds the store's journal into its file: after a won level, so that a session of wins keeps it
    /// small.
    static void CheckpointSoon();
};

}  // namespace Zorel
