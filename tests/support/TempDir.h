// TempDir: a fresh, empty folder under the system's temporary directory, removed with everything in it when
// the object goes. The name carries a label, the process id and a counter, so parallel tests never share one.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <fmt/format.h>

namespace Engine::Testing {

class TempDir {
  public:
    explicit TempDir(std::string_view label) {
        static std::atomic<int> counter{0};
        _path = std::filesystem::temp_directory_path() /
                fmt::format("zorel-{}-{}-{}", label, getpid(), counter++);
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return _path; }

  private:
    std::filesystem::path _path;
};

}  // namespace Engine::Testing
