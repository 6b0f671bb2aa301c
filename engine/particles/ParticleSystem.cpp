// ParticleSystem: emission, ageing and motion of the particle arrays.
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <glm/geometric.hpp>

#include "engine/core/EnabledList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/scene_io/TypeRegistry.h"

namespace Engine {

ZOREL_REGISTER_COMPONENT(ParticleSystem);

namespace {

// A uniformly distributed unit vector.
glm::vec3 RandomDirection(std::minstd_rand& random) {
    // Slices of equal height cut equal areas from a sphere, so a uniform z with a uniform angle
    // favours no direction.
    float z = std::uniform_real_distribution<float>(-1.0f, 1.0f)(random);
    float angle = std::uniform_real_distribution<float>(0.0f, 6.2831853f)(random);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

}  // namespace

void ParticleSystem::Play() {
    _playing = true;
    _emitting = true;
    // Playing again restarts the clock and drops the owed fraction, but live particles stay, so
    // the burst gets only the room they leave.
    _elapsed = 0.0f;
    _emitCredit = 0.0f;
    if (Burst > 0) Emit(static_cast<std::size_t>(Burst));
}

void ParticleSystem::Stop(bool clear) {
    _emitting = false;
    if (clear) Clear();
    // Live particles keep the system playing, because Update() would otherwise return early and
    // freeze them.
    _playing = !_positions.empty();
}

void ParticleSystem::Clear() {
    _positions.clear();
    _colors.clear();
    _sizes.clear();
    _velocities.clear();
    _ages.clear();
    // While emission goes on the system must stay playing, or Update() would emit nothing more.
    if (!_emitting) _playing = false;
}

void ParticleSystem::Awake() {
    _random.seed(0x9E3779B9u ^ Id().Index);
    Reserve();
}

void ParticleSystem::Reserve() {
    // A fixed-capacity pool: the arrays are sized for MaxParticles once, so emitting never allocates.
    auto room = static_cast<std::size_t>(std::max(MaxParticles, 0));
    // The five arrays are reserved together, so one capacity speaks for all; lowering MaxParticles
    // gives no memory back.
    if (_positions.capacity() >= room) return;
    _positions.reserve(room);
    _colors.reserve(room);
    _sizes.reserve(room);
    _velocities.reserve(room);
    _ages.reserve(room);
}

void ParticleSystem::OnEnable() {
    Runtime::Current().Service<EnabledList<ParticleSystem>>().Add(*this);
    if (PlayOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Runtime::Current().Service<EnabledList<ParticleSystem>>().Remove(*this);
}

void ParticleSystem::Emit(std::size_t count) {
    Reserve();  // MaxParticles may have been raised since
    auto room = static_cast<std::size_t>(std::max(MaxParticles, 0));
    // What does not fit is dropped: with room for 100 and 95 alive, a request for 20 emits 5. The
    // comparison keeps the unsigned subtraction from wrapping when MaxParticles was lowered below
    // the live count.
    count = std::min(count, room > _positions.size() ? room - _positions.size() : 0);
    const glm::vec3 origin = GetTransform().Position();
    for (std::size_t i = 0; i < count; ++i) {
        _positions.push_back(origin);
        _velocities.push_back(RandomDirection(_random) * StartSpeed);
        _colors.push_back(StartColor);
        _sizes.push_back(StartSize);
        _ages.push_back(0.0f);
    }
}

// The index must be that of a live particle. All five arrays change alike, since a particle is the
// same index in each.
void ParticleSystem::Remove(std::size_t index) {
    // Order does not matter to a renderer: swap with the last.
    auto last = _positions.size() - 1;
    _positions[index] = _positions[last];
    _colors[index] = _colors[last];
    _sizes[index] = _sizes[last];
    _velocities[index] = _velocities[last];
    _ages[index] = _ages[last];
    _positions.pop_back();
    _colors.pop_back();
    _sizes.pop_back();
    _velocities.pop_back();
    _ages.pop_back();
}

void ParticleSystem::Update() {
    if (!_playing) return;
    const float dt = Time::DeltaTime();

    // Walks backwards because Remove() fills the gap with the last particle, which has already
    // been advanced this frame and must not be aged twice.
    for (std::size_t i = _positions.size(); i-- > 0;) {
        _ages[i] += dt;
        if (_ages[i] >= StartLifetime) {
            Remove(i);
            continue;
        }
        _velocities[i].y -= Gravity * dt;
        _positions[i] += _velocities[i] * dt;
        // Alpha falls in a straight line: 0.25 s into a lifetime of 0.5 s it is half of
        // StartColor's.
        _colors[i].a = StartColor.a * (1.0f - _ages[i] / StartLifetime);
    }

    if (_emitting) {
        // Emission covers only the part of this frame that lies inside Duration.
        float active = dt;
        // With Duration 1, 0.75 s elapsed and a frame of 0.5 s, only 0.25 s counts, which at a
        // rate of 20 earns 5 particles.
        if (!Looping) active = std::max(0.0f, std::min(dt, Duration - _elapsed));
        _elapsed += dt;
        // The fraction carries over: at a rate of 20, frames of 0.02 s earn 0.4 each, so the third
        // reaches 1.2, emits one and leaves 0.2.
        _emitCredit += EmissionRate * active;
        if (_emitCredit >= 1.0f) {
            auto whole = static_cast<std::size_t>(_emitCredit);
            _emitCredit -= static_cast<float>(whole);
            Emit(whole);
        }
        if (!Looping && _elapsed >= Duration) _emitting = false;
    }
    if (!_emitting && _positions.empty()) _playing = false;
}

}  // namespace Engine
