/*
 * Wraps a pugixml tree so that callers handle only light element views. Parse or the constructor
 * creates the tree, Root or CreateRoot gives the first view, and Child, ChildElements and
 * AppendChild lead to others. A view owns nothing: it, and the text it returns, point into the
 * tree and must not outlive the document.
 */
#include "engine/serialize/XmlDocument.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <sstream>

#include "engine/serialize/SerializeError.h"

namespace Engine::Serialize {
namespace {

// A null pointer gives pugixml's empty node, whose lookups return empty results, so
// Child("a").Child("b") is simply false when "a" is absent.
pugi::xml_node Node(void* node) {
    return pugi::xml_node(static_cast<pugi::xml_node_struct*>(node));
}

// pugixml takes names as null-terminated strings, which a string_view does not promise.
std::string Str(std::string_view text) {
    return std::string(text);
}

}  // namespace

struct XmlDocument::Impl {
    pugi::xml_document Document;
};

std::string_view XmlElement::Name() const {
    return Node(_node).name();
}

std::string_view XmlElement::Text() const {
    for (auto child : Node(_node).children())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) return child.value();
    return {};
}

bool XmlElement::HasChildElements() const {
    for (auto child : Node(_node).children())
        if (child.type() == pugi::node_element) return true;
    return false;
}

const char* XmlElement::Attribute(std::string_view name) const {
    auto attribute = Node(_node).attribute(Str(name).c_str());
    return attribute ? attribute.value() : nullptr;
}

XmlElement XmlElement::Child(std::string_view name) const {
    return XmlElement(Node(_node).child(Str(name).c_str()).internal_object());
}

std::vector<XmlElement> XmlElement::ChildElements() const {
    std::vector<XmlElement> elements;
    for (auto child : Node(_node).children())
        if (child.type() == pugi::node_element) elements.push_back(XmlElement(child.internal_object()));
    return elements;
}

XmlElement XmlElement::AppendChild(std::string_view name) {
    return XmlElement(Node(_node).append_child(Str(name).c_str()).internal_object());
}

// Each call appends a text node and replaces none: after "a" then "b", Text() returns "a" while
// ToString writes "ab".
void XmlElement::SetText(std::string_view text) {
    Node(_node).append_child(pugi::node_pcdata).set_value(text.data(), text.size());
}

void XmlElement::SetAttribute(std::string_view name, std::string_view value) {
    Node(_node).append_attribute(Str(name).c_str()).set_value(Str(value).c_str());
}

XmlDocument::XmlDocument() : _impl(std::make_unique<Impl>()) {}
XmlDocument::~XmlDocument() = default;

std::unique_ptr<XmlDocument> XmlDocument::Parse(std::string_view text) {
    auto document = std::make_unique<XmlDocument>();
    // Keep white space and carriage returns inside text exactly as written: they are part of string values.
    unsigned options = (pugi::parse_default | pugi::parse_ws_pcdata_single) & ~pugi::parse_eol;
    // A space that is an element's only content is kept, while blanks between sibling elements are
    // dropped; a CR LF pair stays two characters.
    auto result =
        document->_impl->Document.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!result)
        throw SerializeError(fmt::format("The XML document is malformed: {} at offset {}.",
                                         result.description(), result.offset));
    if (!document->Root()) throw SerializeError("The XML document has no root element.");
    return document;
}

XmlElement XmlDocument::CreateRoot(std::string_view name) {
    auto declaration = _impl->Document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    return XmlElement(_impl->Document.append_child(Str(name).c_str()).internal_object());
}

XmlElement XmlDocument::Root() const {
    return XmlElement(_impl->Document.document_element().internal_object());
}

std::string XmlDocument::ToString() const {
    std::ostringstream out;
    // The flag suppresses only the declaration pugixml would add by itself; the node made by
    // CreateRoot is still written.
    _impl->Document.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

}  // namespace Engine::Serialize
