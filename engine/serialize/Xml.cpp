#include "engine/serialize/Xml.h"

#include <fmt/format.h>

namespace Engine::Serialize::Detail {

std::string XmlRootName(std::string_view shortName) {
    // Short names may hold what XML names cannot ("Box`1", "signed char"); those characters become '_'.
    std::string name(shortName);
    for (char& c : name) {
        bool nameChar = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
        if (!nameChar) c = '_';
    }
    if (name.empty() || (name[0] >= '0' && name[0] <= '9') || name[0] == '-' || name[0] == '.')
        name.insert(0, "_");
    return name;
}

void RequireXmlText(const std::string& path, std::string_view text) {
    // XML cannot carry a NUL character, not even as a reference; refuse rather than cut the string.
    if (text.find('\0') != std::string_view::npos)
        ThrowAt(path, "a string with a NUL character cannot be written as XML");
}

void ThrowXmlValue(const std::string& path, std::string_view expected, std::string_view found) {
    constexpr std::size_t shown = 40;
    std::string excerpt(found.substr(0, shown));
    if (found.size() > shown) excerpt += "...";
    ThrowAt(path, fmt::format("expected {}, found '{}'", expected, excerpt));
}

std::string_view TrimXmlSpace(std::string_view text) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace Engine::Serialize::Detail
