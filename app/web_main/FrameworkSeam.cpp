// The page's seam into the framework, for the browser test: the typed store's object path, the file save
// in XML, the save cipher, the spreadsheet connector and sound, driven from the page with JSON requests
// (window.zorel.framework). Each request is one call; what the framework logs goes to the console.
#include <emscripten/emscripten.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioBackend.h"
#include "engine/scene_io/Resources.h"
#include "engine/serialize/Json.h"
#include "game/save/Cryptography.h"
#include "game/save/ZorelFileSave.h"
#include "game/save/ZorelSave.h"
#include "game/sheets/SheetConnectorData.h"
#include "game/sheets/SheetConnectorManager.h"

namespace Zorel::Save {

// The cipher's text form, as the desktop's known-answer tests reach it.
struct CryptographyTestAccess {
    static std::string EncryptString(const Cryptography& c, std::string_view text) {
        return c.EncryptString(text);
    }
};

}  // namespace Zorel::Save

namespace {

// A value of a described type of the page's own, saved and read back through the framework.
struct SeamRecord {
    std::string Name;
    int Gold = 0;
    std::vector<std::string> Items;
};
BOOST_DESCRIBE_STRUCT(SeamRecord, (), (Name, Gold, Items))

using Json = nlohmann::json;

SeamRecord RecordOf(const Json& value) {
    return Engine::Serialize::FromJson<SeamRecord>(value.dump());
}
Json JsonOf(const SeamRecord& record) {
    return Json::parse(Engine::Serialize::ToJson(record));
}

Json Answer(const Json& request) {
    using namespace Zorel::Save;
    const std::string op = request.at("op");
    if (op == "saveObject") {
        ZorelSave::Save(request.at("key").get<std::string>(), RecordOf(request.at("value")));
        return {};
    }
    if (op == "loadObject") {
        auto key = request.at("key").get<std::string>();
        if (!ZorelSave::HasKey<SeamRecord>(key)) return nullptr;
        return JsonOf(ZorelSave::Load<SeamRecord>(key));
    }
    if (op == "writeXmlFile") {
        ZorelFileSave(FileFormat::Xml)
            .WriteToFile(request.at("path").get<std::string>(), RecordOf(request.at("value")));
        return {};
    }
    if (op == "readXmlFile") {
        std::string path = request.at("path");
        if (!std::filesystem::exists(path)) return nullptr;
        std::ifstream file(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        return {{"value", JsonOf(ZorelFileSave(FileFormat::Xml).ReadFromFile<SeamRecord>(path))},
                {"text", text}};
    }
    if (op == "encryptString") {
        return CryptographyTestAccess::EncryptString(Cryptography(request.at("password")),
                                                     request.at("text").get<std::string>());
    }
    if (op == "decryptString") {
        return Cryptography(request.at("password")).DecryptString(request.at("base64").get<std::string>());
    }
    if (op == "loadSheet") {
        auto* settings = Engine::Resources::Load<Zorel::SheetConnector::SheetConnectorData>(
            "GoogleSheetConnectorSettings");
        settings->baseAddress = request.at("baseAddress");
        settings->link = request.at("link");
        Zorel::SheetConnectorManager::Instance()->LoadData(request.at("page"));
        return {};
    }
    if (op == "sheetColumns") {
        Json columns = Json::object();
        for (const auto& column : Zorel::SheetConnectorManager::Instance()->sheetDataList)
            columns[column.key] = column.values;
        return columns;
    }
    if (op == "playSound") return Engine::Audio::Backend().Play(request.at("clip"), 1.0f);
    throw std::invalid_argument("no such request: " + op);
}

}  // namespace

extern "C" {

/// `{"answer": ...}`, or `{"error": "..."}` when the request could not be carried out.
EMSCRIPTEN_KEEPALIVE const char* zorel_framework(const char* request) {
    static std::string out;
    try {
        out = Json{{"answer", Answer(Json::parse(request))}}.dump();
    } catch (const std::exception& e) {
        out = Json{{"error", e.what()}}.dump();
    }
    return out.c_str();
}

}  // extern "C"
