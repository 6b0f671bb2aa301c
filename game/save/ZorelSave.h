// ZorelSave: typed values kept in the engine's preferences, which hold only int, float and string
// entries. Every type gets its own entry under the caller's key plus a fixed suffix, so values of
// different types under one key never overwrite each other. The suffixes, encodings and byte order are a
// stored format: entries written by earlier runs must still read.
//
//   type (C++)                          entries under key K
//   std::int32_t                        K+"int"      int
//   float                               K+"float"    float
//   std::string (const char*, string_view when saving)
//                                       K+"string"   string
//   bool                                K+"bool"     string "1" / "0"; only "1" reads as true
//   double                              the 64-bit entries of its bit pattern under K+"double"
//   long, long long (64-bit)            K+"long"+d+"byte", d = 0..7: string, byte d little-endian, "0".."255"
//   std::uint8_t                        K+"byte"     string, decimal
//   std::int16_t                        K+"short"    int, widened with sign; reads the low 16 bits
//   char16_t (one UTF-16 code unit)     K+"char"     string of that code unit (UTF-8); reads the first one
//   Engine::LocalDateTime               K+"DateTime" string "MM/dd/yyyy HH:mm:ss" (InvariantCulture)
//   std::uint32_t                       K+"uint"     int holding the same 32 bits
//   unsigned long, unsigned long long   the 64-bit entries of the same bits under K+"ulong"
//   std::uint16_t                       K+"ushort"   int, widened with zeros; reads the low 16 bits
//   anything else                       K+Engine::ShortTypeName<T>() string: an XML document of the value
//
// Types match exactly, in the order above: an enum or std::int8_t is "anything else". Plain char is refused
// at compile time: its short name "char" would put its XML on the char16_t entry.
//
// The object path writes Engine::Serialize::ToXml of the value (engine/serialize/Xml.h) under K + the
// type's short name ("Data"; a template gives "Box`1"). Its failures (a type without description, a null
// value, stored XML that does not read) are caught: one error line, "Error while saving: Read
// ERRORS-file.\n" or "Error while loading: Read ERRORS-file.\n" directly followed by the failure's kind and
// message, then nothing is stored, or Load returns T's default (std::nullopt for std::optional<T>) even
// when it was given a default, which stands in only for an absent entry. Values are written as their
// static type; one reached through a reference to a polymorphic base whose dynamic type differs is a
// failure too, since only the static type's description is known here.
//
// Null values. C++ values are never null, so null is spelled explicitly:
// - a null `const char*`, `nullptr` or an empty std::optional<X> is a null value. Saving one has no type to
//   dispatch on, so it goes to the object path, which fails: it logs the save error and stores nothing
//   (an entry saved earlier stays as it was).
// - std::optional<X> is "X or null": a saved optional holding a value is saved as that X; Load, HasKey and
//   Delete of std::optional<X> work on X's entries, and Load returns std::nullopt where nothing is stored
//   (or, on the object path, where the stored XML does not read). So Load<std::optional<std::string>>("x")
//   with nothing stored gives std::nullopt, while Load<std::string>("x") gives "" (std::string's default).
// - A plain T's default is T{}, except Engine::LocalDateTime, whose default is year 1, January 1, 00:00:00.
//
// Failures: entries that do not parse (a byte entry "300" or "abc", an empty char entry, a date text that
// is not in the pattern) throw Engine::FormatError, Engine::OverflowError or std::out_of_range to the
// caller of Load; saving a date outside years 1 to 9999, which the text form cannot hold, throws
// Engine::OverflowError and stores nothing. The object path catches everything and logs one error line.
#pragma once

#include <any>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/InvariantCulture.h"
#include "engine/core/TypeName.h"
#include "engine/prefs/Preferences.h"
#include "engine/serialize/SerializeError.h"
#include "engine/serialize/Xml.h"

// Plain char's short name is "char", the suffix of the character row: its XML would land on char16_t's
// entry. Callers say which they mean instead.
#define ZOREL_SAVE_PLAIN_CHAR_REFUSED \
    "plain char is ambiguous here: use char16_t for a character, std::int8_t or std::uint8_t for a number"

namespace Zorel::Save {

class ZorelSave {
  public:
    using SaveAction = void (*)(std::string_view key, const std::any& value);
    using LoadAction = std::any (*)(std::string_view key);
    using ExistsAction = bool (*)(std::string_view key);
    using DeleteAction = void (*)(std::string_view key);

    ZorelSave() = delete;

