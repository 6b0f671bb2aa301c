// Cryptography: the save layer's optional string cipher. A text, or a value by way of its XML form,
// becomes a Base64 text encrypted under a password, and back. Two-key Triple DES in CBC mode with PKCS#7
// padding; key = MD5 of the password's ASCII bytes (non-ASCII characters as "?"), IV = the digest's
// first 8 bytes. Deterministic by design: one text under one password always gives the same Base64.
// All cryptography and Base64 come from a kept library (game/save/CipherLibrary.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/serialize/Xml.h"
#include "game/save/FailureText.h"

namespace Zorel::Save {

class Cryptography {
  public:
    using Bytes = std::vector<std::uint8_t>;

    /// Uses the default password of the content settings (asset DEFAULT_KEY_ASSET).
    Cryptography();
    explicit Cryptography(std::string key);

    const std::string& Key() const { return key; }

    /// The Base64 ciphertext of the value's XML form (engine/serialize/Xml.h); "" and an error line when
    /// the value cannot be written as XML.
    template <class T>
    std::string Encrypt(const T& toEncrypt) const {
        try {
            return EncryptString(Engine::Serialize::ToXml(toEncrypt));
        } catch (...) {
            Engine::Log::Error("Error while encrypting: Read ERRORS-file.\n" + CurrentFailureText());
            return {};
        }
    }

    /// The value whose XML form the ciphertext holds; T's default and an error line when the text is
    /// not Base64 or does not decrypt to XML of T (another password, a damaged text).
    template <class T>
    T Decrypt(std::string_view toDecrypt) const {
        try {
            return Engine::Serialize::FromXml<T>(DecryptString(toDecrypt));
        } catch (...) {
            Engine::Log::Error("Error while decrypting: Read ERRORS-file.\n" + CurrentFailureText());
            return T{};
        }
    }

    /// The plain text of a Base64 ciphertext; empty when the padding check fails. Text that is not
    /// Base64 throws std::invalid_argument.
    std::string DecryptString(std::string_view toDecrypt) const;

    /// The settings asset that holds the default password.
    static constexpr std::string_view DEFAULT_KEY_ASSET = "CryptographySettings";

  private:
    friend struct CryptographyTestAccess;  // tests and benchmarks reach the private text cipher

    std::string EncryptString(std::string_view toEncrypt) const;

    static Bytes Encrypt(std::span<const std::uint8_t> input, std::string_view password);
    static Bytes Decrypt(std::span<const std::uint8_t> input, std::string_view password);
    static Bytes Transform(std::span<const std::uint8_t> input, std::string_view password, bool encrypt);

    std::string key;
};

}  // namespace Zorel::Save
