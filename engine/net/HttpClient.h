// HttpClient: the engine's HTTP GET, a runtime service on libcurl's multi interface. Requests are
// driven once per frame in the update step with non-blocking calls only (libcurl resolves names on
// its own thread), so a slow or silent server never holds a frame up. TLS peers and host names are
// always verified. Only http and https are spoken, redirects included.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/RuntimeService.h"
#include "engine/net/HttpRequest.h"

namespace Engine {

class HttpClient final : public RuntimeService {
  public:
    HttpClient();
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// The client of the current runtime.
    static HttpClient& Current();
    /// Starts a GET on the current runtime's client: no extra headers, no body, no timeout.
    static std::shared_ptr<HttpRequest> Get(std::string url);

    std::shared_ptr<HttpRequest> Send(std::string url);
    std::size_t InFlight() const { return _transfers.size(); }

    /// Moves every transfer on as far as it can go without waiting, then completes the finished ones.
    void UpdateStep() override;
    /// Abandons the transfers in flight; they end as connection errors.
    void Shutdown() override;

  private:
    struct Transfer;
    void Finish(Transfer& transfer, int curlCode);

    void* _multi = nullptr;  // CURLM*, kept out of the header
    std::vector<std::unique_ptr<Transfer>> _transfers;
};

}  // namespace Engine
