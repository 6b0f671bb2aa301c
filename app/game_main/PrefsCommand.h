// `zorel-cubes prefs ...`: reads and edits the saved preferences, for players resetting progress and
// for tests.
#pragma once

#include <CLI/CLI.hpp>

namespace Zorel::App {

struct PrefsOptions {
    std::string File;
    std::string Action;  // list, get, set, delete
    std::string Key;
    std::string Type;
    std::string Value;
};

/// Adds the `prefs` subcommand to the command line; returns it so main can tell whether it was given.
CLI::App* AddPrefsCommand(CLI::App& app, PrefsOptions& options);
int RunPrefsCommand(const PrefsOptions& options);

}  // namespace Zorel::App
