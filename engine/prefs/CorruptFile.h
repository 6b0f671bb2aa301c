// Moving a damaged preferences database out of the way so a fresh one can take its place, without ever
// overwriting an earlier damaged copy: the user's old values may still be recoverable by hand.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

/// Renames `file` to "<file>.corrupt-YYYYMMDD-HHMMSS" (local time; "-2", "-3"... if taken) and returns the
/// new name. Its -wal and -journal side files move along under the new name; the -shm index is deleted, as
/// is any side file that cannot move, since SQLite would replay it into the fresh database. On failure
/// nothing is renamed and `error` says why.
std::optional<std::filesystem::path> MoveCorruptFileAside(const std::filesystem::path& file,
                                                          std::string& error);

}  // namespace Engine
