// Percent-escaping, the same on the desktop and in the browser, byte for byte as libcurl's escape does it
// (the page's encodeURIComponent leaves "!'()*" as they are and refuses text that is not UTF-8); ours
// needs no library, so building an address does not load libcurl.
#include "engine/net/UrlEscape.h"

namespace Engine {

std::string EscapeUrlComponent(std::string_view text) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char byte : text) {
        // The byte's value 0-255: a char is signed here, and the digits are looked up by its nibbles.
        const auto c = static_cast<unsigned char>(byte);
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
