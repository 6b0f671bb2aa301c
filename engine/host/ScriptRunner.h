// ScriptRunner: drives a runtime from a play script, one command a line, as tests and tools use the
// game headless. The engine's own commands (frames, wait, time-scale, focus, expect-log, expect-active,
// quit) are built in; the game and the front end add theirs with AddCommand.
//
// Syntax: arguments are separated by spaces; the last argument of a command runs to the end of the line;
// an argument that is not last and holds spaces is written in double quotes. A line whose first non-blank
// character is '#' is a comment, and so is " #..." at the end of a line, except for the commands whose
// last argument is free text (expect-log, expect-text), where '#' belongs to the text.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class Runtime;

class ScriptRunner {
  public:
    /// A command's handler returns an error text when it cannot be carried out.
    using Handler = std::function<std::optional<std::string>(const std::vector<std::string>& args)>;

    struct Command {
        std::size_t MinArgs = 0;
        std::size_t MaxArgs = 0;  // the last one runs to the end of the line
        bool FreeTextLast = false;
        std::string Usage;
        Handler Run;
    };

    ScriptRunner(Runtime& runtime, double frameSeconds);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    void AddCommand(const std::string& name, Command command);

    /// Runs every command, then the quit step. Returns 0, or 1 after logging
    /// "script:LINE: reason" at the first command that cannot be carried out.
    int Run(std::istream& script);

    /// Called once after the last command of a script that ran through, just before the quit step, while
    /// the world still shows what the script left (a host takes its closing picture here).
    std::function<void()> BeforeQuitStep;

    /// One frame at the fixed frame time (also used by commands that run frames).
    void StepFrame();
    double FrameSeconds() const { return _frameSeconds; }
    bool Ended() const { return _ended; }

    /// Splits a command line's arguments (after the command word) into at most maxArgs arguments.
    static std::optional<std::vector<std::string>> SplitArguments(const std::string& rest,
                                                                  std::size_t maxArgs, std::string* error);

    /// Carries out one command line (no comment line, no line number); the reason when it cannot.
    std::optional<std::string> Execute(const std::string& line);

  private:
    void AddBuiltins();

    Runtime& _runtime;
    double _frameSeconds;
    std::map<std::string, Command> _commands;
    // Lines come from any thread that logs (the preference checkpointer, the haptic timer).
    std::mutex _logMutex;
    std::vector<std::string> _logSinceExpect;
    std::uint32_t _logListener = 0;
    bool _ended = false;
};

}  // namespace Engine
