// WebStorageBackend: preferences kept in a StorageArea (the browser's localStorage), one item per entry.
// localStorage commits an item before setItem returns, so a completed level survives a reload or a closed
// tab just as it survives a killed process on the desktop.
//
// Layout: item key "zorel-cubes/prefs/" + escaped entry key; item value "i" + decimal, "f" + the float's
// eight hex bit digits (bit-exact, -0.0 and NaN included), or "s" + escaped text. Escaping writes every
// byte outside printable ASCII, and '%', as %XX, so any byte string (embedded NULs, invalid UTF-8) comes
// back unchanged through the page's UTF-16 strings. Items of other keys are not ours and are left alone;
// items of ours that do not decode are skipped at open with a warning.
//
// A batch is written item by item when it commits; an item the storage refuses puts the batch's earlier
// items back as they were, so the batch is stored whole or not at all. StopSaving is for a page that has
// handed the save over to another tab: from then on its changes stay in its memory.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/PrefEntry.h"
#include "engine/prefs/PreferenceBackend.h"
#include "engine/prefs/StorageArea.h"

namespace Engine {

class PreferenceStore;

class WebStorageBackend final : public PreferenceBackend {
  public:
    static constexpr std::string_view KEY_PREFIX = "zorel-cubes/prefs/";

    /// A store over `area`, holding the entries it already has.
    static std::unique_ptr<PreferenceStore> OpenStore(std::unique_ptr<StorageArea> area);

    explicit WebStorageBackend(std::unique_ptr<StorageArea> area);

    void WriteInt(const std::string& key, std::int32_t value) override;
    void WriteFloat(const std::string& key, float value) override;
    void WriteString(const std::string& key, std::string_view value) override;
    void Delete(const std::string& key) override;
    void BeginBatch() override;
    bool CommitBatch() override;
    bool Failing() const override { return _failing || _stopped; }
    /// Another tab plays on this save now: nothing more is written to the storage.
    void StopSaving();

    /// Every decodable entry of ours in the area (unsorted).
    std::vector<PrefEntry> ReadEntries();

    static std::string Escape(std::string_view bytes);
    static std::optional<std::string> Unescape(std::string_view text);
    static std::string EncodeValue(const PrefEntry& entry);
    /// Key left empty; nullopt when `item` is not a value this backend wrote.
    static std::optional<PrefEntry> DecodeValue(std::string_view item);

  private:
    // An item to set, or to remove when `Item` is empty.
    struct Change {
        std::string Key;
        std::optional<std::string> Item;
    };
    void Put(const std::string& key, std::optional<std::string> item);
    /// Stores one change; false when the storage refused it.
    bool Apply(const Change& change);
    void Succeeded();
    void Failed(const std::string& key);

    std::unique_ptr<StorageArea> _area;
    bool _inBatch = false;
    std::vector<Change> _batch;
    bool _failing = false;
    bool _stopped = false;
};

}  // namespace Engine
