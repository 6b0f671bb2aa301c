/*
 * Builds the table of rumble patterns, one entry for each preset named below, and hands it to the
 * caller by value.
 */
#include "game/feedback/HapticPatterns.h"

namespace Zorel {

Engine::HapticPatternTable HapticPatterns() {
    using Engine::HapticPreset;
    Engine::HapticPatternTable table;
    auto set = [&table](HapticPreset preset, Engine::HapticPattern pattern) {
        // The preset's number picks the entry, so the order of the calls below does not matter; a
        // preset set twice would keep the later pattern.
        table[static_cast<std::size_t>(preset)] = std::move(pattern);
    };
    set(HapticPreset::Selection, {{0.25f, 12}});
    set(HapticPreset::Success, {{0.5f, 30, 60}, {0.8f, 40}});
    set(HapticPreset::Warning, {{0.6f, 35, 80}, {0.6f, 35}});
    set(HapticPreset::Failure, {{0.7f, 40, 50}, {0.7f, 40, 50}, {0.9f, 60}});
    set(HapticPreset::LightImpact, {{0.35f, 20}});
    set(HapticPreset::MediumImpact, {{0.6f, 30}});
    set(HapticPreset::HeavyImpact, {{1.0f, 45}});
    set(HapticPreset::RigidImpact, {{0.9f, 15}});
    set(HapticPreset::SoftImpact, {{0.4f, 45}});
    return table;
}

}  // namespace Zorel
