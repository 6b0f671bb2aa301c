// Percent-escaping of one URL component (a path segment or a query value), so that names holding
// spaces, slashes or "?" stay one component of the address.
#pragma once

#include <string>
#include <string_view>

namespace Engine {

/// Every byte outside the unreserved set (letters, digits, "-", ".", "_", "~") as %XX.
std::string EscapeUrlComponent(std::string_view text);

}  // namespace Engine
