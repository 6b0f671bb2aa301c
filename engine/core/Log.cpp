#include "engine/core/Log.h"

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
    std::vector<std::pair<std::uint32_t, Log::Listener>> Listeners;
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
    std::vector<Listener> listeners;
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
        listeners.reserve(s.Listeners.size());
        for (auto& [id, l] : s.Listeners) listeners.push_back(l);
    }
    // Called outside the lock so a listener may log or remove itself.
    for (auto& l : listeners) l(level, text);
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
    s.Listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::RemoveListener(std::uint32_t id) {
    auto& s = State();
    std::lock_guard lock(s.Mutex);
    std::erase_if(s.Listeners, [id](auto& p) { return p.first == id; });
}

LogCapture::LogCapture(bool silenceConsole) : _previousConsole(Log::ConsoleEnabled()) {
    if (silenceConsole) Log::SetConsole(false);
    _listener = Log::AddListener([this](LogLevel level, std::string_view text) {
        std::lock_guard lock(_mutex);
        _lines.push_back({level, std::string(text)});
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
    return _lines;
}

void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    _lines.clear();
}

std::size_t LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(_mutex);
    std::size_t n = 0;
    for (auto& l : _lines)
        if (l.Text.find(text) != std::string::npos) ++n;
    return n;
}

std::vector<std::string> LogCapture::Texts() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> out;
    for (auto& l : _lines) out.push_back(l.Text);
    return out;
}

}  // namespace Engine
