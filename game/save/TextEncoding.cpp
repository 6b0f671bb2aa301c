#include "game/save/TextEncoding.h"

#include <cstddef>
#include <cstdint>

namespace Zorel::Save {
namespace {

constexpr std::string_view REPLACEMENT_CHARACTER = "\xEF\xBF\xBD";

struct Sequence {
    std::size_t Length;  // bytes taken
    bool WellFormed;
};

// The UTF-8 sequence at `i` by Unicode's table of well-formed byte sequences. An ill-formed one takes
// its maximal subpart (the bytes that could still have begun a valid sequence), at least one byte, so
// that it is replaced once, as decoders following the Unicode recommendation do.
Sequence NextSequence(std::string_view s, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    std::uint8_t b0 = byte(i);
    if (b0 < 0x80) return {1, true};
    std::size_t length = 0;
    std::uint8_t lo = 0x80, hi = 0xBF;  // range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
        if (b0 == 0xED) hi = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
        return {1, false};
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (i + k >= s.size()) return {k, false};
        std::uint8_t b = byte(i + k);
        if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return {k, false};
    }
    return {length, true};
}

}  // namespace

std::string ToAsciiWithReplacement(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        auto seq = NextSequence(utf8, i);
        out.push_back(seq.WellFormed && seq.Length == 1 ? utf8[i] : '?');
        i += seq.Length;
    }
    return out;
}

std::string DecodeUtf8Lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        auto seq = NextSequence(bytes, i);
        if (seq.WellFormed)
            out.append(bytes.substr(i, seq.Length));
        else
            out.append(REPLACEMENT_CHARACTER);
        i += seq.Length;
    }
    return out;
}

}  // namespace Zorel::Save
