// The browser's cipher primitives: MD5 and Triple DES from crypto-js (linked into the page as
// ZorelCryptoJS, web/page/crypto-js-prefix.js), Base64 from the page's own atob/btoa. Bytes cross as
// hexadecimal text, which crypto-js parses and prints itself.
#include "game/save/CipherLibrary.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace Zorel::Save {
namespace {

// clang-format off
EM_JS(char*, zorel_cipher_md5, (const char* data, int size), {
    var C = ZorelCryptoJS;
    var text = C.enc.Latin1.parse(String.fromCharCode.apply(null, HEAPU8.subarray(data, data + size)));
    return zorelNewUTF8(C.MD5(text).toString(C.enc.Hex));
});

// The result's hexadecimal text, or null when decrypting finds no whole blocks or a bad padding block.
EM_JS(char*, zorel_cipher_des_ede_cbc, (const char* inputHex, const char* keyHex, const char* ivHex, int encrypt), {
    var C = ZorelCryptoJS;
    var key = C.enc.Hex.parse(UTF8ToString(keyHex));
    var iv = C.enc.Hex.parse(UTF8ToString(ivHex));
    var input = C.enc.Hex.parse(UTF8ToString(inputHex));
    if (encrypt) {
        var sealed = C.TripleDES.encrypt(input, key, { iv: iv, mode: C.mode.CBC, padding: C.pad.Pkcs7 });
        return zorelNewUTF8(sealed.ciphertext.toString(C.enc.Hex));
    }
    // crypto-js's PKCS#7 unpadding trusts the last byte; libcrypto checks the whole padding block and
    // refuses a partial block, and so does this.
    if (input.sigBytes === 0 || input.sigBytes % 8 !== 0) return 0;
    var plain = C.TripleDES.decrypt(C.lib.CipherParams.create({ ciphertext: input }), key,
                                    { iv: iv, mode: C.mode.CBC, padding: C.pad.NoPadding }).toString(C.enc.Hex);
    var pad = parseInt(plain.substring(plain.length - 2), 16);
    if (!(pad >= 1 && pad <= 8)) return 0;
    for (var at = plain.length - 2 * pad; at < plain.length; at += 2)
        if (parseInt(plain.substring(at, at + 2), 16) !== pad) return 0;
    return zorelNewUTF8(plain.substring(0, plain.length - 2 * pad));
});

EM_JS(char*, zorel_cipher_to_base64, (const char* data, int size), {
    var text = "";
    for (var i = 0; i < size; i += 0x8000)
        text += String.fromCharCode.apply(null, HEAPU8.subarray(data + i, data + Math.min(size, i + 0x8000)));
    return zorelNewUTF8(btoa(text));
});

// The decoded bytes' hexadecimal text, or null when the text is not Base64.
EM_JS(char*, zorel_cipher_from_base64, (const char* text), {
    var compact = UTF8ToString(text);
    // atob forgives missing padding; a Base64 text here is whole groups of four, as for libcrypto.
    if (compact.length % 4 !== 0) return 0;
    try {
        var bytes = atob(compact);
    } catch (e) {
        return 0;
    }
    var hex = "";
    for (var i = 0; i < bytes.length; i++) hex += (bytes.charCodeAt(i) | 0x100).toString(16).substring(1);
    return zorelNewUTF8(hex);
});
// clang-format on

struct Freed {
    void operator()(char* p) const { std::free(p); }
};
using JsText = std::unique_ptr<char, Freed>;

std::string ToHex(std::span<const std::uint8_t> bytes) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * bytes.size());
    for (auto b : bytes) {
        hex += DIGITS[b >> 4];
        hex += DIGITS[b & 0xF];
    }
    return hex;
}

CipherLibrary::Bytes FromHex(const char* hex) {
    auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    CipherLibrary::Bytes bytes;
    for (; hex[0] != '\0' && hex[1] != '\0'; hex += 2)
        bytes.push_back(static_cast<std::uint8_t>(digit(hex[0]) << 4 | digit(hex[1])));
    return bytes;
}

}  // namespace

CipherLibrary::Bytes CipherLibrary::Md5(std::string_view bytes) {
    JsText hex(zorel_cipher_md5(bytes.data(), static_cast<int>(bytes.size())));
    if (!hex) throw std::runtime_error("MD5 failed");
    return FromHex(hex.get());
}

CipherLibrary::Bytes CipherLibrary::DesEdeCbc(std::span<const std::uint8_t> input,
                                              std::span<const std::uint8_t> key,
                                              std::span<const std::uint8_t> iv, bool encrypt) {
    if (key.size() != 16 || iv.size() != 8)
        throw std::invalid_argument("Triple DES takes a 16-byte key and 8-byte IV");
    JsText hex(zorel_cipher_des_ede_cbc(ToHex(input).c_str(), ToHex(key).c_str(), ToHex(iv).c_str(),
                                        encrypt ? 1 : 0));
    if (!hex)
        throw std::runtime_error(encrypt ? "the cipher rejected its input"
                                         : "the final block failed its padding check");
    return FromHex(hex.get());
}

std::string CipherLibrary::ToBase64(std::span<const std::uint8_t> bytes) {
    JsText text(
        zorel_cipher_to_base64(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())));
    return text ? std::string(text.get()) : std::string();
}

CipherLibrary::Bytes CipherLibrary::FromBase64(std::string_view text) {
    // A NUL cannot cross as C text, and is no Base64 character anyway.
    if (text.find('\0') != std::string_view::npos)
        throw std::invalid_argument("the input is not a valid Base64 text");
    // White space is skipped, as libcrypto's reader skips it.
    std::string compact;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') compact += c;
    JsText hex(zorel_cipher_from_base64(compact.c_str()));
    if (!hex) throw std::invalid_argument("the input is not a valid Base64 text");
    return FromHex(hex.get());
}

}  // namespace Zorel::Save
