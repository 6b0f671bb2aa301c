#include "game/save/ZorelSave.h"

#include <cxxabi.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"

namespace Zorel::Save {
namespace {

using Engine::Preferences;

// Digit keys of the eight byte entries of a 64-bit value.
constexpr std::array<std::string_view, 8> LONG_DIGITS = {"long0", "long1", "long2", "long3",
                                                         "long4", "long5", "long6", "long7"};

// One UTF-16 code unit as UTF-8. A lone surrogate is written in the generalised three-byte form so that
// it reads back as the same unit instead of being lost.
std::string EncodeCodeUnit(char16_t unit) {
    std::string text;
    auto u = static_cast<std::uint32_t>(unit);
    if (u < 0x80) {
        text.push_back(static_cast<char>(u));
    } else if (u < 0x800) {
        text.push_back(static_cast<char>(0xC0 | (u >> 6)));
        text.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else {
        text.push_back(static_cast<char>(0xE0 | (u >> 12)));
        text.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
    return text;
}

// The first UTF-16 code unit of a UTF-8 text: a character beyond the basic plane gives its high
// surrogate; a byte sequence that is not UTF-8 reads as the replacement character, as a decoder would.
char16_t FirstCodeUnit(const std::string& text) {
    if (text.empty())
        throw std::out_of_range("Index was outside the bounds of the array: the char entry is empty.");
    constexpr char16_t replacement = u'\uFFFD';
    auto byte = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(text[i]));
    };
    std::uint32_t lead = byte(0);
    if (lead < 0x80) return static_cast<char16_t>(lead);
    // No sequence starts with 0x80-0xC1 (continuations, overlong two-byte forms) or 0xF5-0xFF (past
    // U+10FFFF, or no form at all).
    const std::size_t length = lead >= 0xF5 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || text.size() < length) return replacement;
    std::uint32_t code = lead & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return replacement;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    static constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF) return replacement;
    if (code >= 0x10000) return static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
    return static_cast<char16_t>(code);
}

}  // namespace

std::string ZorelSave::Entry(std::string_view key, std::string_view suffix) {
    std::string entry;
    entry.reserve(key.size() + suffix.size());
    entry.append(key).append(suffix);
    return entry;
}

