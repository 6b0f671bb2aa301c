// Pool: the copies of one item template. It pre-creates copies, hands out the free one released longest
// ago (first in, first out), takes items back and grows by one copy whenever a request finds none free.
// Hand-out and release cost O(1): the free list and the in-use list are linked through the pool's own
// records, so taking an item out of the middle of the in-use list needs no search.
//
// Every item the pool made stands exactly once in either the free list or the in-use list. Releasing an
// item that is already free (a particle item whose timed play outlived a ReleaseAllItems, say), or one
// this pool did not make, changes nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "game/pool/IPoolItemBase.h"

namespace Zorel::Pool {

class Pool : public Engine::Component {
  public:
    /// Sets the template and makes items until `defaultPoolLength` are free (none if already so many).
    void CheckToCreateBullet(IPoolItemBase& itemTemplate, int defaultPoolLength);
    /// The free item released longest ago, now in use; a new one when none is free.
    IPoolItemBase* GetItem();
    /// Takes an item in use back to the end of the free list.
    void ReleaseBullet(IPoolItemBase& item);
    /// Disables every item in use, in the order of hand-out, so each returns to the free list.
    void ReleaseAllItems();

    /// The number of free items.
    int ItemCount() const { return itemCount; }
    /// How many items the pool has made.
    std::size_t Size() const { return _slots.size(); }
    IPoolItemBase* ItemTemplate() const { return itemTemplate.Get(); }
    /// The free items, first to be handed out first.
    std::vector<IPoolItemBase*> FreeItems() const;
    /// The items in use, in the order of hand-out.
    std::vector<IPoolItemBase*> UsingItems() const;

  private:
    static constexpr std::uint32_t NONE = UINT32_MAX;
    enum class SlotState : std::uint8_t { Made, Free, InUse };
    struct Slot {
        Engine::Handle<IPoolItemBase> Item;
        SlotState State = SlotState::Made;
        std::uint32_t Prev = NONE;  // in-use list only
        std::uint32_t Next = NONE;  // the list the item is in
    };

    IPoolItemBase* InstantiateBullet();
    std::vector<IPoolItemBase*> Collect(std::uint32_t head) const;

    Engine::Handle<IPoolItemBase> itemTemplate;
    std::vector<Slot> _slots;
    std::uint32_t _freeHead = NONE, _freeTail = NONE;    // the free list, FIFO
    std::uint32_t _usingHead = NONE, _usingTail = NONE;  // items in use, in hand-out order
    int itemCount = 0;
};

}  // namespace Zorel::Pool