    /// Stores value under key, as the entry of the value's own type.
    template <class T>
    static void Save(std::string_view key, const T& value);
    /// A string; a null pointer is a null value (see above).
    static void Save(std::string_view key, const char* value);

    /// The stored T, or T's default when HasKey<T>(key) is false.
    template <class T>
    static T Load(std::string_view key) {
        return Load<T>(key, DefaultValue<T>());
    }
    /// The stored T, or defaultValue when HasKey<T>(key) is false.
    template <class T>
    static T Load(std::string_view key, const T& defaultValue) {
        if (!HasKey<T>(key)) return defaultValue;
        return LoadValues<T>(key);
    }

    template <class T>
    static bool HasKey(std::string_view key) {
        static_assert(!std::is_same_v<Unwrapped<T>, char>, ZOREL_SAVE_PLAIN_CHAR_REFUSED);
        return ExistsHandler<Unwrapped<T>>()(key);
    }

    template <class T>
    static void Delete(std::string_view key) {
        static_assert(!std::is_same_v<Unwrapped<T>, char>, ZOREL_SAVE_PLAIN_CHAR_REFUSED);
        DeleteHandler<Unwrapped<T>>()(key);
    }

  private:
    enum class Row {
        Int,
        Float,
        String,
        Bool,
        Double,
        Long,
        Byte,
        Short,
        Char,
        DateTime,
        UnsignedInt,
        UnsignedLong,
        UnsignedShort,
        Object
    };

    template <class T>
    struct UnwrapOptional {
        using Type = T;
    };
    template <class X>
    struct UnwrapOptional<std::optional<X>> {
        using Type = X;
    };
    template <class T>
    using Unwrapped = typename UnwrapOptional<std::remove_cvref_t<T>>::Type;

    template <class T>
    static constexpr bool IsOptional = !std::is_same_v<std::remove_cvref_t<T>, Unwrapped<T>>;

    template <class T>
    static constexpr Row RowOf() {
        using std::is_same_v;
        // long travels in the 64-bit rows, widened where it is 32 bits (the browser build).
        static_assert(sizeof(long) <= 8, "long must fit the 64-bit rows");
        if constexpr (is_same_v<T, std::int32_t>)
            return Row::Int;
        else if constexpr (is_same_v<T, float>)
            return Row::Float;
        else if constexpr (is_same_v<T, std::string>)
            return Row::String;
        else if constexpr (is_same_v<T, bool>)
            return Row::Bool;
        else if constexpr (is_same_v<T, double>)
            return Row::Double;
        else if constexpr (is_same_v<T, long> || is_same_v<T, long long>)
            return Row::Long;
        else if constexpr (is_same_v<T, std::uint8_t>)
            return Row::Byte;
        else if constexpr (is_same_v<T, std::int16_t>)
            return Row::Short;
        else if constexpr (is_same_v<T, char16_t>)
            return Row::Char;
        else if constexpr (is_same_v<T, Engine::LocalDateTime>)
            return Row::DateTime;
        else if constexpr (is_same_v<T, std::uint32_t>)
            return Row::UnsignedInt;
        else if constexpr (is_same_v<T, unsigned long> || is_same_v<T, unsigned long long>)
            return Row::UnsignedLong;
        else if constexpr (is_same_v<T, std::uint16_t>)
            return Row::UnsignedShort;
        else
            return Row::Object;
    }

    /// The one type a row's handlers carry in the type-erased value.
    template <Row R>
    struct Carried;

    template <class T>
    static T DefaultValue() {
        if constexpr (IsOptional<T>)
            return std::nullopt;
        else if constexpr (std::is_same_v<T, Engine::LocalDateTime>)
            return Engine::InvariantCulture::ZeroDateTime();
        else
            return T{};
    }

    template <class V>
    static constexpr SaveAction SaveHandler();
    template <class V>
    static constexpr LoadAction LoadHandler();
    template <class V>
    static constexpr ExistsAction ExistsHandler();
    template <class V>
    static constexpr DeleteAction DeleteHandler();

    /// The Get handler of T's row, its result converted to T.
    template <class T>
    static T LoadValues(std::string_view key);

    static void SaveNull(std::string_view key);

