// ParticleSystem: a simple emitter. Playing, it emits a burst and then a steady rate of particles for
// Duration seconds (for ever when Looping), each flying from the emitter's position in a random direction
// at StartSpeed, pulled down by Gravity, fading out over its lifetime. Particles live in world space, kept
// as parallel arrays (positions, colours, sizes) that a renderer draws as they are. Time is the scaled
// frame time; an inactive system does not advance. Directions come from the system's own generator,
// seeded from its object's slot: an effect never shifts the engine's global random sequence that the game
// draws from, and a run is repeatable.
#pragma once

#include <cstddef>
#include <random>
#include <vector>

#include <boost/describe/class.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace Engine {

class ParticleSystem : public Component {
  public:
    float Duration = 1.0f;  // seconds of emission per play
    bool Looping = false;
    bool PlayOnAwake = true;     // plays whenever the component becomes active and enabled
    float StartLifetime = 0.5f;  // seconds
    float StartSpeed = 2.0f;     // world units per second
    float StartSize = 0.1f;
    glm::vec4 StartColor{1.0f};
    float EmissionRate = 20.0f;  // particles per second while emitting
    int Burst = 0;               // particles emitted at once when play starts
    int MaxParticles = 100;
    float Gravity = 0.0f;  // world units per second squared, downwards
    BOOST_DESCRIBE_CLASS(ParticleSystem, (),
                         (Duration, Looping, PlayOnAwake, StartLifetime, StartSpeed, StartSize, StartColor,
                          EmissionRate, Burst, MaxParticles, Gravity),
                         (), ())

    // The pool is sized when the system is made (for the default MaxParticles) and again when it wakes:
    // an effect first shown in play (a system on an inactive object wakes then) takes no memory then.
    ParticleSystem() { Reserve(); }

    /// Starts emitting from the beginning of Duration; particles already alive stay.
    void Play();
    /// Stops emitting; live particles run out their lives unless `clear`.
    void Stop(bool clear = false);
    /// Removes every live particle at once; emission goes on if playing.
    void Clear();

    /// Emitting, or particles still alive after a stop.
    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _emitting; }
    std::size_t ParticleCount() const { return _positions.size(); }

    const std::vector<glm::vec3>& Positions() const { return _positions; }
    const std::vector<glm::vec4>& Colors() const { return _colors; }
    const std::vector<float>& Sizes() const { return _sizes; }

  protected:
    void Awake() override;
    /// Also lists it in the runtime's EnabledList<ParticleSystem>, which the renderer draws from.
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void Reserve();
    void Emit(std::size_t count);
    void Remove(std::size_t index);

    std::vector<glm::vec3> _positions;
    std::vector<glm::vec4> _colors;
    std::vector<float> _sizes;
    std::vector<glm::vec3> _velocities;
    std::vector<float> _ages;
    std::minstd_rand _random;  // seeded when the component wakes
    bool _playing = false;
    bool _emitting = false;
    float _elapsed = 0.0f;     // since Play
    float _emitCredit = 0.0f;  // fractional particles owed by the rate
};

}  // namespace Engine
