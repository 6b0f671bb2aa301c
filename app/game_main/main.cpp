// zorel-cubes: the game. Parses the command line and hands over to the host or the prefs tool.
#include <CLI/CLI.hpp>

#include "app/Version.h"

#include "app/game_main/GameHost.h"
#include "app/game_main/HostOptions.h"
#include "app/game_main/OptionChecks.h"
#include "app/game_main/PrefsCommand.h"

// The options are bound to locals that the parse fills in. The prefs subcommand then decides which
// of the two entry points runs, and its result becomes the exit status.
int main(int argc, char** argv) {
    using namespace Zorel::App;
    CLI::App app{"Zorel Cubes: tap the cubes out of the arrangement"};
    HostOptions options;
    app.set_version_flag("--version", std::string(ZOREL_VERSION));
    app.add_flag("--headless", options.Headless, "Run without a window");
    app.add_flag("--sound", options.Sound, "Play sound through the audio device even when headless");
    app.add_option("--prefs", options.PrefsFile, "The preferences database")->check(NonEmptyPath);
    app.add_option("--content", options.ContentDir, "The content directory")->check(CLI::ExistingDirectory);
    // Left out, the seed stays empty and the host draws one from std::random_device, so runs
    // differ unless a seed is given.
    app.add_option("--seed", options.Seed, "Seed of the random generator, 0 to 18446744073709551615")
        ->check(UnsignedSeed);
    app.add_option("--fixed-dt", options.FixedDt, "Seconds every frame advances the clock")
        ->check(FrameSeconds);
    app.add_option("--script", options.Script, "A play script, or - for standard input")->check(ScriptSource);
    app.add_option("--screenshot", options.Screenshot,
                   "Write a PNG of the first frame (after the script, when one is given) and end");
    // Uses the host's own parser, so a size accepted here also parses there: "720x1280" passes,
    // "0x1280" and "720x1280px" do not.
    app.add_option("--size", options.Size, "Window size WxH")->check([](const std::string& s) {
        return ParseSize(s) ? std::string{} : std::string("expected WxH, for example 720x1280");
    });
    app.add_option("--log-file", options.LogFile, "Also append the log to this file");
    app.add_flag("--show-fps", options.ShowFps, "Show the frame rate in a corner of the screen");

    PrefsOptions prefs;
    // The subcommand has a --prefs of its own, stored in prefs.File; the game's --prefs goes to
    // options.PrefsFile.
    auto* prefsCommand = AddPrefsCommand(app, prefs);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports help and version requests as parse errors too. exit prints the text and
        // returns 0 for those; its various codes for real errors are folded into 2.
        int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    if (prefsCommand->parsed()) return RunPrefsCommand(prefs);
    return RunGame(options);
}