    // One set per row. Each takes the caller's key and appends its own suffix.
    static void SetInt(std::string_view key, const std::any& value);
    static void SetFloat(std::string_view key, const std::any& value);
    static void SetString(std::string_view key, const std::any& value);
    static void SetBool(std::string_view key, const std::any& value);
    static void SetDouble(std::string_view key, const std::any& value);
    static void SetLong(std::string_view key, const std::any& value);
    static void SetByte(std::string_view key, const std::any& value);
    static void SetShort(std::string_view key, const std::any& value);
    static void SetChar(std::string_view key, const std::any& value);
    static void SetDateTime(std::string_view key, const std::any& value);
    static void SetUnsignedInt(std::string_view key, const std::any& value);
    static void SetUnsignedShort(std::string_view key, const std::any& value);
    static void SetUnsignedLong(std::string_view key, const std::any& value);

    static std::any GetInt(std::string_view key);
    static std::any GetFloat(std::string_view key);
    static std::any GetString(std::string_view key);
    static std::any GetBool(std::string_view key);
    static std::any GetDouble(std::string_view key);
    static std::any GetLong(std::string_view key);
    static std::any GetByte(std::string_view key);
    static std::any GetShort(std::string_view key);
    static std::any GetChar(std::string_view key);
    static std::any GetDateTime(std::string_view key);
    static std::any GetUnsignedInt(std::string_view key);
    static std::any GetUnsignedShort(std::string_view key);
    static std::any GetUnsignedLong(std::string_view key);

    static bool ExistsInt(std::string_view key);
    static bool ExistsFloat(std::string_view key);
    static bool ExistsString(std::string_view key);
    static bool ExistsBool(std::string_view key);
    static bool ExistsDouble(std::string_view key);
    static bool ExistsLong(std::string_view key);
    static bool ExistsByte(std::string_view key);
    static bool ExistsShort(std::string_view key);
    static bool ExistsChar(std::string_view key);
    static bool ExistsDateTime(std::string_view key);
    static bool ExistsUnsignedInt(std::string_view key);
    static bool ExistsUnsignedShort(std::string_view key);
    static bool ExistsUnsignedLong(std::string_view key);

    static void DeleteInt(std::string_view key);
    static void DeleteFloat(std::string_view key);
    static void DeleteString(std::string_view key);
    static void DeleteBool(std::string_view key);
    static void DeleteDouble(std::string_view key);
    static void DeleteLong(std::string_view key);
    static void DeleteByte(std::string_view key);
    static void DeleteShort(std::string_view key);
    static void DeleteChar(std::string_view key);
    static void DeleteDateTime(std::string_view key);
    static void DeleteUnsignedInt(std::string_view key);
    static void DeleteUnsignedShort(std::string_view key);
    static void DeleteUnsignedLong(std::string_view key);

    // The object path: XML of the value under K + the type's short name. Failures are logged, not thrown.
    template <class T>
    static void SetObject(std::string_view key, const std::any& value);
    template <class T>
    static std::any GetObject(std::string_view key);
    template <class T>
    static bool ExistsObject(std::string_view key) {
        return Engine::Preferences::HasKey(EntryKey(key, Engine::ShortTypeName<T>()));
    }
    template <class T>
    static void DeleteObject(std::string_view key) {
        Engine::Preferences::DeleteKey(Entry(key, Engine::ShortTypeName<T>()));
    }
    /// The declared name of a run-time type ("Zorel::Save::Data").
    static std::string TypeNameOf(const std::type_info& type);
    static void LogSaveFailure(const std::exception& failure);
    static void LogLoadFailure(const std::exception& failure);
    static std::string Entry(std::string_view key, std::string_view suffix);
    /// The same key built on the stack, for reads: the store looks it up by view, so a read in a frame
    /// of play makes no string.
    class EntryKey {
      public:
        EntryKey(std::string_view key, std::string_view suffix) {
            if (key.size() + suffix.size() <= _inline.size()) {
                key.copy(_inline.data(), key.size());
                suffix.copy(_inline.data() + key.size(), suffix.size());
                _view = std::string_view(_inline.data(), key.size() + suffix.size());
            } else {
                _long.append(key).append(suffix);
                _view = _long;
            }
        }
        EntryKey(const EntryKey&) = delete;
        EntryKey& operator=(const EntryKey&) = delete;
        operator std::string_view() const { return _view; }

      private:
        std::array<char, 96> _inline;
        std::string _long;
        std::string_view _view;
    };

