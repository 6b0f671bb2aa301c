// The browser preferences backend over a map standing in for localStorage: values survive a "reload"
// (a second store over the same items) bit for bit, foreign and damaged items are handled, and a refused
// write is logged once and kept for the session.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <map>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/WebStorageBackend.h"

namespace {

using Engine::PreferenceStore;
using Engine::WebStorageBackend;

// Shared items, so two stores in a row see what a page reload would see.
struct Items {
    // Keys here are full item names, prefix included, so a test can plant foreign or damaged items
    // and read the exact text that was stored.
    std::map<std::string, std::string> Map;
    bool Refuse = false;
    std::string RefuseNew;  // this item is refused while it does not exist, as a full quota refuses room
};

// Refusal only touches SetItem; reading, listing and removing go on working, as the restoring of a
// refused batch needs.
class MapArea final : public Engine::StorageArea {
  public:
    explicit MapArea(Items& items) : _items(items) {}
    std::optional<std::string> GetItem(const std::string& key) override {
        auto it = _items.Map.find(key);
        if (it == _items.Map.end()) return std::nullopt;
        return it->second;
    }
    bool SetItem(const std::string& key, const std::string& value) override {
        // A refused write leaves the map as it was, so the older value stays readable. RefuseNew
        // lets an existing item be overwritten: with it set to the Levelint item, Level_Totalint
        // still goes in because it is already there.
        if (_items.Refuse || (key == _items.RefuseNew && !_items.Map.contains(key))) return false;
        _items.Map[key] = value;
        return true;
    }
    void RemoveItem(const std::string& key) override { _items.Map.erase(key); }
    // The names are copied out, so a caller may remove items while it walks the list.
    std::vector<std::string> Keys() override {
        std::vector<std::string> keys;
        for (auto& [k, v] : _items.Map) keys.push_back(k);
        return keys;
    }

