/*
 * Reads single values out of parsed JSON and answers a wrong one with a FieldError that says where
 * it stands and what was expected. A reader states the shape it needs through Expect, which throws
 * by way of Fail, so the lines after it can index and convert without asking again. Readers of
 * nested values extend place with PlaceOf on the way down, so that an error points at the inner
 * element and not at its container.
 */
#include "engine/scene_io/FieldBinder.h"

#include <cfloat>
#include <cmath>

#include <boost/core/demangle.hpp>
#include <nlohmann/json.hpp>

#include "engine/scene_io/TypeRegistry.h"

namespace Engine::Binding {
namespace {

// Words what was found for the message of Expect. Strings, arrays and objects are named by kind
// alone, while a number falls to the default and is quoted: "expected an integer, got the number
// 3.5".
std::string KindOf(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return j.get<bool>() ? "true" : "false";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "the number " + j.dump();
    }
}

[[noreturn]] void OutOfRange(const Json& j, std::string_view type, const std::string& lo,
                             const std::string& hi, const std::string& place) {
    Fail(place, j.dump() + " is outside the range of " + std::string(type) + " (" + lo + " to " + hi + ")");
}

// Integers written as 3.0 or 1e3 are accepted; beyond 2^53 a double no longer says which integer it is.
bool ExactInteger(const Json& j, double& out) {
    if (!j.is_number_float()) return false;
    out = j.get<double>();
    return std::trunc(out) == out && std::fabs(out) <= 9007199254740992.0;
}

}  // namespace

void Fail(const std::string& place, std::string reason) {
    throw FieldError(place, std::move(reason));
}

void Expect(bool ok, const Json& j, std::string_view what, const std::string& place) {
    if (!ok) Fail(place, "expected " + std::string(what) + ", got " + KindOf(j));
}

// Refuses extra keys only; a missing one is the caller's to check. The caller should already know
// that j is an object.
void ExpectKeys(const Json& j, std::initializer_list<std::string_view> keys, const std::string& place) {
    for (auto& [key, value] : j.items()) {
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
        Fail(PlaceOf(place, key), "unknown key '" + key + "' (expected " +
                                      ListNames(std::vector<std::string_view>(keys.begin(), keys.end())) +
                                      ")");
    }
}

std::int64_t ReadSigned(const Json& j, std::int64_t lo, std::int64_t hi, std::string_view type,
                        const std::string& place) {
    double d = 0;
    bool exact = ExactInteger(j, d);
    Expect(j.is_number_integer() || exact, j, "an integer", place);
    auto bad = [&] { OutOfRange(j, type, std::to_string(lo), std::to_string(hi), place); };
    if (j.is_number_unsigned()) {
        auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(hi)) bad();
        return static_cast<std::int64_t>(v);
    }
    // A float spelling takes the first branch: 1e3 is held as a double, passes ExactInteger and
    // becomes 1000, whereas 3.5 has already failed Expect.
    std::int64_t v = exact ? static_cast<std::int64_t>(d) : j.get<std::int64_t>();
    if (v < lo || v > hi) bad();
    return v;
}

std::uint64_t ReadUnsigned(const Json& j, std::uint64_t hi, std::string_view type, const std::string& place) {
    double d = 0;
    bool exact = ExactInteger(j, d);
    Expect(j.is_number_integer() || exact, j, "an integer", place);
    auto bad = [&] { OutOfRange(j, type, "0", std::to_string(hi), place); };
    // Values above the int64_t maximum fit only the unsigned type, so they are read and compared
    // as such.
    if (j.is_number_unsigned()) {
        auto v = j.get<std::uint64_t>();
        if (v > hi) bad();
        return v;
    }
    std::int64_t v = exact ? static_cast<std::int64_t>(d) : j.get<std::int64_t>();
    // The sign is tested before the cast, which would turn -1 into 18446744073709551615.
    if (v < 0 || static_cast<std::uint64_t>(v) > hi) bad();
    return static_cast<std::uint64_t>(v);
}

double ReadNumber(const Json& j, bool single, const std::string& place) {
    Expect(j.is_number(), j, "a number", place);
    double v = j.get<double>();
    // single means that the result has to fit a float, though it is returned as a double. 1e39 is
    // refused then, whereas 1e-60 passes and becomes 0 once narrowed.
    if (single && std::fabs(v) > FLT_MAX) Fail(place, j.dump() + " is outside the range of float");
    return v;
}