    // The 64-bit layering: 64-bit values are eight byte entries under K+"long"+d.
    static void WriteLong(std::string_view key, std::int64_t value);
    static std::int64_t ReadLong(std::string_view key);
};

template <>
struct ZorelSave::Carried<ZorelSave::Row::Int> {
    using Type = std::int32_t;
};
template <>
struct ZorelSave::Carried<ZorelSave::Row::Float> {
    using Type = float;
};
template <>
struct ZorelSave::Carried<ZorelSave::Row::String> {
    using Type = std::string;
};
template <>
struct ZorelSave::Carried<ZorelSave::Row::Bool> {
    using Type = bool;
};
template <>
struct ZorelSave::Carried<ZorelSave::Row::Double> {
    using Type = double;
};
template <>
struct ZorelSave::Carried<ZorelSave::Row::Long> {
    using Type = std::int64_t;
};
template <>
struct ZorelSave::Carried<ZorelSave::Row::Byte> {
    using Type = std::uint8_t;
};
template <>
struct ZorelSave::Carried<ZorelSave::Row::Short> {
    using Type = std::int16_t;
};
template <>
struct ZorelSave::Carried<ZorelSave::Row::Char> {
    using Type = char16_t;
};
template <>
struct ZorelSave::Carried<ZorelSave::Row::DateTime> {
    using Type = Engine::LocalDateTime;
};
template <>
struct ZorelSave::Carried<ZorelSave::Row::UnsignedInt> {
    using Type = std::uint32_t;
};
template <>
struct ZorelSave::Carried<ZorelSave::Row::UnsignedLong> {
    using Type = std::uint64_t;
};
template <>
struct ZorelSave::Carried<ZorelSave::Row::UnsignedShort> {
    using Type = std::uint16_t;
};

template <class V>
constexpr ZorelSave::SaveAction ZorelSave::SaveHandler() {
    constexpr Row row = RowOf<V>();
    if constexpr (row == Row::Int)
        return &SetInt;
    else if constexpr (row == Row::Float)
        return &SetFloat;
    else if constexpr (row == Row::String)
        return &SetString;
    else if constexpr (row == Row::Bool)
        return &SetBool;
    else if constexpr (row == Row::Double)
        return &SetDouble;
    else if constexpr (row == Row::Long)
        return &SetLong;
    else if constexpr (row == Row::Byte)
        return &SetByte;
    else if constexpr (row == Row::Short)
        return &SetShort;
    else if constexpr (row == Row::Char)
        return &SetChar;
    else if constexpr (row == Row::DateTime)
        return &SetDateTime;
    else if constexpr (row == Row::UnsignedInt)
        return &SetUnsignedInt;
    else if constexpr (row == Row::UnsignedLong)
        return &SetUnsignedLong;
    else if constexpr (row == Row::UnsignedShort)
        return &SetUnsignedShort;
    else
        return &SetObject<V>;
}

template <class V>
constexpr ZorelSave::LoadAction ZorelSave::LoadHandler() {
    constexpr Row row = RowOf<V>();
    if constexpr (row == Row::Int)
        return &GetInt;
    else if constexpr (row == Row::Float)
        return &GetFloat;
    else if constexpr (row == Row::String)
        return &GetString;
    else if constexpr (row == Row::Bool)
        return &GetBool;
    else if constexpr (row == Row::Double)
        return &GetDouble;
    else if constexpr (row == Row::Long)
        return &GetLong;
    else if constexpr (row == Row::Byte)
        return &GetByte;
    else if constexpr (row == Row::Short)
        return &GetShort;
    else if constexpr (row == Row::Char)
        return &GetChar;
    else if constexpr (row == Row::DateTime)
        return &GetDateTime;
    else if constexpr (row == Row::UnsignedInt)
        return &GetUnsignedInt;
    else if constexpr (row == Row::UnsignedLong)
        return &GetUnsignedLong;
    else if constexpr (row == Row::UnsignedShort)
        return &GetUnsignedShort;
    else
        return &GetObject<V>;
}

template <class V>
constexpr ZorelSave::ExistsAction ZorelSave::ExistsHandler() {
    constexpr Row row = RowOf<V>();
    if constexpr (row == Row::Int)
        return &ExistsInt;
    else if constexpr (row == Row::Float)
        return &ExistsFloat;
    else if constexpr (row == Row::String)
        return &ExistsString;
    else if constexpr (row == Row::Bool)
        return &ExistsBool;
    else if constexpr (row == Row::Double)
        return &ExistsDouble;
    else if constexpr (row == Row::Long)
        return &ExistsLong;
    else if constexpr (row == Row::Byte)
        return &ExistsByte;
    else if constexpr (row == Row::Short)
        return &ExistsShort;
    else if constexpr (row == Row::Char)
        return &ExistsChar;
    else if constexpr (row == Row::DateTime)
        return &ExistsDateTime;
    else if constexpr (row == Row::UnsignedInt)
        return &ExistsUnsignedInt;
    else if constexpr (row == Row::UnsignedLong)
        return &ExistsUnsignedLong;
    else if constexpr (row == Row::UnsignedShort)
        return &ExistsUnsignedShort;
    else
        return &ExistsObject<V>;
}

template <class V>
constexpr ZorelSave::DeleteAction ZorelSave::DeleteHandler() {
    constexpr Row row = RowOf<V>();
    if constexpr (row == Row::Int)
        return &DeleteInt;
    else if constexpr (row == Row::Float)
        return &DeleteFloat;
    else if constexpr (row == Row::String)
        return &DeleteString;
    else if constexpr (row == Row::Bool)
        return &DeleteBool;
    else if constexpr (row == Row::Double)
        return &DeleteDouble;
    else if constexpr (row == Row::Long)
        return &DeleteLong;
    else if constexpr (row == Row::Byte)
        return &DeleteByte;
    else if constexpr (row == Row::Short)
        return &DeleteShort;
    else if constexpr (row == Row::Char)
        return &DeleteChar;
    else if constexpr (row == Row::DateTime)
        return &DeleteDateTime;
    else if constexpr (row == Row::UnsignedInt)
        return &DeleteUnsignedInt;
    else if constexpr (row == Row::UnsignedLong)
        return &DeleteUnsignedLong;
    else if constexpr (row == Row::UnsignedShort)
        return &DeleteUnsignedShort;
    else
        return &DeleteObject<V>;
}

template <class T>
void ZorelSave::Save(std::string_view key, const T& value) {
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, std::nullptr_t>) {
        SaveNull(key);
    } else if constexpr (IsOptional<V>) {
        // An optional with a value is that value; an empty one is null.
        if (value.has_value())
            Save(key, *value);
        else
            SaveNull(key);
    } else if constexpr (std::is_same_v<std::decay_t<V>, const char*> ||
                         std::is_same_v<std::decay_t<V>, char*>) {
        Save(key, static_cast<const char*>(value));
    } else if constexpr (std::is_same_v<V, std::string_view>) {
        SetString(key, std::any(std::string(value)));
    } else {
        static_assert(!std::is_same_v<V, char>, ZOREL_SAVE_PLAIN_CHAR_REFUSED);
        constexpr Row row = RowOf<V>();
        if constexpr (row == Row::Object) {
            SaveHandler<V>()(key, std::any(static_cast<const V*>(&value)));
        } else {
            using C = typename Carried<row>::Type;
            SaveHandler<V>()(key, std::any(static_cast<C>(value)));
        }
    }
}

