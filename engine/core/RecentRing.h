// RecentRing<T>: the latest N items, oldest first, in slots made once: adding an item when the ring is
// full overwrites the oldest in place, so a record kept for every frame (the headless sound and haptic
// logs) allocates nothing after it is built.
#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

namespace Engine {

template <class T>
class RecentRing {
  public:
    explicit RecentRing(std::size_t capacity) : _slots(capacity) {}

    /// The slot of a new latest item, to be filled in: a fresh one, or the oldest one's, reused.
    T& PushSlot() {
        T& slot = _slots[(_first + _count) % _slots.size()];
        if (_count < _slots.size())
            ++_count;
        else
            _first = (_first + 1) % _slots.size();
        return slot;
    }
    /// Every slot, used or not, once (to make room in each ahead).
    std::vector<T>& Slots() { return _slots; }

    std::size_t size() const { return _count; }
    bool empty() const { return _count == 0; }
    void clear() { _first = _count = 0; }
    const T& operator[](std::size_t i) const { return _slots[(_first + i) % _slots.size()]; }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[_count - 1]; }

    class const_iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;
        const_iterator(const RecentRing* ring, std::size_t i) : _ring(ring), _i(i) {}
        reference operator*() const { return (*_ring)[_i]; }
        pointer operator->() const { return &(*_ring)[_i]; }
        const_iterator& operator++() {
            ++_i;
            return *this;
        }
        const_iterator operator++(int) {
            auto before = *this;
            ++_i;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a._i == b._i; }

      private:
        const RecentRing* _ring;
        std::size_t _i;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, _count}; }

  private:
    std::vector<T> _slots;
    std::size_t _first = 0;
    std::size_t _count = 0;
};

}  // namespace Engine
