// Typed preference reads: whatever text and numbers the store holds under a key, every type's Load gives
// a value or its parse failure (which the design lets reach the caller), never a crash.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/InvariantCulture.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Preferences.h"
#include "game/save/ZorelSave.h"

namespace {

// Every entry a typed read may look at under the key "k".
const char* const SUFFIXES[] = {"int",  "float",    "string", "bool",  "double", "byte",    "short",
                                "char", "DateTime", "uint",   "ulong", "ushort", "vector`1"};

template <class T>
void Read() {
    try {
        Zorel::Save::ZorelSave::Load<T>("k");
    } catch (const std::exception&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine::Log::SetConsole(false);
    Engine::Runtime world;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::int32_t number = 0;
    std::memcpy(&number, data, std::min(size, sizeof number));
    // Half the inputs as text entries, half as numbers, so both kinds of entry meet every reader.
    const bool asText = size % 2 == 0;
    for (const char* suffix : SUFFIXES) {
        const std::string key = std::string("k") + suffix;
        if (asText)
            Engine::Preferences::SetString(key, text);
        else
            Engine::Preferences::SetInt(key, number);
    }
    for (int d = 0; d < 8; ++d) {
        const std::string piece = text.substr(std::min(text.size(), static_cast<std::size_t>(d) * 3), 3);
        for (const char* wide : {"long", "double", "ulong"})
            Engine::Preferences::SetString("k" + std::string(wide) + std::to_string(d) + "byte", piece);
    }
    Read<std::int32_t>();
    Read<float>();
    Read<std::string>();
    Read<bool>();
    Read<double>();
    Read<long long>();
    Read<std::uint8_t>();
    Read<std::int16_t>();
    Read<char16_t>();
    Read<Engine::LocalDateTime>();
    Read<std::uint32_t>();
    Read<unsigned long long>();
    Read<std::uint16_t>();
    Read<std::vector<int>>();
    return 0;
}
