#include "game/save/Cryptography.h"

#include <openssl/evp.h>

#include <array>
#include <climits>
#include <memory>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene_io/Resources.h"
#include "game/save/CryptographySettings.h"
#include "game/save/TextEncoding.h"

namespace Zorel::Save {
namespace {

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
struct EncodeContextDeleter {
    void operator()(EVP_ENCODE_CTX* ctx) const { EVP_ENCODE_CTX_free(ctx); }
};

std::string LoadDefaultKey() {
    auto* settings = Engine::Resources::Load<CryptographySettings>(Cryptography::DEFAULT_KEY_ASSET);
    if (settings == nullptr) {
        Engine::Log::Error("Cryptography: the settings asset " + std::string(Cryptography::DEFAULT_KEY_ASSET) +
                           " is missing; the default password is empty");
        return {};
    }
    return settings->DefaultKey;
}

std::string ToBase64(const Cryptography::Bytes& bytes) {
    if (bytes.size() > static_cast<std::size_t>(INT_MAX / 4 * 3)) throw std::length_error("too long for Base64");
    // EVP_EncodeBlock writes 4 characters per 3 bytes, no line breaks, and a terminating NUL.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                  static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

Cryptography::Bytes FromBase64(std::string_view text) {
    // The streaming decoder, unlike EVP_DecodeBlock, checks the padding and reports the true length;
    // white space is skipped.
    if (text.size() > static_cast<std::size_t>(INT_MAX)) throw std::length_error("too long for Base64");
    std::unique_ptr<EVP_ENCODE_CTX, EncodeContextDeleter> ctx(EVP_ENCODE_CTX_new());
    if (!ctx) throw std::runtime_error("out of memory for a Base64 decoder");
    EVP_DecodeInit(ctx.get());
    Cryptography::Bytes out(3 * (text.size() / 4) + 3);
    int updated = 0, finished = 0;
    int status = EVP_DecodeUpdate(ctx.get(), out.data(), &updated, reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (status < 0 || EVP_DecodeFinal(ctx.get(), out.data() + updated, &finished) < 0)
        throw std::invalid_argument("the input is not a valid Base64 text");
    out.resize(static_cast<std::size_t>(updated + finished));
    return out;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// Throws on any failure; the byte-level callers turn that into an empty result.
CipherContext MakeCipher(std::string_view password, bool encrypt) {
    const std::string ascii = ToAsciiWithReplacement(password);
    // Two-key Triple DES: the 16-byte MD5 digest is K1|K2, and K3 = K1.
    std::array<unsigned char, EVP_MAX_MD_SIZE> key{};
    unsigned int keyLength = 0;
    if (EVP_Digest(ascii.data(), ascii.size(), key.data(), &keyLength, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 failed");
    // A second, identical digest gives the vector; its first 8 bytes are used.
    std::array<unsigned char, EVP_MAX_MD_SIZE> iv{};
    unsigned int ivLength = 0;
    if (EVP_Digest(ascii.data(), ascii.size(), iv.data(), &ivLength, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 failed");

    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw std::runtime_error("out of memory for a cipher context");
    // PKCS#7 padding is the context's default.
    if (EVP_CipherInit_ex(ctx.get(), EVP_des_ede_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        throw std::runtime_error("Triple DES is not available");
    return ctx;
}

}  // namespace

Cryptography::Cryptography() : key(LoadDefaultKey()) {}

Cryptography::Cryptography(std::string key) : key(std::move(key)) {}

std::string Cryptography::EncryptString(std::string_view toEncrypt) const {
    // std::string holds UTF-8 already, so its bytes are the text's encoding.
    auto bytes = reinterpret_cast<const std::uint8_t*>(toEncrypt.data());
    return ToBase64(Encrypt({bytes, toEncrypt.size()}, key));
}

std::string Cryptography::DecryptString(std::string_view toDecrypt) const {
    Bytes plain = Decrypt(FromBase64(toDecrypt), key);
    return DecodeUtf8Lossy({reinterpret_cast<const char*>(plain.data()), plain.size()});
}

Cryptography::Bytes Cryptography::Encrypt(std::span<const std::uint8_t> input, std::string_view password) {
    try {
        auto cipher = MakeCipher(password, true);
        return Transform(input, *cipher);
    } catch (...) {
        return {};
    }
}

Cryptography::Bytes Cryptography::Decrypt(std::span<const std::uint8_t> input, std::string_view password) {
    try {
        auto cipher = MakeCipher(password, false);
        return Transform(input, *cipher);
    } catch (...) {
        // Most often the padding check of a ciphertext made under another password, or damaged.
        return {};
    }
}

Cryptography::Bytes Cryptography::Transform(std::span<const std::uint8_t> input, EVP_CIPHER_CTX& transform) {
    const int blockSize = EVP_CIPHER_CTX_get_block_size(&transform);
    if (input.size() > static_cast<std::size_t>(INT_MAX - blockSize))
        throw std::length_error("the input is too long for one cipher call");
    Bytes out(input.size() + static_cast<std::size_t>(blockSize));
    int written = 0;
    if (EVP_CipherUpdate(&transform, out.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
        throw std::runtime_error("the cipher rejected its input");
    int last = 0;
    // Encrypting adds the padding block here; decrypting checks and removes it.
    if (EVP_CipherFinal_ex(&transform, out.data() + written, &last) != 1)
        throw std::runtime_error("the final block failed its padding check");
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

}  // namespace Zorel::Save
