// ZorelFileSave: one value of a serialisable type (engine/serialize/Serializable.h) written to a file and
// read back, in the format chosen when the object is made: binary (CBOR), XML or JSON. The file-based
// sibling of ZorelSave, with the same failure lines. The path is used as given: no base directory, no
// directories created.
//
// A write serialises the whole value first, then writes it to a new file beside the target and renames
// that over the target only once it is complete and flushed; a value that cannot be serialised or a
// write that fails part-way therefore leaves the earlier file as it was, and no partial file behind.
//
// Failures are caught and logged as one error line ("Error while saving: Read ERRORS-file.\n" or
// "Error while loading: Read ERRORS-file.\n" followed by the failure's kind and message); a failed read
// returns T's default, even from the form with a caller's default, which stands in only for a missing
// file. A format outside the three has no handler: calling it throws std::bad_function_call to the
// caller, and nothing is logged.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "engine/core/Log.h"
#include "engine/serialize/Serialize.h"
#include "game/save/FailureText.h"
#include "game/save/FileFormat.h"

namespace Zorel::Save {

class ZorelFileSave {
  public:
    template <class T>
    using SaveAction = std::function<void(const std::string& filePath, const T& toSave)>;
    template <class T>
    using LoadAction = std::function<T(const std::string& filePath)>;

    explicit ZorelFileSave(FileFormat format) : fileFormat(format) {}

    template <class T>
    void WriteToFile(const std::string& filePath, const T& toSave) const {
        SaveAction<T> action;
        switch (fileFormat) {
            case FileFormat::Binary:
                action = [this](const std::string& p, const T& v) { WriteBinary(p, v); };
                break;
            case FileFormat::Xml:
                action = [this](const std::string& p, const T& v) { WriteXml(p, v); };
                break;
            case FileFormat::Json:
                action = [this](const std::string& p, const T& v) { WriteJson(p, v); };
                break;
        }
        action(filePath, toSave);
    }

    /// The value in the file, or T's default when no file exists at filePath.
    template <class T>
    T ReadFromFile(const std::string& filePath) const {
        return FileExists(filePath) ? ReadFile<T>(filePath) : T{};
    }
    /// The value in the file, or defaultValue when no file exists at filePath.
    template <class T>
    T ReadFromFile(const std::string& filePath, const T& defaultValue) const {
        return FileExists(filePath) ? ReadFile<T>(filePath) : defaultValue;
    }

    FileFormat fileFormat;

  private:
    template <class T>
    T ReadFile(const std::string& filePath) const {
        LoadAction<T> action;
        switch (fileFormat) {
            case FileFormat::Binary:
                action = [this](const std::string& p) { return ReadBinary<T>(p); };
                break;
            case FileFormat::Xml:
                action = [this](const std::string& p) { return ReadXml<T>(p); };
                break;
            case FileFormat::Json:
                action = [this](const std::string& p) { return ReadJson<T>(p); };
                break;
        }
        return action(filePath);
    }

    template <class T>
    void WriteBinary(const std::string& filePath, const T& toSave) const {
        Guard([&] { ReplaceFile(filePath, Engine::Serialize::ToCbor(toSave)); });
    }
    template <class T>
    void WriteXml(const std::string& filePath, const T& toSave) const {
        Guard([&] { ReplaceFile(filePath, AsBytes(Engine::Serialize::ToXml(toSave))); });
    }
    template <class T>
    void WriteJson(const std::string& filePath, const T& toSave) const {
        Guard([&] { ReplaceFile(filePath, AsBytes(Engine::Serialize::ToJson(toSave))); });
    }

    template <class T>
    T ReadBinary(const std::string& filePath) const {
        return Read<T>([&] {
            std::string bytes = ReadWholeFile(filePath);
            return Engine::Serialize::FromCbor<T>(AsBytes(bytes));
        });
    }
    template <class T>
    T ReadXml(const std::string& filePath) const {
        return Read<T>([&] { return Engine::Serialize::FromXml<T>(ReadWholeFile(filePath)); });
    }
    template <class T>
    T ReadJson(const std::string& filePath) const {
        return Read<T>([&] { return Engine::Serialize::FromJson<T>(ReadWholeFile(filePath)); });
    }

    template <class F>
    static void Guard(F&& write) {
        try {
            write();
        } catch (...) {
            Engine::Log::Error("Error while saving: Read ERRORS-file.\n" + CurrentFailureText());
        }
    }
    template <class T, class F>
    static T Read(F&& read) {
        try {
            return read();
        } catch (...) {
            Engine::Log::Error("Error while loading: Read ERRORS-file.\n" + CurrentFailureText());
            return T{};
        }
    }

    static std::span<const std::uint8_t> AsBytes(const std::string& text) {
        return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
    }
    static bool FileExists(const std::string& filePath);
    /// The file's whole content; throws std::system_error when it cannot be opened or read.
    static std::string ReadWholeFile(const std::string& filePath);
    /// Writes the bytes to a new file in filePath's directory and renames it over filePath once it is
    /// complete; throws std::system_error and removes the new file on any failure.
    static void ReplaceFile(const std::string& filePath, std::span<const std::uint8_t> bytes);
};

}  // namespace Zorel::Save
