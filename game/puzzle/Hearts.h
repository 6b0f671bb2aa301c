// Hearts: a hard level's allowance of bumps. A level whose file gives "hearts" starts with that many;
// each bump while the level is played costs one, and the bump that takes the last ends the level as lost.
// A level without hearts has none to lose and never ends that way.
#pragma once

namespace Zorel {

class Hearts {
  public:
    Hearts() = default;
    /// 0: a level without hearts.
    explicit Hearts(int max) : _max(max > 0 ? max : 0), _left(_max) {}

    bool Active() const { return _max > 0; }
    int Max() const { return _max; }
    int Left() const { return _left; }
    /// Costs one heart; true when that was the last. Does nothing on a level without hearts.
    bool Lose();
    /// Gives one heart back, up to the level's allowance.
    void Restore();

  private:
    int _max = 0;
    int _left = 0;
};

}  // namespace Zorel
