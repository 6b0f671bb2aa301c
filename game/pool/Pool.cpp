// Pool: the linked free and in-use lists.
#include "game/pool/Pool.h"

#include "engine/core/GameObject.h"
#include "engine/scene_io/Instantiate.h"
#include "engine/scene_io/TypeRegistry.h"

namespace Zorel::Pool {

ZOREL_REGISTER_COMPONENT(Pool);

void Pool::CheckToCreateBullet(IPoolItemBase& templateItem, int defaultPoolLength) {
    itemTemplate = &templateItem;
    const int missing = defaultPoolLength - itemCount;  // fixed before the first is made
    for (int i = 0; i < missing; ++i) InstantiateBullet();
}

IPoolItemBase* Pool::InstantiateBullet() {
    IPoolItemBase* item = Engine::Instantiate(*itemTemplate, &GetGameObject());
    item->_poolSlot = static_cast<std::uint32_t>(_slots.size());
    _slots.push_back(Slot{item});
    item->AssignPool(*this);
    // Brings the item into its idle state and, through ReleaseBullet, into the free list.
    item->Disable();
    return item;
}

IPoolItemBase* Pool::GetItem() {
    if (itemCount <= 0) InstantiateBullet();
    const std::uint32_t s = _freeHead;
    if (s == NONE) return nullptr;  // an item class whose Disable does not release to the pool
    Slot& slot = _slots[s];
    _freeHead = slot.Next;
    if (_freeHead == NONE) _freeTail = NONE;
    --itemCount;

    slot.State = SlotState::InUse;
    slot.Prev = _usingTail;
    slot.Next = NONE;
    if (_usingTail != NONE)
        _slots[_usingTail].Next = s;
    else
        _usingHead = s;
    _usingTail = s;
    return slot.Item.Get();
}

void Pool::ReleaseBullet(IPoolItemBase& item) {
    const std::uint32_t s = item._poolSlot;
    // Not made by this pool. Ids compare without a look-up in the object table: one cache miss less.
    if (s >= _slots.size() || _slots[s].Item.Id() != item.Id()) return;
    Slot& slot = _slots[s];
    if (slot.State == SlotState::Free) return;  // a second release: the item is free already

    if (slot.State == SlotState::InUse) {
        if (slot.Prev != NONE)
            _slots[slot.Prev].Next = slot.Next;
        else
            _usingHead = slot.Next;
        if (slot.Next != NONE)
            _slots[slot.Next].Prev = slot.Prev;
        else
            _usingTail = slot.Prev;
    }

    slot.State = SlotState::Free;
    slot.Prev = NONE;
    slot.Next = NONE;
    if (_freeTail != NONE)
        _slots[_freeTail].Next = s;
    else
        _freeHead = s;
    _freeTail = s;
    ++itemCount;
}

void Pool::ReleaseAllItems() {
    // Disable may do anything an item class likes; walk a copy of the list, then make sure it is empty.
    for (auto* item : UsingItems())
        if (item) item->Disable();
    while (_usingHead != NONE) {
        Slot& slot = _slots[_usingHead];
        if (auto* item = slot.Item.Get()) {
            ReleaseBullet(*item);
        } else {  // destroyed by someone else while in use: it can only be dropped from the list
            _usingHead = slot.Next;
            if (_usingHead != NONE)
                _slots[_usingHead].Prev = NONE;
            else
                _usingTail = NONE;
            slot.State = SlotState::Made;
        }
    }
}

std::vector<IPoolItemBase*> Pool::Collect(std::uint32_t head) const {
    std::vector<IPoolItemBase*> out;
    for (auto s = head; s != NONE; s = _slots[s].Next) out.push_back(_slots[s].Item.Get());
    return out;
}

std::vector<IPoolItemBase*> Pool::FreeItems() const {
    return Collect(_freeHead);
}
std::vector<IPoolItemBase*> Pool::UsingItems() const {
    return Collect(_usingHead);
}

}  // namespace Zorel::Pool
