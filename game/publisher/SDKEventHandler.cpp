#include "game/publisher/SDKEventHandler.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/RuntimeService.h"

namespace Zorel {
namespace {

struct PublisherOutput final : Engine::RuntimeService {
    std::unique_ptr<PublisherBackend> Installed;
};

PublisherBackend* Installed() {
    return Engine::Runtime::Current().Service<PublisherOutput>().Installed.get();
}

// How the event map's type reads in the log.
constexpr const char* EVENT_MAP_TYPE_NAME = "std::map<std::string, std::any>";

void Line(const std::string& text) {
    Engine::Log::Info("SDKEventController." + text);
}

}  // namespace

void SDKEventHandler::SetBackend(std::unique_ptr<PublisherBackend> backend) {
    Engine::Runtime::Current().Service<PublisherOutput>().Installed = std::move(backend);
}
PublisherBackend* SDKEventHandler::Backend() {
    return Installed();
}

void SDKEventHandler::Start(int level) {
    if (auto* backend = Installed()) backend->LevelStart(level);
    Line(fmt::format("Start({})", level));
}

void SDKEventHandler::Win(int level) {
    if (auto* backend = Installed()) backend->LevelFinish(true, 0.0, level);
    Line(fmt::format("Win({})", level));
}

void SDKEventHandler::Lose(int level) {
    if (auto* backend = Installed()) backend->LevelFinish(false, 0.0, level);
    Line(fmt::format("Lose({})", level));
}

void SDKEventHandler::Restart(int level) {
    Line(fmt::format("Restart({})", level));
}

void SDKEventHandler::SendEvent(const std::string& eventName) {
    Line("SendEvent(" + eventName + ")");
}

void SDKEventHandler::SendEvent(const std::string& eventName, const std::string& eventData) {
    Line("SendEvent(" + eventName + ", " + eventData + ")");
}

void SDKEventHandler::SendEvent(const std::string& eventName, const char* eventData) {
    SendEvent(eventName, std::string(eventData ? eventData : ""));
}

void SDKEventHandler::SendEvent(const std::string& eventName, int eventData) {
    Line(fmt::format("SendEvent({}, {})", eventName, eventData));
}

void SDKEventHandler::SendEvent(const std::string& eventName, float eventData) {
    // fmt prints the shortest text that reads back as the same float: 1.5, 0.1, 3.
    Line(fmt::format("SendEvent({}, {})", eventName, eventData));
}

void SDKEventHandler::SendEvent(const std::string& eventName, const std::map<std::string, std::any>&) {
    Line(fmt::format("SendEvent({}, {})", eventName, EVENT_MAP_TYPE_NAME));
}

}  // namespace Zorel
