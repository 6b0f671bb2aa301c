// JsonlPublisherBackend: appends one JSON line per level event to a file, e.g.
//   {"event":"level_finish","level":5,"complete":true,"score":0.0,"time":"2026-12-22T21:40:00Z"}
// Each line is flushed as it is written, so a killed game keeps every event it sent.
#pragma once

#include <filesystem>
#include <fstream>

#include <nlohmann/json_fwd.hpp>

#include "game/publisher/PublisherBackend.h"

namespace Zorel {

class JsonlPublisherBackend final : public PublisherBackend {
  public:
    explicit JsonlPublisherBackend(std::filesystem::path file);

    void LevelStart(int levelNumber) override;
    void LevelFinish(bool levelComplete, double score, int levelNumber) override;

  private:
    void Append(nlohmann::ordered_json& line);

    std::filesystem::path _file;
    std::ofstream _out;
    bool _reportedFailure = false;
};

}  // namespace Zorel
