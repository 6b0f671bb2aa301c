// The string cipher's cost against bare OpenSSL: EncryptString / DecryptString of 64 bytes and 4 KiB
// next to the same EVP calls made directly (two MD5 digests, Triple DES init, update and final, Base64).
// The cipher should stay within 1.2x of the bare calls in the same run.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <array>
#include <string>
#include <vector>

#include "game/save/Cryptography.h"

namespace Zorel::Save {

// Encryption is reached through this struct, while the benchmarks call DecryptString directly. It
// sits outside the unnamed namespace below, where the same name would make a different type.
struct CryptographyTestAccess {
    static std::string EncryptString(const Cryptography& c, std::string_view text) {
        return c.EncryptString(text);
    }
};

namespace {

// The bare runs pass "Z?rel#K?b3s" for this, a '?' for each of the two non-ASCII letters, so they
// digest 11 bytes. Change the literals together with it.
const std::string PASSWORD = "Zörel#Küb3s";

// Repeats the alphabet, so index 26 is 'a' again; the result has exactly the requested length.
std::string Text(std::size_t bytes) {
    std::string text(bytes, '\0');
    for (std::size_t i = 0; i < bytes; ++i) text[i] = static_cast<char>('a' + i % 26);
    return text;
}

// The bare calls: what any Triple DES + MD5 + Base64 text cipher must do at least.
std::string BareEncrypt(const std::string& ascii, const std::string& text) {
    // MD5 fills 16 bytes, which is the whole key of two-key Triple DES; CBC takes only the first 8
    // of iv.
    std::array<unsigned char, EVP_MAX_MD_SIZE> key{}, iv{};
    unsigned int n = 0;
    EVP_Digest(ascii.data(), ascii.size(), key.data(), &n, EVP_md5(), nullptr);
    // Hashes the same bytes again instead of copying key, so the bare path pays for two digests.
    EVP_Digest(ascii.data(), ascii.size(), iv.data(), &n, EVP_md5(), nullptr);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_des_ede_cbc(), nullptr, key.data(), iv.data());
    // Padding adds 1 to 8 bytes, and a full block when the text is a multiple of 8: 64 bytes
    // become 72.
    std::vector<unsigned char> out(text.size() + 8);
    int written = 0, last = 0;
    EVP_EncryptUpdate(ctx, out.data(), &written, reinterpret_cast<const unsigned char*>(text.data()),
                      static_cast<int>(text.size()));
    EVP_EncryptFinal_ex(ctx, out.data() + written, &last);
    EVP_CIPHER_CTX_free(ctx);
    // Four characters for each started group of three bytes, plus the NUL that EVP_EncodeBlock
    // writes: 72 bytes need 96 + 1. The resize to the returned length drops the NUL.
    std::string base64(4 * ((static_cast<std::size_t>(written + last) + 2) / 3) + 1, '\0');  // counts >= 0
    base64.resize(static_cast<std::size_t>(
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(base64.data()), out.data(), written + last)));
    return base64;
}

std::string BareDecrypt(const std::string& ascii, const std::string& base64) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> key{}, iv{};
    unsigned int n = 0;
    EVP_Digest(ascii.data(), ascii.size(), key.data(), &n, EVP_md5(), nullptr);
    EVP_Digest(ascii.data(), ascii.size(), iv.data(), &n, EVP_md5(), nullptr);
    // 96 characters give 72 bytes, with 3 to spare.
    std::vector<unsigned char> bytes(base64.size() / 4 * 3 + 3);
    EVP_ENCODE_CTX* decoder = EVP_ENCODE_CTX_new();
    EVP_DecodeInit(decoder);
    int decoded = 0, tail = 0;
    EVP_DecodeUpdate(decoder, bytes.data(), &decoded, reinterpret_cast<const unsigned char*>(base64.data()),
                     static_cast<int>(base64.size()));
    EVP_DecodeFinal(decoder, bytes.data() + decoded, &tail);
    EVP_ENCODE_CTX_free(decoder);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_DecryptInit_ex(ctx, EVP_des_ede_cbc(), nullptr, key.data(), iv.data());
    // EVP_DecryptUpdate may write up to a block more than its input, hence the extra 8 bytes.
    std::string out(static_cast<std::size_t>(decoded + tail) + 8, '\0');
    int written = 0, last = 0;
    EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &written, bytes.data(),
                      decoded + tail);
    // The update holds back the last block until its padding can be checked here. For 72 bytes in,
    // written is 64 and last is 0.
    EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + written, &last);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

void BM_EncryptString(benchmark::State& state) {
    // Built before the loop, so the constructor's work is not timed.
    Cryptography cipher(PASSWORD);
    const std::string text = Text(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(CryptographyTestAccess::EncryptString(cipher, text));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_BareEvpEncrypt(benchmark::State& state) {
    const std::string text = Text(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(BareEncrypt("Z?rel#K?b3s", text));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_DecryptString(benchmark::State& state) {
    Cryptography cipher(PASSWORD);
    const std::string base64 =
        CryptographyTestAccess::EncryptString(cipher, Text(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(cipher.DecryptString(base64));
    // Counts the decrypted bytes, not the longer Base64 input, so the rate compares with
    // encryption's.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_BareEvpDecrypt(benchmark::State& state) {
    // Made by the bare encryption with the same password, so BareDecrypt derives the matching key
    // and iv.
    const std::string base64 = BareEncrypt("Z?rel#K?b3s", Text(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(BareDecrypt("Z?rel#K?b3s", base64));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_EncryptString)->Arg(64)->Arg(4096);
BENCHMARK(BM_BareEvpEncrypt)->Arg(64)->Arg(4096);
BENCHMARK(BM_DecryptString)->Arg(64)->Arg(4096);
BENCHMARK(BM_BareEvpDecrypt)->Arg(64)->Arg(4096);

}  // namespace
}  // namespace Zorel::Save
