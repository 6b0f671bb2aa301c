/*
 * Passes level starts, wins and losses to the backend held by the current Runtime, then logs them;
 * the other events go straight to the log. With no backend installed, the log line is still
 * written. Because the backend hangs on the Runtime and not on a static, making another Runtime
 * current changes where events go.
 */
#include "game/publisher/SDKEventHandler.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/RuntimeService.h"

namespace Zorel {
namespace {

// Owns the backend on behalf of one Runtime; empty until SetBackend is called.
struct PublisherOutput final : Engine::RuntimeService {
    std::unique_ptr<PublisherBackend> Installed;
};

PublisherBackend* Installed() {
    return Engine::Runtime::Current().Service<PublisherOutput>().Installed.get();
}

// How the event map's type reads in the log.
constexpr const char* EVENT_MAP_TYPE_NAME = "std::map<std::string, std::any>";

// Formatted on the stack (fmt's buffer holds 500 characters before it reaches for the heap), so an
// event sent in a frame of play allocates nothing.
template <class... Args>
void Line(fmt::format_string<Args...> format, Args&&... args) {
    // The prefix goes in first and the formatted text follows in the same buffer: Line("Win({})",
    // 3) logs "SDKEventController.Win(3)".
    fmt::memory_buffer text;
    constexpr std::string_view PREFIX = "SDKEventController.";
    text.append(PREFIX.data(), PREFIX.data() + PREFIX.size());
    fmt::format_to(std::back_inserter(text), format, std::forward<Args>(args)...);
    Engine::Log::Info(std::string_view(text.data(), text.size()));
}

}  // namespace

void SDKEventHandler::SetBackend(std::unique_ptr<PublisherBackend> backend) {
    // The move destroys the backend installed before, so pointers from Backend() and references
    // from Install() must not be kept across this call. Passing nullptr uninstalls it.
    Engine::Runtime::Current().Service<PublisherOutput>().Installed = std::move(backend);
}
PublisherBackend* SDKEventHandler::Backend() {
    return Installed();
}

void SDKEventHandler::Start(int level) {
    if (auto* backend = Installed()) backend->LevelStart(level);
    Line("Start({})", level);
}

void SDKEventHandler::Win(int level) {
    // Level events carry no score here, so both outcomes report 0.0 and differ only in the
    // completion flag.
    if (auto* backend = Installed()) backend->LevelFinish(true, 0.0, level);
    Line("Win({})", level);
}

void SDKEventHandler::Lose(int level) {
    if (auto* backend = Installed()) backend->LevelFinish(false, 0.0, level);
    Line("Lose({})", level);
}

void SDKEventHandler::Restart(int level) {
    // The backend is not told of a restart; it sees only a later Start, if one is sent.
    Line("Restart({})", level);
}

void SDKEventHandler::SendEvent(const std::string& eventName) {
    Line("SendEvent({})", eventName);
}

void SDKEventHandler::SendEvent(const std::string& eventName, const std::string& eventData) {
    Line("SendEvent({}, {})", eventName, eventData);
}

void SDKEventHandler::SendEvent(const std::string& eventName, const char* eventData) {
    // Building a std::string from a null pointer is undefined, so null is logged as empty data.
    SendEvent(eventName, std::string(eventData ? eventData : ""));
}

void SDKEventHandler::SendEvent(const std::string& eventName, int eventData) {
    Line("SendEvent({}, {})", eventName, eventData);
}

void SDKEventHandler::SendEvent(const std::string& eventName, float eventData) {
    // fmt prints the shortest text that reads back as the same float: 1.5, 0.1, 3.
    Line("SendEvent({}, {})", eventName, eventData);
}

void SDKEventHandler::SendEvent(const std::string& eventName, const std::map<std::string, std::any>&) {
    // The map parameter is left unnamed because its entries are never read.
    Line("SendEvent({}, {})", eventName, EVENT_MAP_TYPE_NAME);
}

}  // namespace Zorel
