// TransformChanges: which watched transforms changed since the last look, so a pass that keeps state
// per object (the renderer's visible set) visits only what moved instead of every object each frame.
// A transform is watched while anyone holds a watch on it (Transform::Watch); its changes are marked
// here by the object's id, so an object destroyed meanwhile reads as gone. Moving an object to another
// parent marks every watched transform below it too, since what they sit in has changed.
//
// A pass that draws a whole tree anew on any change (the UI) needs no list, only to know that something
// changed: its transforms are counted (Transform::CountChanges), and so is every change of parent.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/RuntimeService.h"

namespace Engine {

class TransformChanges : public RuntimeService {
  public:
    TransformChanges() {
        // A frame of play moves a few dozen objects at most: room for that from the start.
        _changed.reserve(256);
        _taken.reserve(256);
    }
    void Mark(ObjectId object) { _changed.push_back(object); }
    /// A counted transform changed, or an object changed parent.
    void Count() { ++_counted; }
    std::uint64_t Counted() const { return _counted; }

    /// The objects marked since the last call (some perhaps twice, or gone), valid until the next call.
    /// The two lists trade places, so both keep their capacity and marking allocates nothing once they
    /// have grown to a frame's changes.
    const std::vector<ObjectId>& Take() {
        _taken.clear();
        _taken.swap(_changed);
        return _taken;
    }

  private:
    std::vector<ObjectId> _changed;
    std::vector<ObjectId> _taken;
    std::uint64_t _counted = 0;
};

}  // namespace Engine
