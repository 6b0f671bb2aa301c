// SceneError: authored content (a scene, the build list, an asset file) that cannot be loaded. The text is
// one line, "file: place: reason", where place is a JSON pointer into the file ("/objects/2/name") or
// line:column for a syntax error, so the host can print it as is and stop.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {

class SceneError : public std::runtime_error {
  public:
    SceneError(std::string file, std::string place, std::string reason);

    const std::string& File() const { return _file; }
    const std::string& Place() const { return _place; }
    const std::string& Reason() const { return _reason; }

  private:
    std::string _file;
    std::string _place;
    std::string _reason;
};

/// A value that does not fit where it is written, before the file it came from is known. The loaders
/// turn it into a SceneError for their file.
class FieldError : public std::runtime_error {
  public:
    FieldError(std::string place, std::string reason);

    const std::string& Place() const { return _place; }
    const std::string& Reason() const { return _reason; }

  private:
    std::string _place;
    std::string _reason;
};

/// `place` extended by one JSON pointer step (an object key, escaped, or an array index).
std::string PlaceOf(std::string_view place, std::string_view key);
std::string PlaceOf(std::string_view place, std::size_t index);

}  // namespace Engine
