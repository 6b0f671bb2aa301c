// Cancellation tokens: a routine passes one to its waits, and the wait ends the routine with
// OperationCanceledError once the token is cancelled. Components hand out a token that is cancelled when
// they are destroyed, so a routine never runs on into a destroyed object. A component's token holds only
// its id and reads the object table, so handing one out costs nothing.
#pragma once

#include <memory>
#include <stdexcept>

#include "engine/core/Object.h"

namespace Engine {

struct CancellationState {
    bool Cancelled = false;
};

class OperationCanceledError : public std::runtime_error {
  public:
    OperationCanceledError() : std::runtime_error("the operation was cancelled") {}
};

class CancellationToken {
  public:
    /// A token that is never cancelled.
    CancellationToken() = default;
    explicit CancellationToken(std::shared_ptr<const CancellationState> state) : _state(std::move(state)) {}
    /// Cancelled once `owner` is torn down or gone.
    explicit CancellationToken(ObjectId owner) : _owner(owner) {}

    bool IsCancellationRequested() const {
        if (_state) return _state->Cancelled;
        if (_owner.Index == 0) return false;
        const Object* owner = Object::Resolve(_owner);
        return !owner || owner->IsTornDown();
    }
    bool CanBeCancelled() const { return _state != nullptr || _owner.Index != 0; }
    void ThrowIfCancellationRequested() const {
        if (IsCancellationRequested()) throw OperationCanceledError();
    }

  private:
    std::shared_ptr<const CancellationState> _state;
    ObjectId _owner;
};

class CancellationTokenSource {
  public:
    CancellationTokenSource() : _state(std::make_shared<CancellationState>()) {}
    void Cancel() { _state->Cancelled = true; }
    bool IsCancellationRequested() const { return _state->Cancelled; }
    CancellationToken Token() const { return CancellationToken(_state); }

  private:
    std::shared_ptr<CancellationState> _state;
};

}  // namespace Engine
