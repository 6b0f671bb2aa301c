#include "game/puzzle/CubeMove.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene_io/TypeRegistry.h"
#include "engine/task/Waits.h"
#include "engine/tween/Tweens.h"
#include "game/feedback/ZorelHaptic.h"
#include "game/pool/PoolController.h"
#include "game/puzzle/GameController.h"
#include "game/puzzle/Tut.h"
#include "game/save/SaveController.h"

using Zorel::GameController;

ZOREL_REGISTER_COMPONENT(CubeMove);

namespace {
constexpr float SLIDE_SECONDS = 1.5f;
constexpr float BUMP_LEG_SECONDS = 0.125f;
constexpr int BUMP_LEGS = 4;
constexpr float SLIDE_EPSILON = 1e-5f;
constexpr const char* LEAVE_EFFECT = "Spark";
constexpr float HINT_PULSE_SCALE = 1.12f;
constexpr float HINT_NUDGE = 0.3f;
constexpr float HINT_PULSE_SECONDS = 0.45f;
}  // namespace

void CubeMove::Start() {
    ScaleChild();
    // A cube of a scene without its controller cannot take part (the singleton has said why): it
    // stays as it stands instead of reaching through nothing.
    auto* controller = GameController::Instance();
    if (controller == nullptr) return;
    controller->CubeListAdd(this);

    _meshRenderers.clear();
    for (auto* renderer : GetGameObject().GetComponentsInChildren<Engine::MeshRenderer>(false))
        if (renderer->Enabled()) _meshRenderers.emplace_back(renderer);
    auto* material = controller->CubeCollor();
    // The arrow on the faces shows where the cube will go, in each mesh's own axes.
    glm::quat toCube = glm::inverse(GetTransform().Rotation());
    for (auto& renderer : _meshRenderers) {
        renderer->SharedMaterial = material;
        glm::quat meshInCube = toCube * renderer->GetGameObject().GetTransform().Rotation();
        renderer->MarkerDirection = glm::inverse(meshInCube) * rot;
        renderer->LookChanged();
    }
}

void CubeMove::ScaleChild() {
    auto& child = GetGameObject().Child(0)->GetTransform();
    float x = child.LocalScale().x == 1.0f ? 0.95f : 0.45f;
    child.SetLocalScale({x, 1.0f, 0.9f});
}

glm::vec3 CubeMove::SlideDirection() const {
    return GetTransform().LocalRotation() * rot;
}

CubeMove* CubeMove::FirstBlocker() const {
    // One lookup a blocker: on the biggest levels the hint's scan is mostly these.
    for (auto& cube : inCubes)
        if (CubeMove& blocker = *cube; !blocker.IsComplete) return &blocker;
    return nullptr;
}

void CubeMove::Select() {
    if (_isMove || GameController::InstanceIfPresent() == nullptr) return;
    _isMove = true;

    if (FirstBlocker()) {
        GameController::Instance()->CubeBumped();
        Zorel::ZorelHaptic::Warning();
        GameController::Instance()->AlertSound();
        glm::vec3 direction = glm::dot(crashRot, crashRot) > 0.0f ? crashRot : rot;
        auto& transform = GetTransform();
        // Four legs in yoyo: out, back, out, back; the cube ends where it started.
        Engine::Tweens::LocalMove(transform, transform.LocalPosition() + direction * crashMove,
                                  BUMP_LEG_SECONDS)
            .SetEase(Engine::Ease::OutBack)
            .SetLoops(BUMP_LEGS, Engine::LoopType::Yoyo)
            .OnComplete([self = Engine::Handle<CubeMove>(this)] {
                if (self) self->_isMove = false;
            });
        return;
    }
    Move();
}

void CubeMove::Move() {
    MoveRoutine().Forget();
}

Engine::Task<> CubeMove::MoveRoutine() {
    IsComplete = true;
    SetHinted(false);
    GameController::Instance()->CubeLeaving(this);
    float openTime = SLIDE_SECONDS;
    Zorel::ZorelHaptic::Heavy();
    GameController::Instance()->SuccessSound();
    if (Zorel::SaveController::LevelTotal() == 1) tut->NextTut();
    PlayLeaveEffect();

    // A reload destroys the cube under a running slide: the token ends the routine before it touches it.
    auto token = DestroyToken();
    try {
        while (true) {
            if (!_isMove) {
                GameController::Instance()->CubeListRemove(this);
                GetGameObject().SetActive(false);
                co_return;
            }
            float dt = Engine::Time::DeltaTime();
            GetTransform().Translate(rot * dt * speed, Engine::Space::Self);
            openTime -= dt;
            // Frame times summed in floats fall short of 1.5 by a few ulps (90 x 1/60 leaves 1e-6):
            // count that as used up, so the slide lasts the frames whose times make up 1.5 s.
            if (openTime <= SLIDE_EPSILON) _isMove = false;
            co_await Engine::NextFrame(token);
        }
    } catch (const Engine::OperationCanceledError&) {
    }
}

void CubeMove::PlayLeaveEffect() const {
    auto* pools = Zorel::Pool::PoolController::InstanceIfPresent();
    if (!pools) return;
    for (const auto& effect : pools->PoolItems()) {
        if (!effect || effect->Name() != LEAVE_EFFECT) continue;
        auto* item = pools->GetPoolItem(*effect);
        if (!item) return;
        item->GetTransform().SetPosition(GetTransform().Position());
        item->Enable();  // a particle item releases itself when its play ends
        return;
    }
}

void CubeMove::SetHinted(bool hinted) {
    if (hinted == _hinted) return;
    _hinted = hinted;
    auto& mesh = *GetGameObject().Child(0);
    auto& transform = mesh.GetTransform();
    if (hinted) {
        _meshScale = transform.LocalScale();
        _meshPosition = transform.LocalPosition();
        // A swell and a nudge the way it would go: seen even where neighbours hide most of the cube.
        _hintPulse = Engine::Tweens::Scale(mesh, _meshScale * HINT_PULSE_SCALE, HINT_PULSE_SECONDS)
                         .SetLoops(-1, Engine::LoopType::Yoyo);
        _hintNudge =
            Engine::Tweens::LocalMove(transform, _meshPosition + rot * HINT_NUDGE, HINT_PULSE_SECONDS)
                .SetLoops(-1, Engine::LoopType::Yoyo);
    } else {
        _hintPulse.Kill();
        _hintNudge.Kill();
        transform.SetLocalScale(_meshScale);
        transform.SetLocalPosition(_meshPosition);
    }
}

void CubeMove::OnApplicationQuit() {
    _isMove = false;
    GetGameObject().SetActive(false);
}
