// CipherLibrary: the few primitives of a kept cryptography library that the save cipher is made of: MD5,
// two-key Triple DES in CBC mode with PKCS#7 padding, and Base64 without line breaks. The desktop takes
// them from OpenSSL's libcrypto (CipherLibrary.cpp), the browser from crypto-js and the page's own
// Base64 (web/CipherLibrary.cpp); both give the bytes `openssl enc` gives.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Zorel::Save {

struct CipherLibrary {
    using Bytes = std::vector<std::uint8_t>;

    /// The 16-byte digest.
    static Bytes Md5(std::string_view bytes);
    /// Throws std::runtime_error when the cipher fails; decrypting fails on a bad padding block or an
    /// input that is not whole blocks. key: 16 bytes (K1|K2, K3 = K1); iv: 8 bytes.
    static Bytes DesEdeCbc(std::span<const std::uint8_t> input, std::span<const std::uint8_t> key,
                           std::span<const std::uint8_t> iv, bool encrypt);
    static std::string ToBase64(std::span<const std::uint8_t> bytes);
    /// White space is skipped; text that is not Base64 (a character outside the alphabet, misplaced
    /// padding, a length that is not whole groups of four) throws std::invalid_argument.
    static Bytes FromBase64(std::string_view text);
};

}  // namespace Zorel::Save
