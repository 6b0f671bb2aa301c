#include "engine/core/Asset.h"

namespace Engine {

// Out of line so the vtable has one home.
Asset::~Asset() = default;

}  // namespace Engine
