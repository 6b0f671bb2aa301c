/*
 * Builds the texts that say why a request was cut off, with the figures taken from the limits
 * passed in.
 */
#include "engine/net/HttpLimits.h"

#include <fmt/format.h>

namespace Engine {

std::string HttpConnectTimeoutText(const HttpLimits& limits) {
    // With the default limits this reads "no connection within 10000 ms".
    return fmt::format("no connection within {} ms", limits.ConnectTimeout.count());
}

std::string HttpTotalTimeoutText(const HttpLimits& limits) {
    return fmt::format("no complete answer within {} ms", limits.TotalTimeout.count());
}

std::string HttpTooLargeText(const HttpLimits& limits) {
    return fmt::format("the answer is larger than {} bytes", limits.MaxBodyBytes);
}

std::string HttpShutDownText() {
    return "the runtime shut down before an answer came";
}

}  // namespace Engine
