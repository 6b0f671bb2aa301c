#include "game/puzzle/LevelBuilder.h"

#include <limits>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/InstanceSet.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene_io/SceneError.h"
#include "engine/scene_io/TypeRegistry.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelExpander.h"
#include "game/puzzle/CubeMove.h"
#include "game/puzzle/Tut.h"
#include "game/save/SaveController.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(LevelBuilder);

void LevelBuilder::Awake() {
    if (_built) return;
    try {
        Build(Data ? *Data : Levels::ReadLevelFile(File, File));
    } catch (const Engine::SceneError& e) {
        _fault = e.what();
        Engine::Log::Error(_fault);
        if (*EndsRunOnFault) {
            *_runEnded = true;
            Engine::Runtime::Current().RequestQuit();
        }
    }
}

void LevelBuilder::Build(const Levels::LevelData& level) {
    using Engine::GameObject;
    _built = true;
    // Every id and blocker is checked before the first object is made: a bad file leaves nothing behind.
    const Levels::BlockerGraph blockers = Levels::CheckLevel(level, File);
    _hearts = level.Hearts.value_or(0);

    Engine::Handle<Tut> tut;
    if (!Tutorial.empty())
        if (auto* object = Engine::Runtime::Current().FindByPath(Tutorial)) tut = object->GetComponent<Tut>();
    glm::vec3 centre = Levels::Centre(level);
    GameObject& root = GetGameObject();
    std::vector<CubeMove*> moves;
    moves.reserve(level.Cubes.size());
    std::vector<GameObject*> cubes;
    cubes.reserve(level.Cubes.size());
    Engine::Runtime::Current().Service<Engine::InstanceSet>().Reserve(level.Cubes.size());
    {
        // Held back until every field is set, as a scene load does; then woken cube by cube below.
        Engine::Runtime::SuspendLifecycle hold(Engine::Runtime::Current());
        for (auto& c : level.Cubes) {
            GameObject* cube = GameObject::Create(fmt::format("Cube {}", c.Id), &root);
            cube->GetTransform().SetLocalPosition(glm::vec3(c.Position) - centre);
            cube->AddComponent<Engine::BoxCollider>();
            auto* move = cube->AddComponent<CubeMove>();
            move->rot = glm::vec3(Levels::VectorOf(c.Dir));
            if (c.Bump) move->crashRot = glm::vec3(Levels::VectorOf(*c.Bump));
            if (c.Speed) move->speed = *c.Speed;
            move->tut = tut;
            if (level.TutorialLateCube == c.Id && tut) {
                // Held back for the tutorial's third step, which only comes while the tutorial runs: when
                // the level comes round again later, the cube plays from the start.
                move->SetEnabled(SaveController::LevelTotal() != 1);
                tut->tut3 = move;
            }
            auto* mesh = GameObject::Create("Mesh", cube)->AddComponent<Engine::MeshRenderer>();
            // The waiting look; the cube takes a colour of the level when it joins.
            if (level.TutorialLateCube == c.Id && tut && !move->Enabled())
                mesh->SharedMaterial = tut->WaitingMaterial();
            moves.push_back(move);
            cubes.push_back(cube);
        }
        for (std::size_t i = 0; i < level.Cubes.size(); ++i) {
            auto& inCubes = moves[i]->inCubes;
            auto of = blockers.Of(i);
            inCubes.reserve(of.size());
            for (std::size_t to : of) inCubes.emplace_back(moves[to]);
        }
    }
    if (auto* camera = Camera.Get()) camera->GetTransform().SetLocalPosition(Levels::CameraPosition(level));
    auto& rt = Engine::Runtime::Current();
    for (auto* cube : cubes) rt.AwakeTree(*cube);
}

}  // namespace Zorel
