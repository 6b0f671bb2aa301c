#include "engine/prefs/web/LocalStorageArea.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

namespace Engine {
namespace {

// Strings cross as UTF-8; the backend only ever stores printable ASCII, so nothing is lost either way.
// A page with storage disabled throws on every access: then reads find nothing and writes fail.
// clang-format off
EM_JS(char*, zorel_storage_get, (const char* key), {
    try {
        var value = window.localStorage.getItem(UTF8ToString(key));
        if (value === null) return 0;
        var size = lengthBytesUTF8(value) + 1;
        var out = _malloc(size);
        stringToUTF8(value, out, size);
        return out;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(int, zorel_storage_set, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(void, zorel_storage_remove, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
    } catch (e) {
    }
});
// clang-format on

// clang-format off
EM_JS(char*, zorel_storage_keys, (), {
    var keys = [];
    try {
        for (var i = 0; i < window.localStorage.length; ++i) keys.push(window.localStorage.key(i));
    } catch (e) {
    }
    var text = keys.join("\n");
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
// clang-format on

std::string TakeString(char* text) {
    std::string out(text);
    std::free(text);
    return out;
}

}  // namespace

std::optional<std::string> LocalStorageArea::GetItem(const std::string& key) {
    char* value = zorel_storage_get(key.c_str());
    if (!value) return std::nullopt;
    return TakeString(value);
}

bool LocalStorageArea::SetItem(const std::string& key, const std::string& value) {
    return zorel_storage_set(key.c_str(), value.c_str()) != 0;
}

void LocalStorageArea::RemoveItem(const std::string& key) {
    zorel_storage_remove(key.c_str());
}

std::vector<std::string> LocalStorageArea::Keys() {
    // Keys of other pages' items may hold newlines; ours never do, and a split one is skipped as not ours.
    std::string all = TakeString(zorel_storage_keys());
    std::vector<std::string> keys;
    std::size_t start = 0;
    while (!all.empty() && start <= all.size()) {
        auto end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        keys.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return keys;
}

}  // namespace Engine
