// SDKEventHandler: turns the game's level events into the publisher's level-start and level-finish
// events, then writes one "SDKEventController." line per event to the log. SendEvent only logs.
#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>

#include "game/publisher/PublisherBackend.h"

namespace Zorel {

class SDKEventHandler {
  public:
    static void Start(int level);
    static void Win(int level);
    static void Lose(int level);
    static void Restart(int level);

    static void SendEvent(const std::string& eventName);
    static void SendEvent(const std::string& eventName, const std::string& eventData);
    static void SendEvent(const std::string& eventName, const char* eventData);
    static void SendEvent(const std::string& eventName, int eventData);
    static void SendEvent(const std::string& eventName, float eventData);
    /// The map's text form is its type name, not its entries.
    static void SendEvent(const std::string& eventName, const std::map<std::string, std::any>& eventData);

    /// Where the current world's level events go; the world owns it (nullptr: nowhere, only the log lines).
    static void SetBackend(std::unique_ptr<PublisherBackend> backend);
    static PublisherBackend* Backend();
    template <class T>
    static T& Install(std::unique_ptr<T> backend) {
        T& installed = *backend;
        SetBackend(std::move(backend));
        return installed;
    }
};

}  // namespace Zorel
