// The game's command line (the contract that tests and tools rely on).
#pragma once

#include <optional>
#include <string>

namespace Zorel::App {

struct HostOptions {
    bool Headless = false;
    bool Sound = false;  // headless too, play sound through the audio device
    std::string PrefsFile;
    std::string ContentDir;
    std::optional<unsigned long long> Seed;
    std::optional<double> FixedDt;
    std::string Script;  // a file, or "-" for standard input
    std::string Screenshot;
    std::string Size = "720x1280";
    std::string LogFile;
    bool ShowFps = false;  // the frame-rate label on the canvas
};

}  // namespace Zorel::App
