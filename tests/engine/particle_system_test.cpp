// The particle emitter: burst and rate over its duration, the cap, stop and clear, motion and fading.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/particles/ParticleSystem.h"

namespace Engine {
namespace {

// Steps a ParticleSystem through frames of DT seconds and compares its counts, positions and
// colors with values worked out by hand. The fixture puts an emitter at (1, 2, 3), halts the play
// that began when it was added, and sets 10 particles per second for 1 s. Tests then change the
// fields they need before calling Play, because the burst is emitted inside Play. A quarter is
// exact in binary, so the steps add up to 0.5 and 1 without rounding.
constexpr double DT = 0.25;

class ParticleSystemTest : public ::testing::Test {
  protected:
    ParticleSystemTest() {
        Random::InitState(7);
        auto* go = GameObject::Create("Sparks");
        go->GetTransform().SetPosition({1, 2, 3});
        system = go->AddComponent<ParticleSystem>();  // plays at once: PlayOnAwake
        system->Stop(true);
        // Longer than the longest run here, 16 frames or 4 s, so no particle dies while the counts
        // are checked.
        system->StartLifetime = 10.0f;
        system->EmissionRate = 10.0f;
        system->Duration = 1.0f;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(DT);
    }
    Runtime rt;
    ParticleSystem* system = nullptr;
};

TEST_F(ParticleSystemTest, EmitsItsBurstThenItsRateForTheDurationOnly) {
    system->Burst = 3;
    system->Play();
    EXPECT_EQ(system->ParticleCount(), 3u);
    Frames(2);  // 0.5 s at 10 per second
    EXPECT_EQ(system->ParticleCount(), 8u);
    Frames(10);
    // 3 from the burst and 10 from one second of emission.
    EXPECT_EQ(system->ParticleCount(), 13u);  // the rate stopped after 1 s
    EXPECT_FALSE(system->IsEmitting());
    EXPECT_TRUE(system->IsPlaying());  // particles are still alive
    // The arrays run in parallel: one index means the same particle in all three.
    EXPECT_EQ(system->Positions().size(), system->Colors().size());
    EXPECT_EQ(system->Positions().size(), system->Sizes().size());
}

TEST_F(ParticleSystemTest, LoopingEmitsOnAndTheCapHolds) {
    system->Looping = true;
    system->MaxParticles = 25;
    system->Play();
    Frames(8);
    EXPECT_EQ(system->ParticleCount(), 20u);
    // Another 2 s would make 40, but the cap holds the count at 25 while emission stays on.
    Frames(8);
    EXPECT_EQ(system->ParticleCount(), 25u);
    EXPECT_TRUE(system->IsEmitting());
}

TEST_F(ParticleSystemTest, StopLetsParticlesLiveOutAndClearRemovesThem) {
    system->StartLifetime = 1.0f;
    system->Looping = true;
    system->Play();
    Frames(2);
    system->Stop();
    auto left = system->ParticleCount();
    EXPECT_GT(left, 0u);
    Frames(1);
    EXPECT_EQ(system->ParticleCount(), left);  // no new ones
    // That makes 1.25 s since Stop, longer than the 1 s lifetime, so even the youngest particle is
    // gone.
    Frames(4);
    EXPECT_EQ(system->ParticleCount(), 0u);
    EXPECT_FALSE(system->IsPlaying());

    system->Play();
    Frames(2);
    system->Clear();
    EXPECT_EQ(system->ParticleCount(), 0u);
    EXPECT_TRUE(system->IsPlaying());  // still emitting
}

TEST_F(ParticleSystemTest, ParticlesFlyAtTheirSpeedFromTheEmitterAndFade) {
    system->Burst = 5;
    // With the burst alone, all particles have the same age and one formula fits them all.
    system->EmissionRate = 0.0f;
    system->StartSpeed = 4.0f;
    system->StartLifetime = 2.0f;
    system->StartColor = {1, 0.5f, 0, 0.8f};
    system->Play();
    Frames(2);  // 0.5 s
    for (std::size_t i = 0; i < system->ParticleCount(); ++i) {
        EXPECT_NEAR(glm::length(system->Positions()[i] - glm::vec3(1, 2, 3)), 2.0f, 1e-4f);
        // After 0.5 s of 2 s, three quarters of the life is left, so alpha is 0.8 * 0.75 = 0.6.
        EXPECT_NEAR(system->Colors()[i].a, 0.8f * 0.75f, 1e-5f);
        EXPECT_FLOAT_EQ(system->Colors()[i].g, 0.5f);
    }
    // In one frame this takes 8 * 0.25 = 2 off the vertical speed, leaving the particle 2 * 0.25 =
    // 0.5 lower than in straight flight.
    system->Gravity = 8.0f;
    auto before = system->Positions()[0];
    auto velocityY = (before.y - 2.0f) / 0.5f;
    Frames(1);
    // Velocity is pulled down first, then moves the particle.
    EXPECT_NEAR(system->Positions()[0].y, before.y + (velocityY - 8.0f * 0.25f) * 0.25f, 1e-4f);
}

TEST(ParticleSystemAwake, PlaysOnAwakeOnlyWhenAsked) {
    Runtime rt;
    auto* go = GameObject::Create("Quiet");
    // Awake must wait until PlayOnAwake has been changed.
    go->SetActive(false);
    auto* system = go->AddComponent<ParticleSystem>();
    system->PlayOnAwake = false;
    go->SetActive(true);
    EXPECT_FALSE(system->IsPlaying());
    auto* loud = GameObject::Create("Loud")->AddComponent<ParticleSystem>();
    EXPECT_TRUE(loud->IsEmitting());
}

TEST_F(ParticleSystemTest, EmissionLeavesTheGlobalRandomSequenceAlone) {
    Random::InitState(42);
    const float expected = Random::Value();
    // Seeding again makes the next global draw equal to expected, unless the emitter takes a
    // number from that sequence in between.
    Random::InitState(42);
    system->Burst = 50;
    system->Play();
    Frames(4);
    EXPECT_GT(system->ParticleCount(), 50u);
    EXPECT_EQ(Random::Value(), expected);
}

}  // namespace
}  // namespace Engine
