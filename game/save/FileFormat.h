// FileFormat: the three forms in which ZorelFileSave writes a file.
#pragma once

namespace Zorel::Save {

enum class FileFormat {
    Binary = 0,  // CBOR (engine/serialize/Cbor.h)
    Xml = 1,
    Json = 2,
};

}  // namespace Zorel::Save
