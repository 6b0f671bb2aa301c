/*
 * Reads a play script line by line and carries out its commands against a Runtime, in frames of a
 * fixed length. Run skips blank and comment lines and hands the others to Execute, which finds the
 * command in a map, cuts a trailing comment, splits and counts the arguments and calls the
 * handler. An error text from a handler travels back the same way and ends the run. _ended, set by
 * quit or when the runtime asks to quit, stops the reading of lines and the loops of frames and
 * wait. A log listener gathers lines under a mutex for expect-log.
 */
#include "engine/host/ScriptRunner.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {
namespace {

// The carriage return counts as a blank, so a script with Windows line ends reads like one
// without; a text of blanks alone gives an empty string.
std::string Trim(std::string_view s) {
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    auto e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

// from_chars accepts "inf" and "nan", hence the test for a finite value: a NaN would slip past the
// range checks of wait and time-scale, since comparing with it yields false.
std::optional<double> ParseDouble(const std::string& text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Refuses "1.5" and "5x", which leave characters unread, and numbers too large for a long long.
std::optional<long long> ParseInteger(const std::string& text) {
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Frame times add up in floating point; a wait of exactly N frames must not run one more on rounding.
constexpr double TIME_EPSILON = 1e-6;
// A wait that needs more frames than this (a tiny time scale) would never end in any useful time.
constexpr double MAX_WAIT_FRAMES = 1e7;
// Beyond this the float clock and the tweens lose their meaning; a thousand times real speed is plenty.
constexpr double MAX_TIME_SCALE = 1000.0;
// An error line is cut here: it echoes arguments, and a script line may be any length.
constexpr std::size_t MAX_ERROR_TEXT = 300;

// Lengths are in bytes: an error of 1000 bytes keeps its first 300, followed by "... (1000 bytes
// in all)".
std::string Bounded(const std::string& text) {
    if (text.size() <= MAX_ERROR_TEXT) return text;
    return fmt::format("{}... ({} bytes in all)", text.substr(0, MAX_ERROR_TEXT), text.size());
}

}  // namespace

ScriptRunner::ScriptRunner(Runtime& runtime, double frameSeconds)
    : _runtime(runtime), _frameSeconds(frameSeconds) {
    // Listening starts here rather than in Run, so the first expect-log also sees what was logged
    // between construction and the first command.
    _logListener = Log::AddListener([this](LogLevel, std::string_view text) {
        std::lock_guard lock(_logMutex);
        _logSinceExpect.emplace_back(text);
    });
    AddBuiltins();
}

// The listener captures `this`; left registered, it would write into a destroyed object at the
// next log line.
ScriptRunner::~ScriptRunner() {
    Log::RemoveListener(_logListener);
}

// A name already in the map is replaced, and this holds for the built-in commands too, as the
// constructor adds them first.
void ScriptRunner::AddCommand(const std::string& name, Command command) {
    _commands[name] = std::move(command);
}

// The request is read after the frame, so the frame in which the game asks to quit still
// completes.
void ScriptRunner::StepFrame() {
    _runtime.Frame(_frameSeconds);
    if (_runtime.QuitRequested()) _ended = true;
}

// Walks the text from left to right, taking quoted or blank-separated arguments until one place is
// left. With maxArgs 2, the text "Main Menu" two words (quotes included) gives Main Menu and two
// words. With maxArgs 0 the last-argument branch is not reached, so surplus words are still split
// off and Execute can count them. An empty text gives an empty list, not an error.
std::optional<std::vector<std::string>> ScriptRunner::SplitArguments(const std::string& rest,
                                                                     std::size_t maxArgs,
                                                                     std::string* error) {
    std::vector<std::string> args;
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t')) ++i;
    };
    skipBlanks();
    while (i < rest.size()) {
        if (args.size() + 1 == maxArgs) {
            // The last argument runs to the end of the line; quotes around it are optional.
            std::string last = Trim(rest.substr(i));
            // The size test keeps a lone quote from counting as both the opening and the closing
            // one; a bare pair of quotes gives an empty argument.
            if (last.size() >= 2 && last.front() == '"' && last.back() == '"')
                last = last.substr(1, last.size() - 2);
            args.push_back(std::move(last));
            return args;
        }
        std::string arg;
        if (rest[i] == '"') {
            auto close = rest.find('"', i + 1);
            if (close == std::string::npos) {
                if (error) *error = "a quoted argument has no closing quote";
                return std::nullopt;
            }
            arg = rest.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            auto end = rest.find_first_of(" \t", i);
            if (end == std::string::npos) end = rest.size();
            arg = rest.substr(i, end - i);
            i = end;
        }
        args.push_back(std::move(arg));
        skipBlanks();
    }
    return args;
}

std::optional<std::string> ScriptRunner::Execute(const std::string& rawLine) {
    std::string line = Trim(rawLine);
    auto space = line.find_first_of(" \t");
    std::string name = line.substr(0, space);
    std::string rest = space == std::string::npos ? std::string{} : line.substr(space + 1);
    auto it = _commands.find(name);
    if (it == _commands.end()) return fmt::format("unknown command '{}'", name);
    const Command& command = it->second;
    if (!command.FreeTextLast) {
        // Looking for a blank before '#' lets an argument such as a/b#2 keep its '#'.
        auto hash = rest.find(" #");
        // The blank after the command word is already cut off, so in "quit # done" the comment
        // starts the rest and the search above would miss it.
        if (rest.starts_with("#")) hash = 0;
        if (hash != std::string::npos) rest = Trim(rest.substr(0, hash));
    }
    std::string error;
    auto args = SplitArguments(rest, command.MaxArgs, &error);
    if (!args) return fmt::format("{}: {}", name, error);
    // Too many arguments can occur only when MaxArgs is 0; otherwise the last one takes in
    // whatever is left of the line.
    if (args->size() < command.MinArgs || args->size() > command.MaxArgs)
        return fmt::format("{}: expected {}", name, command.Usage);
    if (auto failure = command.Run(*args)) return fmt::format("{}: {}", name, *failure);
    return std::nullopt;
}

// Blank and comment lines are counted as well, so the number in the error is the line's place in
// the script. A failed command returns before BeforeQuitStep and the quit step.
int ScriptRunner::Run(std::istream& script) {
    std::string line;
    int number = 0;
    while (!_ended && std::getline(script, line)) {
        ++number;
        std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == '#') continue;
        if (auto error = Execute(trimmed)) {
            Log::Error(fmt::format("script:{}: {}", number, Bounded(*error)));
            return 1;
        }
    }
    // Reached both at the end of the script and after an early quit; either way the result is 0.
    if (BeforeQuitStep) BeforeQuitStep();
    _runtime.RunQuitStep();
    return 0;
}

void ScriptRunner::AddBuiltins() {
    AddCommand("frames", {1, 1, false, "frames N", [this](const auto& a) -> std::optional<std::string> {
                              auto n = ParseInteger(a[0]);
                              if (!n || *n < 0) return fmt::format("'{}' is not a frame count", a[0]);
                              // A count of 0 runs no frame, and a quit request in the middle drops
                              // the frames that remain.
                              for (long long i = 0; i < *n && !_ended; ++i) StepFrame();
                              return std::nullopt;
                          }});
    AddCommand("wait", {1, 1, false, "wait SECONDS", [this](const auto& a) -> std::optional<std::string> {
                            auto s = ParseDouble(a[0]);
                            if (!s || *s < 0) return fmt::format("'{}' is not a number of seconds", a[0]);
                            auto& time = _runtime.GetTime();
                            // "wait 0" is let through at time scale 0: the division below then
                            // gives 0/0, a NaN that is not above the limit, and the loop does not
                            // run.
                            if (*s > 0 && time.TimeScale <= 0.0f)
                                return "the time scale is 0, so game time stands still";
                            // With frames of 0.05 s and a time scale of 2, "wait 1" comes to 1 /
                            // (0.05 * 2) = 10 frames.
                            const double frames = *s / (_frameSeconds * static_cast<double>(time.TimeScale));
                            if (frames > MAX_WAIT_FRAMES)
                                return fmt::format(
                                    "{} s at time scale {} would take {:.0f} frames, more than {:.0f}", *s,
                                    time.TimeScale, frames, MAX_WAIT_FRAMES);
                            double until = time.Time + *s;
                            while (time.Time < until - TIME_EPSILON && !_ended) StepFrame();
                            return std::nullopt;
                        }});
    AddCommand("time-scale",
               {1, 1, false, "time-scale S", [this](const auto& a) -> std::optional<std::string> {
                    auto s = ParseDouble(a[0]);
                    // A scale of 0 is allowed and stops game time; frames still works then, while
                    // a wait above 0 is refused.
                    if (!s || *s < 0 || *s > MAX_TIME_SCALE)
                        return fmt::format("'{}' is not a time scale from 0 to {}", a[0], MAX_TIME_SCALE);
                    _runtime.GetTime().TimeScale = static_cast<float>(*s);
                    return std::nullopt;
                }});
    AddCommand("focus",
               {1, 1, false, "focus lost|gained", [this](const auto& a) -> std::optional<std::string> {
                    // Checked first because the comparison below would take a misspelt word for
                    // "lost".
                    if (a[0] != "lost" && a[0] != "gained")
                        return fmt::format("'{}' is neither 'lost' nor 'gained'", a[0]);
                    _runtime.SetFocus(a[0] == "gained");
                    return std::nullopt;
                }});
    AddCommand("expect-log",
               {1, 1, true, "expect-log TEXT", [this](const auto& a) -> std::optional<std::string> {
                    std::vector<std::string> lines;
                    {
                        std::lock_guard lock(_logMutex);
                        // The whole buffer is taken whether or not a match follows, so a line
                        // examined by one expect-log is gone for the next. Swapping it out keeps
                        // the lock short: the search runs without holding up threads that log.
                        lines = std::exchange(_logSinceExpect, {});
                    }
                    for (auto& l : lines)
                        if (l.find(a[0]) != std::string::npos) return std::nullopt;
                    return fmt::format("no log line containing '{}' since the previous expect-log", a[0]);
                }});
    AddCommand(
        "expect-active",
        {2, 2, false, "expect-active PATH true|false", [this](const auto& a) -> std::optional<std::string> {
             if (a[1] != "true" && a[1] != "false")
                 return fmt::format("'{}' is neither true nor false", a[1]);
             auto* go = _runtime.FindByPath(a[0]);
             if (!go) return fmt::format("no object at '{}'", a[0]);
             bool want = a[1] == "true";
             if (go->ActiveInHierarchy() != want)
                 return fmt::format("'{}' is {}", a[0], go->ActiveInHierarchy() ? "active" : "inactive");
             return std::nullopt;
         }});
    AddCommand("quit", {0, 0, false, "quit", [this](const auto&) -> std::optional<std::string> {
                            // Sets the flag and nothing more; Run then leaves its loop and
                            // performs the quit step.
                            _ended = true;
                            return std::nullopt;
                        }});
}

}  // namespace Engine
