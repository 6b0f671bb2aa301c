/*
 * Wraps libcrypto's C calls so that callers see only byte vectors, strings and exceptions. Each
 * operation first fetches the function table through Library, then sizes its output for the worst
 * case, lets libcrypto write into it and trims it to the length reported. Contexts are held by
 * unique_ptr, so they are freed on the throwing paths as well.
 */
#include "game/save/CipherLibrary.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>
#include <stdexcept>
#include <string>

#include "game/save/CryptoLibrary.h"

namespace Zorel::Save {
namespace {

using Crypto = CryptoLibrary;

// A library that cannot be loaded fails each call as the cipher failing does.
const Crypto& Library() {
    std::string why;
    const Crypto* crypto = CryptoLibrary::Default(&why);
    if (crypto == nullptr) throw std::runtime_error(why);
    return *crypto;
}

// A context exists only if the table was loaded before, and the table is kept to the end of the
// process, so this lookup finds it again.
struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { Library().CipherCtxFree(ctx); }
};
struct EncodeContextDeleter {
    void operator()(EVP_ENCODE_CTX* ctx) const { Library().EncodeCtxFree(ctx); }
};

}  // namespace

CipherLibrary::Bytes CipherLibrary::Md5(std::string_view bytes) {
    const Crypto& crypto = Library();
    // Sized for the largest digest libcrypto knows; the reported length then trims it to MD5's 16
    // bytes, just the key size DesEdeCbc demands.
    Bytes digest(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (crypto.Digest(bytes.data(), bytes.size(), digest.data(), &length, crypto.Md5(), nullptr) != 1)
        throw std::runtime_error("MD5 failed");
    digest.resize(length);
    return digest;
}

CipherLibrary::Bytes CipherLibrary::DesEdeCbc(std::span<const std::uint8_t> input,
                                              std::span<const std::uint8_t> key,
                                              std::span<const std::uint8_t> iv, bool encrypt) {
    // The C call receives bare pointers and would read its 16 and 8 bytes whatever the spans hold,
    // so the sizes are checked here.
    if (key.size() != 16 || iv.size() != 8)
        throw std::invalid_argument("Triple DES takes a 16-byte key and 8-byte IV");
    const Crypto& crypto = Library();
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> ctx(crypto.CipherCtxNew());
    if (!ctx) throw std::runtime_error("out of memory for a cipher context");
    // PKCS#7 padding is the context's default.
    if (crypto.CipherInit(ctx.get(), crypto.DesEdeCbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) !=
        1)
        throw std::runtime_error("Triple DES is not available");
    const int blockSize = crypto.CipherCtxBlockSize(ctx.get());
    // libcrypto counts in int, so both the input's length and the length grown by one block must
    // fit.
    if (input.size() > static_cast<std::size_t>(INT_MAX - blockSize))
        throw std::length_error("the input is too long for one cipher call");
    // Padding adds at most one whole block. Encrypting 16 bytes gives 24 with 8-byte blocks,
    // filling the buffer; 20 bytes also give 24, out of 28.
    Bytes out(input.size() + static_cast<std::size_t>(blockSize));
    int written = 0;
    if (crypto.CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) !=
        1)
        throw std::runtime_error("the cipher rejected its input");
    int last = 0;
    // Encrypting adds the padding block here; decrypting checks and removes it.
    if (crypto.CipherFinal(ctx.get(), out.data() + written, &last) != 1)
        throw std::runtime_error("the final block failed its padding check");
    out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(last));
    return out;
}

std::string CipherLibrary::ToBase64(std::span<const std::uint8_t> bytes) {
    // Keeps the output's length within int: four characters for every three bytes.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX / 4 * 3))
        throw std::length_error("too long for Base64");
    const Crypto& crypto = Library();
    // EVP_EncodeBlock writes 4 characters per 3 bytes, no line breaks, and a terminating NUL.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int written = crypto.EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                     static_cast<int>(bytes.size()));
    // Drops the terminating NUL: 5 bytes reserve 4 * 2 + 1 = 9 characters, of which 8 are reported
    // as written.
    out.resize(static_cast<std::size_t>(written));
    return out;
}

CipherLibrary::Bytes CipherLibrary::FromBase64(std::string_view text) {
    // The streaming decoder, unlike EVP_DecodeBlock, checks the padding and reports the true length;
    // white space is skipped.
    if (text.size() > static_cast<std::size_t>(INT_MAX)) throw std::length_error("too long for Base64");
    const Crypto& crypto = Library();
    std::unique_ptr<EVP_ENCODE_CTX, EncodeContextDeleter> ctx(crypto.EncodeCtxNew());
    if (!ctx) throw std::runtime_error("out of memory for a Base64 decoder");
    crypto.DecodeInit(ctx.get());
    // Three bytes per whole group of four characters, and three to spare for a partial group: 8
    // characters reserve 9 bytes and decode to at most 6.
    Bytes out(3 * (text.size() / 4) + 3);
    int updated = 0, finished = 0;
    int status = crypto.DecodeUpdate(ctx.get(), out.data(), &updated,
                                     reinterpret_cast<const unsigned char*>(text.data()),
                                     static_cast<int>(text.size()));
    // Only a negative status is an error, since the update returns 0 when it has reached the end
    // of the data. DecodeFinal then fails on a group left incomplete.
    if (status < 0 || crypto.DecodeFinal(ctx.get(), out.data() + updated, &finished) < 0)
        throw std::invalid_argument("the input is not a valid Base64 text");
    out.resize(static_cast<std::size_t>(updated) + static_cast<std::size_t>(finished));
    return out;
}

}  // namespace Zorel::Save