  private:
    // Held by reference, so the Items must be declared before the store that uses them and outlive
    // it.
    Items& _items;
};

// Each call builds a fresh area and store, and only the map carries over. A second Open therefore
// sees nothing the first store kept in memory alone.
std::unique_ptr<PreferenceStore> Open(Items& items) {
    return WebStorageBackend::OpenStore(std::make_unique<MapArea>(items));
}

TEST(WebStoragePrefs, EveryWriteIsStoredBeforeTheCallReturnsAndReadsBackAfterAReload) {
    Items items;
    // The length is given because the literal holds a NUL, at which a plain C string would end.
    // The "%41" has the look of an escape and must come back as those three characters, not as
    // "A".
    const std::string oddKey("lev\0el\n%41\xff", 11);
    const std::string oddText("caf\xc3\xa9 \x01\0end%", 12);
    {
        auto store = Open(items);
        store->SetInt("Level", 2);
        EXPECT_EQ(items.Map.at("zorel-cubes/prefs/Level"), "i2");
        store->SetInt("min", std::numeric_limits<std::int32_t>::min());
        // Compared by its bits after the reload, since -0.0f == 0.0f would hold even with the sign
        // lost.
        store->SetFloat("negzero", -0.0f);
        store->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        store->SetFloat("inf", -std::numeric_limits<float>::infinity());
        store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store->SetString(oddKey, oddText);
        store->SetString("empty", "");
        store->SetString("retyped", "text");
        // The second write changes the key's type: after the reload it reads as 5, and as a string
        // it gives "".
        store->SetInt("retyped", 5);
        store->SetInt("gone", 1);
        store->DeleteKey("gone");
        // Looked up in the map while the store is still open, so a removal put off until closing
        // would be caught.
        EXPECT_FALSE(items.Map.contains("zorel-cubes/prefs/gone"));
    }
    auto reloaded = Open(items);
    EXPECT_EQ(reloaded->GetInt("Level"), 2);
    EXPECT_EQ(reloaded->GetInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(std::bit_cast<std::uint32_t>(reloaded->GetFloat("negzero")), 0x80000000u);
    EXPECT_EQ(reloaded->GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(reloaded->GetFloat("inf"), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(reloaded->GetFloat("nan")));
    EXPECT_EQ(reloaded->GetString(oddKey), oddText);
    // GetString also gives "" for a key of another type, so only HasKey tells a stored empty
    // string from a missing one.
    EXPECT_TRUE(reloaded->HasKey("empty"));
    EXPECT_EQ(reloaded->GetString("retyped"), "");
    EXPECT_EQ(reloaded->GetInt("retyped"), 5);
    EXPECT_FALSE(reloaded->HasKey("gone"));
    // Nine keys are left: the eleven writes include "retyped" twice, and "gone" was deleted.
    EXPECT_EQ(reloaded->Entries().size(), 9u);
    // Stored items are plain printable ASCII, whatever the bytes were.
    for (auto& [k, v] : items.Map)
        for (char c : k + v) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << k;
}

TEST(WebStoragePrefs, ForeignItemsAreLeftAloneAndDamagedOnesSkippedWithAWarning) {
    Items items;
    // One item lacks the prefix, one is good, and eight are damaged in their type letter, number,
    // float digits or escapes. "f3F800000" holds the bits of 1.0f in hex, while "f3F80" has too
    // few digits.
    items.Map = {{"other-app", "i7"},
                 {"zorel-cubes/prefs/good", "f3F800000"},
                 {"zorel-cubes/prefs/noType", "7"},
                 {"zorel-cubes/prefs/badInt", "i12x"},
                 {"zorel-cubes/prefs/emptyInt", "i"},
                 {"zorel-cubes/prefs/overflow", "i99999999999"},
                 {"zorel-cubes/prefs/shortFloat", "f3F80"},
                 {"zorel-cubes/prefs/badEscape", "sab%4"},
                 {"zorel-cubes/prefs/bad%ZZkey", "i1"},
                 {"zorel-cubes/prefs/bareByte", "s\xc3\xa9"}};
    // Capturing must begin before Open, because the warnings come while the stored items are read.
    Engine::LogCapture log;
    auto store = Open(items);
    EXPECT_EQ(store->GetFloat("good"), 1.0f);
    ASSERT_EQ(store->Entries().size(), 1u);
    EXPECT_EQ(log.Count("skipped the unreadable stored item"), 8u);
    store->DeleteKey("other-app");
    EXPECT_EQ(items.Map.at("other-app"), "i7");
}

TEST(WebStoragePrefs, ARefusedWriteIsLoggedOnceAndKeptForTheSession) {
    Items items;
    auto store = Open(items);
    store->SetInt("Level", 1);
    Engine::LogCapture log;
    // "Level" was stored as "i1" before this, so the refused 2 lives in memory only and the map
    // keeps "i1".
    items.Refuse = true;
    store->SetInt("Level", 2);
    store->SetString("name", "x");
    EXPECT_EQ(log.Count("refused 'Level'"), 1u);
    // Two writes were refused, but the bare word counts once: the refusal of "name" added no
    // message of its own.
    EXPECT_EQ(log.Count("refused"), 1u);
    EXPECT_EQ(store->GetInt("Level"), 2);
    EXPECT_EQ(items.Map.at("zorel-cubes/prefs/Level"), "i1");
    items.Refuse = false;
    store->SetInt("Level", 3);
    EXPECT_TRUE(log.Contains("works again"));
    EXPECT_EQ(Open(items)->GetInt("Level"), 3);
}

}  // namespace

namespace {

TEST(WebStoragePrefs, ABatchRefusedHalfwayPutsBackWhatItHadWritten) {
    Items items;
    auto store = Open(items);
    store->SetInt("Level_Totalint", 5);
    store->SetInt("Moneyint", 40);
    // A copy, not a reference, so it still shows i5 and i40 after the batch has written to the
    // map.
    const auto before = items.Map;
    Engine::LogCapture log;
    items.RefuseNew = "zorel-cubes/prefs/Levelint";  // the level count goes in, the next item does not
    {
        auto batch = store->BeginBatch();
        store->SetInt("Level_Totalint", 6);
        store->SetInt("Levelint", 1);
        store->SetInt("Moneyint", 50);
        EXPECT_FALSE(batch.Commit());
    }
    // Whole-map equality also proves that no Levelint item was left behind, not just that
    // Level_Totalint is i5 again.
    EXPECT_EQ(items.Map, before) << "the level count was put back";
    EXPECT_EQ(log.Count("the browser's storage refused 'Levelint'"), 1u);
    EXPECT_EQ(store->GetInt("Moneyint"), 50) << "kept for this session";
    items.RefuseNew.clear();
    {
        auto batch = store->BeginBatch();
        store->SetInt("Level_Totalint", 7);
        store->SetInt("Moneyint", 60);
        EXPECT_TRUE(batch.Commit());
    }
    auto reloaded = Open(items);
    EXPECT_EQ(reloaded->GetInt("Level_Totalint"), 7);
    EXPECT_EQ(reloaded->GetInt("Moneyint"), 60);
}

TEST(WebStoragePrefs, APageThatHandedItsSaveOverWritesNothingMore) {
    Items items;
    auto backend = std::make_unique<WebStorageBackend>(std::make_unique<MapArea>(items));
    // Taken before the move, which leaves the unique_ptr empty; the test needs the backend itself
    // to call StopSaving.
    auto* saves = backend.get();
    auto store = PreferenceStore::WithBackend(std::move(backend), {});
    store->SetInt("Level_Totalint", 9);
    const auto before = items.Map;
    Engine::LogCapture log;
    saves->StopSaving();
    store->SetInt("Level_Totalint", 2);
    store->DeleteKey("Level_Totalint");
    {
        // Left to end with its scope, with no Commit, so that way out of a batch is covered too.
        auto batch = store->BeginBatch();
        store->SetInt("Moneyint", 10);
    }
    EXPECT_EQ(items.Map, before);
    EXPECT_FALSE(store->Saves());
    EXPECT_EQ(log.Count("Zorel Cubes is open in another tab; this one saves nothing more"), 1u);
    EXPECT_EQ(log.Count("refused"), 0u) << "not a failure";
}

}  // namespace
