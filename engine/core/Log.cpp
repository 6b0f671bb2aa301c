#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <mutex>

namespace Engine {
namespace {

struct LogState {
    // The real-time haptic wait and the preference checkpointer may log from other threads.
    std::mutex Mutex;
    bool Console = true;
    std::ofstream File;
    std::uint32_t NextId = 1;
    // Shared, so a line's listeners are held (not copied) while it is delivered outside the lock.
    std::vector<std::pair<std::uint32_t, std::shared_ptr<const Log::Listener>>> Listeners;
};

// The process's output, like stdout itself: every world writes to the same console and file.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    // The listeners as the line began, on the stack: writing a line allocates nothing.
    constexpr std::size_t HELD = 8;
    std::array<std::shared_ptr<const Listener>, HELD> held;
    std::vector<std::shared_ptr<const Listener>> more;
    std::size_t count = 0;
    {
        std::lock_guard lock(s.Mutex);
        if (s.Console) {
            std::fprintf(stdout, "[%.*s] %.*s\n", static_cast<int>(LogLevelName(level).size()),
                         LogLevelName(level).data(), static_cast<int>(text.size()), text.data());
            std::fflush(stdout);
        }
        if (s.File.is_open()) {
            s.File << '[' << LogLevelName(level) << "] " << text << '\n';
            s.File.flush();
        }
        for (auto& [id, l] : s.Listeners) {
            if (count < HELD)
                held[count] = l;
            else
                more.push_back(l);
            ++count;
        }
    }
    // Called outside the lock so a listener may log or remove itself.
    for (std::size_t i = 0; i < std::min(count, HELD); ++i) (*held[i])(level, text);
    for (auto& l : more) (*l)(level, text);
}

bool Log::SetFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.Mutex);
    if (s.File.is_open()) s.File.close();
    if (path.empty()) return true;
    s.File.open(path, std::ios::app);
    return s.File.is_open();
}

void Log::SetConsole(bool enabled) {
    std::lock_guard lock(State().Mutex);
    State().Console = enabled;
}

bool Log::ConsoleEnabled() {
    std::lock_guard lock(State().Mutex);
    return State().Console;
}

std::uint32_t Log::AddListener(Listener listener) {
    auto& s = State();
    std::lock_guard lock(s.Mutex);
    auto id = s.NextId++;
    s.Listeners.emplace_back(id, std::make_shared<const Listener>(std::move(listener)));
    return id;
}

void Log::RemoveListener(std::uint32_t id) {
    auto& s = State();
    std::lock_guard lock(s.Mutex);
    std::erase_if(s.Listeners, [id](auto& p) { return p.first == id; });
}

LogCapture::LogCapture(bool silenceConsole) : _previousConsole(Log::ConsoleEnabled()) {
    if (silenceConsole) Log::SetConsole(false);
    // Room for a long test's lines ahead, so recording one in a frame allocates nothing.
    _text.reserve(RESERVED_TEXT);
    _lines.reserve(RESERVED_LINES);
    _listener = Log::AddListener([this](LogLevel level, std::string_view text) {
        std::lock_guard lock(_mutex);
        _lines.push_back({level, _text.size(), text.size()});
        _text.append(text);
    });
}

LogCapture::~LogCapture() {
    Log::RemoveListener(_listener);
    Log::SetConsole(_previousConsole);
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(_mutex);
    std::vector<Line> out;
    out.reserve(_lines.size());
    for (auto& l : _lines) out.push_back({l.Level, std::string(TextOf(l))});
    return out;
}

void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    _lines.clear();
    _text.clear();
}

std::size_t LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(_mutex);
    std::size_t n = 0;
    for (auto& l : _lines)
        if (TextOf(l).find(text) != std::string_view::npos) ++n;
    return n;
}

std::vector<std::string> LogCapture::Texts() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> out;
    for (auto& l : _lines) out.emplace_back(TextOf(l));
    return out;
}

}  // namespace Engine
