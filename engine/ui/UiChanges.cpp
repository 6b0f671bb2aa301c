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
    if (Runtime::HasCurrent()) ++Runtime::Current().Service<UiChanges>()._count;
}

}  // namespace Engine::UI
