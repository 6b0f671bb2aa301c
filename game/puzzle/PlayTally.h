// PlayTally: what the game counts while a level is played, beside the referee's list of cubes: the
// cubes of the level and those that have begun to leave (the HUD's progress and the win's celebration),
// the bumps (the stars), the bumps since the last cube left and the time since the player last did
// something (the hint's offer).
#pragma once

namespace Zorel {

class PlayTally {
  public:
    /// A level of `cubesTotal` cubes, registered or not yet (the tutorial's late cube), none gone.
    void Begin(int cubesTotal);
    /// The player did something: the idle time starts again.
    void Touch();
    void CubeLeaving();
    /// Every bump breaks a run of clean moves; only those while the level is played count for its stars.
    void Bumped(bool playing);

    int CubesTotal() const { return _cubesTotal; }
    int CubesLeft() const { return _cubesTotal - _cubesGone; }
    /// Bumps since the last cube that left (or the start).
    int BumpsInARow() const { return _bumpsInARow; }
    /// Bumps while the level was played: they decide its stars.
    int Bumps() const { return _bumps; }
    /// Game seconds since the start tap or the last tap on a cube.
    float IdleSeconds() const;

  private:
    int _cubesTotal = 0;
    int _cubesGone = 0;
    int _bumpsInARow = 0;
    int _bumps = 0;
    double _lastActivity = 0.0;
};

}  // namespace Zorel
