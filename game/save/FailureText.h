// The full text of a caught failure for the save layer's error lines: its kind and its message
// ("Engine::SerializeError: ..."). C++ failures carry no call trace, so kind and message are all of it.
#pragma once

#include <exception>
#include <string>

namespace Zorel::Save {

std::string FailureText(const std::exception& failure);
/// The failure being handled; call it inside a catch block.
std::string CurrentFailureText();

}  // namespace Zorel::Save