std::string ZorelSave::TypeNameOf(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// The failure's full text: its kind and message (C++ exceptions carry no call trace to add).
void ZorelSave::LogSaveFailure(const std::exception& failure) {
    Engine::Log::Error("Error while saving: Read ERRORS-file.\n" + TypeNameOf(typeid(failure)) + ": " +
                       failure.what());
}

void ZorelSave::LogLoadFailure(const std::exception& failure) {
    Engine::Log::Error("Error while loading: Read ERRORS-file.\n" + TypeNameOf(typeid(failure)) + ": " +
                       failure.what());
}

void ZorelSave::SaveNull(std::string_view) {
    // A null value has no type, so there is no short name to build its entry key from.
    LogSaveFailure(std::invalid_argument("Value cannot be null: a null value has no type to be saved as."));
}

// 32-bit signed integer.
void ZorelSave::SetInt(std::string_view key, const std::any& value) {
    Preferences::SetInt(Entry(key, "int"), std::any_cast<std::int32_t>(value));
}
std::any ZorelSave::GetInt(std::string_view key) {
    return Preferences::GetInt(EntryKey(key, "int"));
}
bool ZorelSave::ExistsInt(std::string_view key) {
    return Preferences::HasKey(EntryKey(key, "int"));
}
void ZorelSave::DeleteInt(std::string_view key) {
    Preferences::DeleteKey(Entry(key, "int"));
}

// 32-bit float.
void ZorelSave::SetFloat(std::string_view key, const std::any& value) {
    Preferences::SetFloat(Entry(key, "float"), std::any_cast<float>(value));
}
std::any ZorelSave::GetFloat(std::string_view key) {
    return Preferences::GetFloat(EntryKey(key, "float"));
}
bool ZorelSave::ExistsFloat(std::string_view key) {
    return Preferences::HasKey(EntryKey(key, "float"));
}
void ZorelSave::DeleteFloat(std::string_view key) {
    Preferences::DeleteKey(Entry(key, "float"));
}

// String.
void ZorelSave::SetString(std::string_view key, const std::any& value) {
    Preferences::SetString(Entry(key, "string"), std::any_cast<const std::string&>(value));
}
std::any ZorelSave::GetString(std::string_view key) {
    return Preferences::GetString(EntryKey(key, "string"));
}
bool ZorelSave::ExistsString(std::string_view key) {
    return Preferences::HasKey(EntryKey(key, "string"));
}
void ZorelSave::DeleteString(std::string_view key) {
    Preferences::DeleteKey(Entry(key, "string"));
}

// Bool: "1" or "0"; only exactly "1" reads as true.
void ZorelSave::SetBool(std::string_view key, const std::any& value) {
    Preferences::SetString(Entry(key, "bool"), std::any_cast<bool>(value) ? "1" : "0");
}
std::any ZorelSave::GetBool(std::string_view key) {
    return Preferences::GetString(EntryKey(key, "bool")) == "1";
}
bool ZorelSave::ExistsBool(std::string_view key) {
    return Preferences::HasKey(EntryKey(key, "bool"));
}
void ZorelSave::DeleteBool(std::string_view key) {
    Preferences::DeleteKey(Entry(key, "bool"));
}

// 64-bit signed integer: eight byte entries, little-endian, each through the byte handler.
void ZorelSave::WriteLong(std::string_view key, std::int64_t value) {
    auto bits = static_cast<std::uint64_t>(value);
    for (std::size_t d = 0; d < 8; ++d)
        SetByte(Entry(key, LONG_DIGITS[d]), std::any(static_cast<std::uint8_t>(bits >> (8 * d))));
}
std::int64_t ZorelSave::ReadLong(std::string_view key) {
    std::uint64_t bits = 0;
    for (std::size_t d = 0; d < 8; ++d)
        bits |= static_cast<std::uint64_t>(std::any_cast<std::uint8_t>(GetByte(Entry(key, LONG_DIGITS[d]))))
                << (8 * d);
    return static_cast<std::int64_t>(bits);
}
void ZorelSave::SetLong(std::string_view key, const std::any& value) {
    WriteLong(key, std::any_cast<std::int64_t>(value));
}
std::any ZorelSave::GetLong(std::string_view key) {
    return ReadLong(key);
}
bool ZorelSave::ExistsLong(std::string_view key) {
    for (auto digit : LONG_DIGITS)
        if (!ExistsByte(Entry(key, digit))) return false;
    return true;
}
void ZorelSave::DeleteLong(std::string_view key) {
    for (auto digit : LONG_DIGITS) DeleteByte(Entry(key, digit));
}

// 64-bit float: its bit pattern as a 64-bit signed integer under K+"double".
void ZorelSave::SetDouble(std::string_view key, const std::any& value) {
    WriteLong(Entry(key, "double"), std::bit_cast<std::int64_t>(std::any_cast<double>(value)));
}
std::any ZorelSave::GetDouble(std::string_view key) {
    return std::bit_cast<double>(ReadLong(Entry(key, "double")));
}
bool ZorelSave::ExistsDouble(std::string_view key) {
    return ExistsLong(Entry(key, "double"));
}
void ZorelSave::DeleteDouble(std::string_view key) {
    DeleteLong(Entry(key, "double"));
}

// 64-bit unsigned integer: the same bits as a 64-bit signed integer under K+"ulong".
void ZorelSave::SetUnsignedLong(std::string_view key, const std::any& value) {
    WriteLong(Entry(key, "ulong"), static_cast<std::int64_t>(std::any_cast<std::uint64_t>(value)));
}
std::any ZorelSave::GetUnsignedLong(std::string_view key) {
    return static_cast<std::uint64_t>(ReadLong(Entry(key, "ulong")));
}
bool ZorelSave::ExistsUnsignedLong(std::string_view key) {
    return ExistsLong(Entry(key, "ulong"));
}
void ZorelSave::DeleteUnsignedLong(std::string_view key) {
    DeleteLong(Entry(key, "ulong"));
}

// 8-bit unsigned integer: decimal text.
void ZorelSave::SetByte(std::string_view key, const std::any& value) {
    Preferences::SetString(Entry(key, "byte"),
                           Engine::InvariantCulture::FormatInteger(std::any_cast<std::uint8_t>(value)));
}
std::any ZorelSave::GetByte(std::string_view key) {
    return Engine::InvariantCulture::ParseByte(Preferences::GetString(EntryKey(key, "byte")));
}
bool ZorelSave::ExistsByte(std::string_view key) {
    return Preferences::HasKey(EntryKey(key, "byte"));
}
void ZorelSave::DeleteByte(std::string_view key) {
    Preferences::DeleteKey(Entry(key, "byte"));
}

// 16-bit signed integer: widened with its sign; reads the low 16 bits of whatever integer is there.
void ZorelSave::SetShort(std::string_view key, const std::any& value) {
    Preferences::SetInt(Entry(key, "short"), std::any_cast<std::int16_t>(value));
}
std::any ZorelSave::GetShort(std::string_view key) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(Preferences::GetInt(EntryKey(key, "short"))));
}
bool ZorelSave::ExistsShort(std::string_view key) {
    return Preferences::HasKey(EntryKey(key, "short"));
}
void ZorelSave::DeleteShort(std::string_view key) {
    Preferences::DeleteKey(Entry(key, "short"));
}

