// SerializeError: every failure of the serialisers (a type that cannot be serialised, malformed or
// mismatched input). The message names the place in the value ("Save.Items[2].Name") and the reason.
#pragma once

#include <stdexcept>
#include <string>

namespace Engine {

class SerializeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace Engine
