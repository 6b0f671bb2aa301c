// HttpClient: the engine's HTTP GET, a runtime service on libcurl's multi interface. The transfers
// run on a network thread of the client's own, so that name lookups, TLS set-up and the reading of a
// large answer never hold a frame up; the update step only hands finished outcomes to their requests,
// which the game's routines then see on the main thread. TLS peers and host names are always
// verified. Only http and https are spoken, redirects included. Every request is bounded by the
// client's HttpLimits: a timeout or an answer over the size cap ends it as a connection error. On the
// desktop, libcurl is loaded when the first client is made (CurlLibrary); without it, every request
// ends at once as a connection error that says why.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/RuntimeService.h"
#include "engine/net/HttpLimits.h"
#include "engine/net/HttpRequest.h"

namespace Engine {

class HttpClient final : public RuntimeService {
  public:
    HttpClient();
    /// Desktop: a client on the libcurl at `curlLibrary` instead of the one the program was built with.
    explicit HttpClient(const std::string& curlLibrary);
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// The client of the current runtime.
    static HttpClient& Current();
    /// Starts a GET on the current runtime's client: no extra headers, no body, the client's limits.
    static std::shared_ptr<HttpRequest> Get(std::string url);

    std::shared_ptr<HttpRequest> Send(std::string url);
    /// Requests sent whose outcome has not yet been handed over.
    std::size_t InFlight() const { return _open.size(); }

    /// The limits of requests sent from now on.
    const HttpLimits& Limits() const { return _limits; }
    void SetLimits(const HttpLimits& limits) { _limits = limits; }

    /// Hands the outcomes of the transfers finished since the last frame to their requests.
    void UpdateStep() override;
    /// Abandons the transfers in flight; they end as connection errors.
    void Shutdown() override;

  private:
    struct Transfer;
    struct Outcome;
    void EnsureThread();
    void RunNetwork();
    void StopNetwork();

    HttpLimits _limits;
    const struct CurlLibrary* _curl = nullptr;  // none when libcurl cannot be loaded
    std::string _unavailable;                   // then why
    void* _multi = nullptr;  // CURLM*, kept out of the header; used on the network thread only
    std::uint64_t _nextId = 1;
    std::unordered_map<std::uint64_t, std::shared_ptr<HttpRequest>> _open;  // main thread only

    // Shared with the network thread, under _mutex.
    std::mutex _mutex;
    std::vector<std::unique_ptr<Transfer>> _toStart;
    std::vector<Outcome> _finished;
    bool _stopping = false;
    std::thread _network;
};

}  // namespace Engine
