// Text encodings the save layer's cipher needs around its byte-level work: the password's ASCII form
// (every character outside ASCII counts as one "?") and a lenient UTF-8 decode of decrypted bytes, so
// that a ciphertext made under another password still gives valid, if unreadable, text.
#pragma once

#include <string>
#include <string_view>

namespace Zorel::Save {

/// One byte per character of the UTF-8 text: the character itself when it is ASCII, else '?'. A byte
/// that starts no valid UTF-8 sequence counts as one character.
std::string ToAsciiWithReplacement(std::string_view utf8);

/// The bytes as UTF-8 text; every ill-formed sequence becomes U+FFFD.
std::string DecodeUtf8Lossy(std::string_view bytes);

}  // namespace Zorel::Save
