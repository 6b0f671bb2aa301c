// PlayableCube: whether the level answers a tap now, for checks and the page's test seam: the path of a cube
// of the level in play that can leave and that a tap where it is seen would reach (through no UI but a
// button that passes taps through) and, while the level waits for its start, only with the start button
// up, so that the same tap starts the level too. Empty between two levels, under a panel, and in the
// frame between a reload and the panels' reopening.
#pragma once

#include <string>

namespace Zorel {

std::string PlayableCube();

}  // namespace Zorel
