// OptionChecks: the command line's value checks, so that a value the game cannot use is refused with
// status 2 and a reason instead of being read as something else (an empty file name as "not given",
// -1 as a huge seed, NaN as a frame time).
#pragma once

#include <CLI/CLI.hpp>

namespace Zorel::App {

/// A file name that is not empty.
extern const CLI::Validator NonEmptyPath;
/// A decimal integer from 0 to 2^64 - 1, digits only.
extern const CLI::Validator UnsignedSeed;
/// A finite number of seconds above 0 and at most MAX_FRAME_SECONDS.
extern const CLI::Validator FrameSeconds;
/// "-", or a file that is not a directory.
extern const CLI::Validator ScriptSource;

/// A frame longer than this is no frame of a game: tweens and timers would jump whole phases.
inline constexpr double MAX_FRAME_SECONDS = 1.0;

}  // namespace Zorel::App
