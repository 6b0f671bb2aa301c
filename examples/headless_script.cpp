// A world run headless from a play script, as the game's tests drive it: a component that keeps game
// time, a script command of our own beside the built-in ones (frames, wait, time-scale, expect-log, quit),
// and the exit status the script leaves: 0 when every command held, 1 at the first that did not.
//   examples/headless_script [SCRIPT]   (the script below when none is given; - reads standard input)
#include <fmt/format.h>

#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/host/ScriptRunner.h"
#include "engine/platform/Headless.h"

using namespace Engine;

// Says "tick N" once a second of scaled game time.
class Ticker : public Component {
  public:
    int Ticks = 0;

  protected:
    void Update() override {
        // Frame times are rounded: a second of them may sum to a hair under 1.
        _seconds += Time::DeltaTime();
        for (; _seconds >= 1.0 - 1e-4; _seconds -= 1.0) Log::Info(fmt::format("tick {}", ++Ticks));
    }

  private:
    double _seconds = 0.0;
};

constexpr const char* DEFAULT_SCRIPT = R"(# three seconds of game time, then 60 frames twice as fast
wait 3
expect-log tick 3
time-scale 2
frames 60
ticks 5
quit
)";

int main(int argc, char** argv) {
    Runtime world;
    Platform::Headless host;
    host.Attach(world);
    auto* ticker = GameObject::Create("Ticker")->AddComponent<Ticker>();

    ScriptRunner script(world, Platform::Headless::DEFAULT_FRAME_SECONDS);
    // `ticks N`: fails the script unless the ticker has counted exactly N.
    script.AddCommand("ticks",
                      {.MinArgs = 1, .MaxArgs = 1, .Usage = "ticks N", .Run = [&](const auto& args) {
                           if (std::to_string(ticker->Ticks) == args[0]) return std::optional<std::string>{};
                           return std::optional{fmt::format("{} ticks, not {}", ticker->Ticks, args[0])};
                       }});
    std::string source = argc > 1 ? argv[1] : "";
    std::ifstream file(source);
    std::istringstream builtIn(DEFAULT_SCRIPT);
    std::istream& in = source.empty() ? builtIn : source == "-" ? std::cin : file;
    if (!source.empty() && source != "-" && !file) {
        std::cerr << "headless_script: cannot read " << source << "\n";
        return 2;
    }
    return script.Run(in);
}
