/*
 * On load, overwrites the stored tag with whatever follows the last slash in Name.
 */
#include "game/ui/Tag.h"

#include "engine/scene_io/TypeRegistry.h"

namespace Zorel {

ZOREL_REGISTER_ASSET(Tag);

void Tag::OnLoaded() {
    auto slash = Name.rfind('/');
    std::string own = slash == std::string::npos ? Name : Name.substr(slash + 1);
    if (tag != own) tag = std::move(own);
}

}  // namespace Zorel
