#include "engine/core/TypeName.h"

namespace Engine::Detail {

std::string ShortName(std::string_view declared) {
    // Skip a leading elaborated keyword some compilers print for local or unnamed types.
    for (std::string_view keyword : {"class ", "struct ", "enum "})
        if (declared.starts_with(keyword)) declared.remove_prefix(keyword.size());

    // Find where the outermost template argument list starts, and the last "::" before it.
    int depth = 0;
    std::size_t nameStart = 0, argsStart = std::string_view::npos;
    for (std::size_t i = 0; i < declared.size(); ++i) {
        char c = declared[i];
        if (c == '<') {
            if (depth == 0 && argsStart == std::string_view::npos) argsStart = i;
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < declared.size() && declared[i + 1] == ':') {
            nameStart = i + 2;
            argsStart = std::string_view::npos;
            ++i;
        }
    }
    if (argsStart == std::string_view::npos) return std::string(declared.substr(nameStart));

    // Count the top-level arguments of that list.
    int arguments = 1;
    depth = 0;
    for (std::size_t i = argsStart + 1; i < declared.size(); ++i) {
        char c = declared[i];
        if (c == '<' || c == '(')
            ++depth;
        else if ((c == '>' || c == ')') && depth > 0)
            --depth;
        else if (c == '>')
            break;
        else if (c == ',' && depth == 0)
            ++arguments;
    }
    return std::string(declared.substr(nameStart, argsStart - nameStart)) + "`" + std::to_string(arguments);
}

}  // namespace Engine::Detail
