#include "engine/ui/UiChanges.h"

#include <atomic>

#include "engine/core/Runtime.h"

namespace Engine::UI {

UiChanges::UiChanges() {
    // Each runtime counts from a base of its own, 2^32 changes apart.
    static std::atomic<std::uint64_t> bases{0};
    _count = bases.fetch_add(1, std::memory_order_relaxed) << 32;
}

void UiChanges::Mark() {
    // Made by the first renderer to look: before that nothing drawn is there to go stale.
    if (!Runtime::HasCurrent()) return;
    if (auto* changes = Runtime::Current().FindService<UiChanges>()) ++changes->_count;
}

}  // namespace Engine::UI
