/*
 * Lets callers await elements that have no animation of their own.
 */
#include "game/ui/UIBase.h"

namespace Zorel {

Engine::Task<> UIBase::Show() {
    co_return;
}

Engine::Task<> UIBase::Hide() {
    co_return;
}

}  // namespace Zorel
