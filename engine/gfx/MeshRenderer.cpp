/*
 * Lists a renderer in the runtime's InstanceSet from OnEnable until OnDisable, and passes on look
 * changes only in between, since an unlisted renderer has no instance to make again.
 */
#include "engine/gfx/MeshRenderer.h"

#include "engine/core/Runtime.h"
#include "engine/gfx/InstanceSet.h"
#include "engine/scene_io/TypeRegistry.h"

namespace Engine {
ZOREL_REGISTER_COMPONENT(MeshRenderer);

void MeshRenderer::OnEnable() {
    Runtime::Current().Service<InstanceSet>().Add(*this);
}

void MeshRenderer::LookChanged() {
    if (IsActiveAndEnabled()) Runtime::Current().Service<InstanceSet>().Refresh(*this);
}

void MeshRenderer::OnDisable() {
    Runtime::Current().Service<InstanceSet>().Remove(*this);
}

}  // namespace Engine
