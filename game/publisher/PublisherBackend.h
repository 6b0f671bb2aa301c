// PublisherBackend: the publisher's analytics, as the two level events the game sends. Headless builds
// write them to a file (JsonlPublisherBackend); tests install a RecordingPublisherBackend.
#pragma once

#include <vector>

namespace Zorel {

class PublisherBackend {
  public:
    virtual ~PublisherBackend() = default;
    virtual void LevelStart(int levelNumber) = 0;
    virtual void LevelFinish(bool levelComplete, double score, int levelNumber) = 0;
};

class RecordingPublisherBackend final : public PublisherBackend {
  public:
    struct Event {
        bool IsStart;
        int LevelNumber;
        bool LevelComplete;
        double Score;
        friend bool operator==(const Event&, const Event&) = default;
    };

    RecordingPublisherBackend() { _events.reserve(64); }
    void LevelStart(int levelNumber) override { _events.push_back({true, levelNumber, false, 0.0}); }
    void LevelFinish(bool levelComplete, double score, int levelNumber) override {
        _events.push_back({false, levelNumber, levelComplete, score});
    }
    const std::vector<Event>& Events() const { return _events; }

  private:
    std::vector<Event> _events;
};

}  // namespace Zorel
