// XmlDocument: the small view of an XML document that the XML serialiser needs, over pugixml, which stays
// a private dependency of the engine. Writing builds elements with text; reading parses a whole document
// and hands out element views that live as long as the document.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Serialize {

class XmlElement {
  public:
    XmlElement() = default;

    explicit operator bool() const { return _node != nullptr; }
    std::string_view Name() const;
    /// The element's own text (its first text or CDATA child); empty when it has none.
    std::string_view Text() const;
    bool HasChildElements() const;
    /// The value of an attribute, or nullptr when it is absent.
    const char* Attribute(std::string_view name) const;
    /// The first child element of that name; false when there is none.
    XmlElement Child(std::string_view name) const;
    std::vector<XmlElement> ChildElements() const;

    // Writing.
    XmlElement AppendChild(std::string_view name);
    void SetText(std::string_view text);
    void SetAttribute(std::string_view name, std::string_view value);

  private:
    friend class XmlDocument;
    explicit XmlElement(void* node) : _node(node) {}
    void* _node = nullptr;
};

class XmlDocument {
  public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    /// Parses a whole document; throws SerializeError with the parser's reason and offset.
    static std::unique_ptr<XmlDocument> Parse(std::string_view text);

    /// Adds the root element (writing).
    XmlElement CreateRoot(std::string_view name);
    /// The root element; false for an empty document.
    XmlElement Root() const;
    /// UTF-8 without byte-order mark, with an XML declaration, no indentation.
    std::string ToString() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine::Serialize