glm::quat ReadRotation(const Json& j, const std::string& place) {
    const char* forms = "[x, y, z, w] or {\"euler\": [x, y, z]}";
    if (j.is_object()) {
        ExpectKeys(j, {"euler"}, place);
        Expect(j.contains("euler"), j, forms, place);
        auto place2 = PlaceOf(place, "euler");
        auto& e = j["euler"];
        Expect(e.is_array() && e.size() == 3, e, "an array of 3 angles in degrees", place2);
        float d[3];
        for (std::size_t i = 0; i < 3; ++i)
            d[i] = static_cast<float>(ReadNumber(e[i], true, PlaceOf(place2, i)));
        // glm takes the angles in radians: [0, 90, 0] in the file is a quarter turn about y.
        return glm::quat(glm::radians(glm::vec3(d[0], d[1], d[2])));
    }
    Expect(j.is_array() && j.size() == 4, j, forms, place);
    float c[4];
    for (std::size_t i = 0; i < 4; ++i) c[i] = static_cast<float>(ReadNumber(j[i], true, PlaceOf(place, i)));
    // The file puts w last, while glm's constructor takes it first.
    glm::quat q(c[3], c[0], c[1], c[2]);
    float length = glm::length(q);
    // Written as a negation so that NaN fails too. The finite test catches overflow: a component
    // of 1e30 squares past the float range and makes the length infinite.
    if (!(length > 1e-6f) || !std::isfinite(length)) Fail(place, "a rotation needs a non-zero quaternion");
    // Authors need not normalize: [0, 0, 0, 2] has length 2 and becomes the identity.
    return q / length;
}

std::string ListNames(const std::vector<std::string_view>& names) {
    std::string out;
    for (auto name : names) {
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

void ForEachMember(const Json& j, std::string_view what, const std::string& place,
                   const std::function<void(const std::string& key, const Json& value)>& visit) {
    Expect(j.is_object(), j, what, place);
    for (auto& item : j.items()) visit(item.key(), item.value());
}

bool ReadBool(const Json& j, const std::string& place) {
    Expect(j.is_boolean(), j, "true or false", place);
    return j.get<bool>();
}

std::string ReadString(const Json& j, std::string_view what, const std::string& place) {
    Expect(j.is_string(), j, what, place);
    return j.get<std::string>();
}

// Without length an array of whatever size passes, even an empty one; the returned size bounds the
// index for Element.
std::size_t ReadArray(const Json& j, std::string_view what, const std::string& place,
                      std::optional<std::size_t> length) {
    Expect(j.is_array() && (!length || j.size() == *length), j, what, place);
    return j.size();
}

// Makes no check: j must be an array and index below its size.
const Json& Element(const Json& j, std::size_t index) {
    return j[index];
}

bool IsNull(const Json& j) {
    return j.is_null();
}

// Null itself fails here, so a caller that allows it has to test IsNull first.
AuthoredReference ReadReference(const Json& j, bool component, const std::string& place) {
    Expect(j.is_object() && j.contains("object"), j,
           component ? "{\"object\": path, \"component\": type} or null" : "{\"object\": path} or null",
           place);
    // The keys depend on the form: "component" in a plain object reference is refused as unknown,
    // not ignored.
    if (component)
        ExpectKeys(j, {"object", "component"}, place);
    else
        ExpectKeys(j, {"object"}, place);
    AuthoredReference out;
    out.Path = ReadString(j["object"], "an object path", PlaceOf(place, "object"));
    if (component && j.contains("component"))
        out.ComponentType = ReadString(j["component"], "a component type name", PlaceOf(place, "component"));
    return out;
}

std::string ReadAssetName(const Json& j, const std::string& place) {
    Expect(j.is_object() && j.contains("asset"), j, "{\"asset\": name} or null", place);
    ExpectKeys(j, {"asset"}, place);
    return ReadString(j["asset"], "an asset name", PlaceOf(place, "asset"));
}

std::string TypeName(std::type_index type) {
    if (auto* c = ComponentRegistry::Instance().Find(type)) return c->Name;
    if (auto* a = AssetRegistry::Instance().Find(type)) return a->Name;
    std::string name = boost::core::demangle(type.name());
    // Cutting at the last "::" turns "Engine::Foo" into "Foo". Template names stay whole, since
    // the same cut would leave "Foo>" of "Box<Engine::Foo>".
    if (name.find('<') == std::string::npos)
        if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

}  // namespace Engine::Binding
