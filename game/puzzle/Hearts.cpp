/*
 * Both methods keep the count between 0 and the allowance, so only the step from 1 to 0 returns
 * true.
 */
#include "game/puzzle/Hearts.h"

namespace Zorel {

bool Hearts::Lose() {
    if (!Active() || _left == 0) return false;
    return --_left == 0;
}

void Hearts::Restore() {
    if (_left < _max) ++_left;
}

}  // namespace Zorel
