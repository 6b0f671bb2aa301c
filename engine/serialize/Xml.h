// XML form of serialisable values (see Serializable.h): the root element is named after the type's short
// name ("SaveData"; characters XML names cannot hold, like a template's grave accent, become '_'), every
// struct member is a child element named after the member, vector items are <Item> elements, an empty
// optional is an element with nil="true", numbers are invariant decimal text (floats shortest round-trip,
// "NaN", "INF", "-INF"), bools "true"/"false", enums their enumerator name (or number). The text is UTF-8
// without byte-order mark, with an XML declaration and no indentation.
//
// Reading is strict about what is there and lenient about what is not: a member element that is missing
// keeps the member's default (saves written before a member was added still read), unknown elements are
// ignored, but text that does not read as the member's type, a wrong root element or malformed XML
// throws SerializeError, and no partly read value is ever returned.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/InvariantCulture.h"
#include "engine/serialize/Serializable.h"
#include "engine/serialize/XmlDocument.h"

namespace Engine::Serialize {
namespace Detail {

/// The root element's name for a type's short name: XML names cannot hold a grave accent.
std::string XmlRootName(std::string_view shortName);
void RequireXmlText(const std::string& path, std::string_view text);
[[noreturn]] void ThrowXmlValue(const std::string& path, std::string_view expected, std::string_view found);
std::string_view TrimXmlSpace(std::string_view text);

template <class T>
void WriteXml(XmlElement element, const T& value, const std::string& path) {
    constexpr Kind kind = KindOf<T>();
    if constexpr (kind == Kind::Bool) {
        element.SetText(value ? "true" : "false");
    } else if constexpr (kind == Kind::Integer) {
        using Wide = std::conditional_t<std::is_signed_v<T>, std::int64_t, std::uint64_t>;
        element.SetText(InvariantCulture::FormatInteger(static_cast<Wide>(value)));
    } else if constexpr (kind == Kind::Floating) {
        element.SetText(FloatToText(value));
    } else if constexpr (kind == Kind::String) {
        RequireXmlText(path, value);
        element.SetText(value);
    } else if constexpr (kind == Kind::Enum) {
        element.SetText(EnumToText(value));
    } else if constexpr (kind == Kind::Vector) {
        std::size_t index = 0;
        for (const auto& item : value) {
            WriteXml<typename T::value_type>(element.AppendChild("Item"), item,
                                             path + "[" + std::to_string(index++) + "]");
        }
    } else if constexpr (kind == Kind::Optional) {
        if (value.has_value())
            WriteXml(element, *value, path);
        else
            element.SetAttribute("nil", "true");
    } else if constexpr (kind == Kind::Struct) {
        boost::mp11::mp_for_each<Members<T>>([&](auto member) {
            WriteXml(element.AppendChild(member.name), value.*member.pointer, path + "." + member.name);
        });
    } else {
        ThrowUnsupported(FullTypeName<T>(), FullTypeName<T>());
    }
}

template <class T>
void ReadXml(XmlElement element, T& out, const std::string& path) {
    constexpr Kind kind = KindOf<T>();
    if constexpr (kind == Kind::Vector || kind == Kind::Struct) {
        if (!TrimXmlSpace(element.Text()).empty()) ThrowXmlValue(path, "child elements", element.Text());
    } else if constexpr (kind != Kind::Optional) {
        if (element.HasChildElements()) ThrowAt(path, "expected text, found child elements");
    }

    if constexpr (kind == Kind::Bool) {
        std::string_view text = TrimXmlSpace(element.Text());
        if (text == "true" || text == "1")
            out = true;
        else if (text == "false" || text == "0")
            out = false;
        else
            ThrowXmlValue(path, "true or false", element.Text());
    } else if constexpr (kind == Kind::Integer) {
        using Wide = std::conditional_t<std::is_signed_v<T>, std::int64_t, std::uint64_t>;
        Wide wide{};
        try {
            wide = InvariantCulture::ParseInteger<Wide>(element.Text());
        } catch (const std::exception&) {
            ThrowXmlValue(path, "an integer", element.Text());
        }
        if (wide < static_cast<Wide>(std::numeric_limits<T>::min()) ||
            wide > static_cast<Wide>(std::numeric_limits<T>::max()))
            ThrowXmlValue(path, "an integer in the range of " + FullTypeName<T>(), element.Text());
        out = static_cast<T>(wide);
    } else if constexpr (kind == Kind::Floating) {
        auto value = FloatFromText<T>(TrimXmlSpace(element.Text()));
        if (!value) ThrowXmlValue(path, "a number", element.Text());
        out = *value;
    } else if constexpr (kind == Kind::String) {
        out = std::string(element.Text());
    } else if constexpr (kind == Kind::Enum) {
        auto value = EnumFromText<T>(TrimXmlSpace(element.Text()));
        if (!value) ThrowXmlValue(path, "a value of " + FullTypeName<T>(), element.Text());
        out = *value;
    } else if constexpr (kind == Kind::Vector) {
        T items;
        std::size_t index = 0;
        for (XmlElement child : element.ChildElements()) {
            std::string itemPath = path + "[" + std::to_string(index++) + "]";
            if (child.Name() != "Item") ThrowXmlValue(itemPath, "an <Item> element", child.Name());
            typename T::value_type item{};
            ReadXml(child, item, itemPath);
            items.push_back(std::move(item));
        }
        out = std::move(items);
    } else if constexpr (kind == Kind::Optional) {
        const char* nil = element.Attribute("nil");
        if (nil != nullptr && std::string_view(nil) == "true") {
            out.reset();
        } else {
            typename T::value_type value{};
            ReadXml(element, value, path);
            out = std::move(value);
        }
    } else if constexpr (kind == Kind::Struct) {
        boost::mp11::mp_for_each<Members<T>>([&](auto member) {
            if (XmlElement child = element.Child(member.name))
                ReadXml(child, out.*member.pointer, path + "." + member.name);
        });
    } else {
        ThrowUnsupported(FullTypeName<T>(), FullTypeName<T>());
    }
}

}  // namespace Detail

/// Throws SerializeError when T (or something in it) cannot be serialised.
template <class T>
std::string ToXml(const T& value) {
    Detail::RequireSerializable<T>();
    const std::string rootName = Detail::XmlRootName(ShortTypeName<T>());
    XmlDocument document;
    Detail::WriteXml(document.CreateRoot(rootName), value, rootName);
    return document.ToString();
}

/// Throws SerializeError for malformed XML, a root element of another type, or text that does not read.
template <class T>
T FromXml(std::string_view text) {
    Detail::RequireSerializable<T>();
    const std::string rootName = Detail::XmlRootName(ShortTypeName<T>());
    auto document = XmlDocument::Parse(text);
    XmlElement root = document->Root();
    if (root.Name() != rootName)
        throw SerializeError("The XML document holds <" + std::string(root.Name()) + ">, not <" + rootName +
                             ">.");
    T value{};
    Detail::ReadXml(root, value, rootName);
    return value;
}

}  // namespace Engine::Serialize