// Character: one UTF-16 code unit as text.
void ZorelSave::SetChar(std::string_view key, const std::any& value) {
    Preferences::SetString(Entry(key, "char"), EncodeCodeUnit(std::any_cast<char16_t>(value)));
}
std::any ZorelSave::GetChar(std::string_view key) {
    return FirstCodeUnit(Preferences::GetString(EntryKey(key, "char")));
}
bool ZorelSave::ExistsChar(std::string_view key) {
    return Preferences::HasKey(EntryKey(key, "char"));
}
void ZorelSave::DeleteChar(std::string_view key) {
    Preferences::DeleteKey(Entry(key, "char"));
}

// Date and time: the fixed culture's text, whole seconds.
void ZorelSave::SetDateTime(std::string_view key, const std::any& value) {
    Preferences::SetString(Entry(key, "DateTime"), Engine::InvariantCulture::FormatDateTime(
                                                       std::any_cast<Engine::LocalDateTime>(value)));
}
std::any ZorelSave::GetDateTime(std::string_view key) {
    return Engine::InvariantCulture::ParseDateTime(Preferences::GetString(EntryKey(key, "DateTime")));
}
bool ZorelSave::ExistsDateTime(std::string_view key) {
    return Preferences::HasKey(EntryKey(key, "DateTime"));
}
void ZorelSave::DeleteDateTime(std::string_view key) {
    Preferences::DeleteKey(Entry(key, "DateTime"));
}

// 32-bit unsigned integer: the same 32 bits as a signed integer.
void ZorelSave::SetUnsignedInt(std::string_view key, const std::any& value) {
    Preferences::SetInt(Entry(key, "uint"), static_cast<std::int32_t>(std::any_cast<std::uint32_t>(value)));
}
std::any ZorelSave::GetUnsignedInt(std::string_view key) {
    return static_cast<std::uint32_t>(Preferences::GetInt(EntryKey(key, "uint")));
}
bool ZorelSave::ExistsUnsignedInt(std::string_view key) {
    return Preferences::HasKey(EntryKey(key, "uint"));
}
void ZorelSave::DeleteUnsignedInt(std::string_view key) {
    Preferences::DeleteKey(Entry(key, "uint"));
}

// 16-bit unsigned integer: widened with zeros; reads the low 16 bits.
void ZorelSave::SetUnsignedShort(std::string_view key, const std::any& value) {
    Preferences::SetInt(Entry(key, "ushort"), std::any_cast<std::uint16_t>(value));
}
std::any ZorelSave::GetUnsignedShort(std::string_view key) {
    return static_cast<std::uint16_t>(Preferences::GetInt(EntryKey(key, "ushort")));
}
bool ZorelSave::ExistsUnsignedShort(std::string_view key) {
    return Preferences::HasKey(EntryKey(key, "ushort"));
}
void ZorelSave::DeleteUnsignedShort(std::string_view key) {
    Preferences::DeleteKey(Entry(key, "ushort"));
}

}  // namespace Zorel::Save
