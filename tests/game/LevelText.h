// LevelText: small levels for the level tool's tests, written one cube a string, and generator options.
#pragma once

#include <initializer_list>
#include <sstream>
#include <string>

#include "game/levels/LevelData.h"
#include "game/levels/LevelGenerator.h"

namespace Zorel::Levels {

// Cubes from "ID X Y Z DIR [BLOCKER...]" entries.
inline LevelData Level(std::initializer_list<std::string> cubes) {
    LevelData level;
    level.Name = "Test";
    for (auto& entry : cubes) {
        std::istringstream in(entry);
        LevelCube c;
        std::string dir;
        in >> c.Id >> c.Position.x >> c.Position.y >> c.Position.z >> dir;
        c.Dir = *ParseDirection(dir);
        for (int b; in >> b;) c.Blockers.push_back(b);
        level.Cubes.push_back(c);
    }
    return level;
}

inline GenerateOptions Options(Shape form, std::vector<int> size, std::uint64_t seed, std::string name = "") {
    GenerateOptions o;
    o.Form = form;
    o.Size = std::move(size);
    o.Seed = seed;
    o.Name = std::move(name);
    return o;
}

}  // namespace Zorel::Levels
