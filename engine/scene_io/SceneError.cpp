/*
 * Formats load errors and builds, one step at a time, the JSON pointers they quote.
 */
#include "engine/scene_io/SceneError.h"

namespace Engine {
namespace {

// The document root is the empty pointer; "/" reads better in a message.
std::string Shown(const std::string& place) {
    return place.empty() ? "/" : place;
}

}  // namespace

SceneError::SceneError(std::string file, std::string place, std::string reason)
    : std::runtime_error(file + ": " + Shown(place) + ": " + reason),
      _file(std::move(file)),
      _place(Shown(place)),
      _reason(std::move(reason)) {}

// Keeps an empty place as given, so only the text shows "/"; SceneError stores the "/" form
// itself.
FieldError::FieldError(std::string place, std::string reason)
    : std::runtime_error(Shown(place) + ": " + reason),
      _place(std::move(place)),
      _reason(std::move(reason)) {}

// Escaping keeps a key to one step: "a/b~c" under "/fields" gives "/fields/a~1b~0c".
std::string PlaceOf(std::string_view place, std::string_view key) {
    std::string out(place);
    out += '/';
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string PlaceOf(std::string_view place, std::size_t index) {
    return std::string(place) + '/' + std::to_string(index);
}

}  // namespace Engine
