// Level files: any bytes are read into a level or refused with a reason; a level read is solved (or
// found to hold a cycle) and validated without a crash.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "game/levels/LevelData.h"
#include "game/levels/LevelGraph.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto document = nlohmann::json::parse(data, data + size, nullptr, false);
    if (document.is_discarded()) return 0;
    try {
        auto level = Zorel::Levels::ParseLevel(document, "fuzz.json");
        Zorel::Levels::Validate(level, "fuzz.json", {.FirstLevel = true});
        Zorel::Levels::Solve(level);
    } catch (const std::exception&) {
    }
    return 0;
}
