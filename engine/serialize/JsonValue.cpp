/*
 * Turns JSON text or CBOR bytes into an nlohmann document and reports values of the wrong kind.
 * Both parsers drive one SAX builder, created anew for each call, whose callbacks grow the tree
 * and return false to stop the parse. Finish then hands over the finished tree or throws
 * SerializeError, so a half-built document never gets out.
 */
#include "engine/serialize/JsonValue.h"

#include <fmt/format.h>

#include <vector>

namespace Engine::Serialize::Detail {
namespace {

using nlohmann::json;

// Builds a document like nlohmann's own DOM parser, but stops at MAX_JSON_DEPTH: the CBOR reader recurses
// once per nesting level, so unbounded nesting in hostile bytes would otherwise exhaust the stack.
class BoundedDomBuilder : public nlohmann::json_sax<json> {
  public:
    bool null() override { return Put(nullptr); }
    bool boolean(bool value) override { return Put(value); }
    bool number_integer(number_integer_t value) override { return Put(value); }
    bool number_unsigned(number_unsigned_t value) override { return Put(value); }
    bool number_float(number_float_t value, const string_t&) override { return Put(value); }
    bool string(string_t& value) override { return Put(std::move(value)); }
    bool binary(binary_t& value) override { return Put(json::binary(std::move(value))); }
    bool start_object(std::size_t) override { return Open(json::object()); }
    // The key waits here until its value arrives. Keys of a nested object may overwrite it,
    // because Open has already given that object its slot in the parent.
    bool key(string_t& value) override {
        _key = std::move(value);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(json::array()); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& error) override {
        _error = error.what();
        return false;
    }

    json Take() { return std::move(_root); }
    const std::string& Error() const { return _error; }

  private:
    json* Put(json value) {
        if (_open.empty()) {
            _root = std::move(value);
            return &_root;
        }
        // Growing an array can move its elements, but a child container has left _open before its
        // parent takes another value, so the stored pointers stay valid.
        json& parent = *_open.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        // A repeated key overwrites the earlier value: {"a":1,"a":2} leaves 2.
        json& slot = parent[_key];
        slot = std::move(value);
        return &slot;
    }
    bool Open(json container) {
        // Checked before the push, so 256 containers may be open at once and the 257th is refused.
        if (_open.size() >= MAX_JSON_DEPTH) {
            _error = fmt::format("nesting deeper than {} levels", MAX_JSON_DEPTH);
            return false;
        }
        // The container is attached while still empty and then filled in place through the
        // pointer.
        _open.push_back(Put(std::move(container)));
        return true;
    }
    bool Close() {
        _open.pop_back();
        return true;
    }

    json _root;
    std::vector<json*> _open;  // the containers being filled; each lives inside the one before it
    std::string _key;
    std::string _error;
};

json Finish(bool parsed, BoundedDomBuilder& builder, std::string_view format) {
    if (!parsed)
        throw SerializeError(fmt::format("The {} input is malformed: {}", format,
                                         builder.Error().empty() ? "it ends early" : builder.Error()));
    return builder.Take();
}

}  // namespace

json ParseJsonText(std::string_view text) {
    BoundedDomBuilder builder;
    // The last argument makes the parse strict: anything but whitespace after the first complete
    // value is an error.
    bool parsed = json::sax_parse(text, &builder, json::input_format_t::json, true);
    return Finish(parsed, builder, "JSON");
}

json ParseCborBytes(std::span<const std::uint8_t> bytes) {
    BoundedDomBuilder builder;
    bool parsed = json::sax_parse(bytes.begin(), bytes.end(), &builder, json::input_format_t::cbor, true);
    return Finish(parsed, builder, "CBOR");
}

void ThrowJsonValue(const std::string& path, std::string_view expected, const nlohmann::json& found) {
    constexpr std::size_t shown = 40;
    // Strings from CBOR may hold invalid UTF-8. The replace handler keeps dump from throwing its
    // own exception in place of the SerializeError.
    std::string text = found.is_binary()
                           ? std::string("binary data")
                           : found.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > shown) text = text.substr(0, shown) + "...";
    ThrowAt(path, fmt::format("expected {}, found {} {}", expected, found.type_name(), text));
}

}  // namespace Engine::Serialize::Detail