inline void ZorelSave::Save(std::string_view key, const char* value) {
    if (value == nullptr)
        SaveNull(key);
    else
        SetString(key, std::any(std::string(value)));
}

template <class T>
T ZorelSave::LoadValues(std::string_view key) {
    using V = Unwrapped<T>;
    constexpr Row row = RowOf<V>();
    if constexpr (row == Row::Object) {
        auto loaded = std::any_cast<std::optional<V>>(LoadHandler<V>()(key));
        if constexpr (IsOptional<T>)
            return loaded;
        else
            return loaded ? std::move(*loaded) : V{};
    } else {
        using C = typename Carried<row>::Type;
        return T(static_cast<V>(std::any_cast<C>(LoadHandler<V>()(key))));
    }
}

template <class T>
void ZorelSave::SetObject(std::string_view key, const std::any& value) {
    try {
        const T* object = std::any_cast<const T*>(value);
        if constexpr (std::is_polymorphic_v<T>) {
            // Only the static type has a description to write with; a derived object would lose its own part.
            if (typeid(*object) != typeid(T))
                throw Engine::SerializeError("The type " + TypeNameOf(typeid(*object)) +
                                             " was not expected: only " + Engine::FullTypeName<T>() +
                                             " itself can be written through this reference.");
        }
        std::string xml = Engine::Serialize::ToXml(*object);
        Engine::Preferences::SetString(Entry(key, Engine::ShortTypeName<T>()), xml);
    } catch (const std::exception& failure) {
        LogSaveFailure(failure);
    }
}

template <class T>
std::any ZorelSave::GetObject(std::string_view key) {
    try {
        std::string xml = Engine::Preferences::GetString(EntryKey(key, Engine::ShortTypeName<T>()));
        return std::optional<T>(Engine::Serialize::FromXml<T>(xml));
    } catch (const std::exception& failure) {
        LogLoadFailure(failure);
        return std::optional<T>();
    }
}

}  // namespace Zorel::Save
