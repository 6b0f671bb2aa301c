// SaveDataName: the preference key names the game's code draws on. It names more keys than the game
// uses; the unused ones are kept so that saves of other builds keep their meaning.
#pragma once

#include <string_view>

class SaveDataName {
  public:
    SaveDataName() = default;

    static constexpr std::string_view LEVEL = "Level";
    static constexpr std::string_view LEVEL_TOTAL = "Level_Total";
    static constexpr std::string_view MONEY = "Money";
    static constexpr std::string_view PLAYER_SPEED = "PlayerSpeed";
    static constexpr std::string_view PLAYER_DAMAGE = "PlayerDamage";
    static constexpr std::string_view PLAYER_ATTACK_SPEED = "PlayerAttackSpeed";
    static constexpr std::string_view PLAYER_SPEED_LEVEL = "PlayerSpeedLevel";
    static constexpr std::string_view PLAYER_DAMAGE_LEVEL = "PlayerDamageLevel";
    static constexpr std::string_view PLAYER_ATTACK_SPEED_LEVEL = "PlayerAttackSpeedLevel";
    static constexpr std::string_view PLAYER_SPEED_COST = "PlayerSpeedCost";
    static constexpr std::string_view PLAYER_DAMAGE_COST = "PlayerDamageCost";
    static constexpr std::string_view PLAYER_ATTACK_SPEED_COST = "PlayerAttackSpeedCost";
    static constexpr std::string_view CAPAPULT_DAMAGE = "CapapultDamage";
    static constexpr std::string_view CAPAPULT_DAMAGE_LEVEL = "CapapultDamageLevel";
    static constexpr std::string_view CAPAPULT_UPGRADE_COST = "CapapultUpgradeCost";
    static constexpr std::string_view TOTAL_MONEY = "TotalMoney";
    static constexpr std::string_view WALL_LEFT = "WallLeft";
    static constexpr std::string_view WALL_RIGHT = "WallRight";
    static constexpr std::string_view WALL_FORWARD = "WallForward";
    static constexpr std::string_view SETTINGS_HAPTIC = "SettingsHaptic";
    static constexpr std::string_view SETTINGS_SOUND = "SettingsSound";
    static constexpr std::string_view SETTINGS_VFX = "SettingsVfx";
    static constexpr std::string_view TUTORIAL = "Tutorial";
    /// The hints taken so far, free or paid; the first few are free.
    static constexpr std::string_view HINTS_USED = "HintsUsed";
    /// Set once the player has started a level: the title and the pre-game hint are for a first launch.
    static constexpr std::string_view INTRO_SEEN = "IntroSeen";
};
