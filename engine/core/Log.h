// The engine log: one line per event, written to standard output as "[info] TEXT", "[warning] TEXT" or
// "[error] TEXT", optionally mirrored to a file, and observable by listeners (the script driver's
// expect-log, tests). The text is written exactly as the caller gives it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);

class Log {
  public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    /// Mirror every line to this file (appended); an empty path stops mirroring. False if it cannot open.
    static bool SetFile(const std::string& path);
    /// Standard output is on by default; tests and tools may silence it.
    static void SetConsole(bool enabled);
    static bool ConsoleEnabled();

    /// Listeners see every line; the id removes them again.
    static std::uint32_t AddListener(Listener listener);
    static void RemoveListener(std::uint32_t id);
};

/// Records the log lines written during its lifetime, and keeps them off the console (tests).
class LogCapture {
  public:
    struct Line {
        LogLevel Level;
        std::string Text;
    };

    explicit LogCapture(bool silenceConsole = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// A copy: lines may arrive from other threads meanwhile.
    std::vector<Line> Lines() const;
    bool Contains(std::string_view text) const;
    std::size_t Count(std::string_view text) const;
    std::vector<std::string> Texts() const;
    void Clear();

  private:
    mutable std::mutex _mutex;
    // Every line's text in one buffer, each line a span of it.
    struct Span {
        LogLevel Level;
        std::size_t Offset, Size;
    };
    static constexpr std::size_t RESERVED_TEXT = std::size_t{64} * 1024;
    static constexpr std::size_t RESERVED_LINES = 1024;
    std::string_view TextOf(const Span& line) const {
        return std::string_view(_text).substr(line.Offset, line.Size);
    }
    std::vector<Span> _lines;
    std::string _text;
    std::uint32_t _listener = 0;
    bool _previousConsole = true;
};

}  // namespace Engine
