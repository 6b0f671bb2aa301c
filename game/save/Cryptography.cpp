#include "game/save/Cryptography.h"

#include "engine/core/Log.h"
#include "engine/scene_io/Resources.h"
#include "game/save/CipherLibrary.h"
#include "game/save/CryptographySettings.h"
#include "game/save/TextEncoding.h"

namespace Zorel::Save {
namespace {

std::string LoadDefaultKey() {
    auto* settings = Engine::Resources::Load<CryptographySettings>(Cryptography::DEFAULT_KEY_ASSET);
    if (settings == nullptr) {
        Engine::Log::Error("Cryptography: the settings asset " +
                           std::string(Cryptography::DEFAULT_KEY_ASSET) +
                           " is missing; the default password is empty");
        return {};
    }
    return settings->DefaultKey;
}

}  // namespace

Cryptography::Cryptography() : key(LoadDefaultKey()) {}

Cryptography::Cryptography(std::string cipherKey) : key(std::move(cipherKey)) {}

std::string Cryptography::EncryptString(std::string_view toEncrypt) const {
    // std::string holds UTF-8 already, so its bytes are the text's encoding.
    auto bytes = reinterpret_cast<const std::uint8_t*>(toEncrypt.data());
    return CipherLibrary::ToBase64(Encrypt({bytes, toEncrypt.size()}, key));
}

std::string Cryptography::DecryptString(std::string_view toDecrypt) const {
    Bytes plain = Decrypt(CipherLibrary::FromBase64(toDecrypt), key);
    return DecodeUtf8Lossy({reinterpret_cast<const char*>(plain.data()), plain.size()});
}

Cryptography::Bytes Cryptography::Encrypt(std::span<const std::uint8_t> input, std::string_view password) {
    try {
        return Transform(input, password, true);
    } catch (...) {
        return {};
    }
}

Cryptography::Bytes Cryptography::Decrypt(std::span<const std::uint8_t> input, std::string_view password) {
    try {
        return Transform(input, password, false);
    } catch (...) {
        // Most often the padding check of a ciphertext made under another password, or damaged.
        return {};
    }
}

// Throws on any failure; the byte-level callers turn that into an empty result.
Cryptography::Bytes Cryptography::Transform(std::span<const std::uint8_t> input, std::string_view password,
                                            bool encrypt) {
    // Two-key Triple DES: the 16-byte MD5 digest of the password's ASCII form is K1|K2, and K3 = K1; the
    // digest's first 8 bytes are the vector.
    const Bytes key = CipherLibrary::Md5(ToAsciiWithReplacement(password));
    return CipherLibrary::DesEdeCbc(input, key, std::span(key).first(8), encrypt);
}

}  // namespace Zorel::Save
