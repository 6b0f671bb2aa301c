// JsonlPublisherBackend: appends one JSON line per level event to a file, e.g.
//   {"event":"level_finish","level":5,"complete":true,"score":0.0,"time":"2026-12-22T21:40:00Z"}
// Each line is flushed as it is written, so a killed game keeps every event it sent.
#pragma once

#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "game/publisher/PublisherBackend.h"

namespace Zorel {

class JsonlPublisherBackend final : public PublisherBackend {
  public:
    explicit JsonlPublisherBackend(std::filesystem::path file);

    void LevelStart(int levelNumber) override;
    void LevelFinish(bool levelComplete, double score, int levelNumber) override;

  private:
    void Open();
    void Append();

    std::filesystem::path _file;
    std::ofstream _out;
    fmt::memory_buffer _line;
    bool _reportedFailure = false;
};

}  // namespace Zorel
