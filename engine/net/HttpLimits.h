// HttpLimits: how long a GET may take and how large its answer may be, and the texts that report a
// request cut off by them. One place for every HTTP client of the engine (desktop and browser), so
// that a silent server or a huge answer ends the same way on each: as a connection error through the
// request's usual completion, with the same reason.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace Engine {

struct HttpLimits {
    /// From sending to an open connection (name, TCP and TLS).
    std::chrono::milliseconds ConnectTimeout{10'000};
    /// From sending to the last byte of the answer, redirects included.
    std::chrono::milliseconds TotalTimeout{30'000};
    /// The largest answer body kept; a longer one ends the request unread.
    std::size_t MaxBodyBytes = std::size_t{16} * 1024 * 1024;
};

/// The reason of a request that found no connection within ConnectTimeout.
std::string HttpConnectTimeoutText(const HttpLimits& limits);
/// The reason of a request whose answer was not complete within TotalTimeout.
std::string HttpTotalTimeoutText(const HttpLimits& limits);
/// The reason of a request whose answer body was longer than MaxBodyBytes.
std::string HttpTooLargeText(const HttpLimits& limits);
/// The reason of a request still open when its runtime ended.
std::string HttpShutDownText();

}  // namespace Engine
