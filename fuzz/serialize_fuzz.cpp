// The serialisers' readers: any bytes read as XML, JSON or CBOR into a type of every supported kind, or
// are refused with a SerializeError; the first byte picks the reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/serialize/Serialize.h"
#include "tests/engine/SerializeTestTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Engine::Serialize;
    using SerializeTest::Everything;
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        switch (data[0] % 3) {
            case 0:
                FromXml<Everything>(text);
                break;
            case 1:
                FromJson<Everything>(text);
                break;
            default:
                FromCbor<Everything>(std::vector<std::uint8_t>(data + 1, data + size));
                break;
        }
    } catch (const Engine::SerializeError&) {
    }
    return 0;
}
