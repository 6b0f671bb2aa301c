#include "engine/net/UrlEscape.h"

#include <curl/curl.h>

#include <climits>
#include <memory>
#include <stdexcept>

namespace Engine {

std::string EscapeUrlComponent(std::string_view text) {
    if (text.empty()) return {};
    if (text.size() > static_cast<std::size_t>(INT_MAX)) throw std::length_error("too long for a URL");
    // libcurl's escape needs no handle and no global start-up.
    std::unique_ptr<char, decltype(&curl_free)> escaped(
        curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())), &curl_free);
    if (!escaped) throw std::bad_alloc();
    return escaped.get();
}

}  // namespace Engine
