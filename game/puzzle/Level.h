// Level: one entry of the game controller's level list, as authored in the game scene.
#pragma once

#include <string>

#include <boost/describe/class.hpp>

#include "engine/core/GameObject.h"

struct Level {
    /// A label for the level's author; the game never reads it.
    std::string Name;
    /// The level's root, holding its cubes; authored inactive.
    Engine::Handle<Engine::GameObject> Obj;
    /// The level's camera rig; authored inactive.
    Engine::Handle<Engine::GameObject> CameraObj;
};
BOOST_DESCRIBE_STRUCT(Level, (), (Name, Obj, CameraObj))
