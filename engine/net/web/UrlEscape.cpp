// The browser's percent-escaping, byte for byte as libcurl's escape does it on the desktop (the page's
// encodeURIComponent leaves "!'()*" as they are and refuses text that is not UTF-8).
#include "engine/net/UrlEscape.h"

namespace Engine {

std::string EscapeUrlComponent(std::string_view text) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);  // the byte's value
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += DIGITS[c >> 4];
            out += DIGITS[c & 0xF];
        }
    }
    return out;
}

}  // namespace Engine
