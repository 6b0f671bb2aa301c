#include "game/publisher/JsonlPublisherBackend.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Zorel {

JsonlPublisherBackend::JsonlPublisherBackend(std::filesystem::path file) : _file(std::move(file)) {}

void JsonlPublisherBackend::LevelStart(int levelNumber) {
    nlohmann::ordered_json line{{"event", "level_start"}, {"level", levelNumber}};
    Append(line);
}

void JsonlPublisherBackend::LevelFinish(bool levelComplete, double score, int levelNumber) {
    nlohmann::ordered_json line{
        {"event", "level_finish"}, {"level", levelNumber}, {"complete", levelComplete}, {"score", score}};
    Append(line);
}

void JsonlPublisherBackend::Append(nlohmann::ordered_json& line) {
    auto now = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    line["time"] = fmt::format("{:%Y-%m-%dT%H:%M:%SZ}", now);
    if (!_out.is_open()) {
        std::error_code ignored;
        if (_file.has_parent_path()) std::filesystem::create_directories(_file.parent_path(), ignored);
        _out.open(_file, std::ios::app);
    }
    _out << line.dump() << '\n';
    _out.flush();
    if (!_out && !_reportedFailure) {
        // The events are the publisher's business: say so once and let the game go on.
        Engine::Log::Warning(fmt::format("analytics: cannot write {}", _file.string()));
        _reportedFailure = true;
    }
}

}  // namespace Zorel
