// PreferenceStore values and the Preferences facade: the eight calls, type rules, bit-exact floats,
// byte-exact strings and keys, and everything surviving a close and reopen of the file.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/DefaultPreferencesFile.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "tests/support/TempDir.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// Each test's folder: fresh, and gone with the test.
class TempDir : public Testing::TempDir {
  public:
    TempDir() : Testing::TempDir("prefs-store") {}
};

// Comparing floats with == hides what these tests look for: 0.0f equals -0.0f although their bits
// are 0x00000000 and 0x80000000, and a NaN does not equal even itself.
std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

// All opens within one test use the same file, so a reopen reads what the previous store left on
// disk. The log is captured for the whole test.
class PrefsStore : public ::testing::Test {
  protected:
    std::unique_ptr<PreferenceStore> Open() {
        auto store = PreferenceStore::Open(File());
        // Without this check a store that fell back to memory would pass the tests up to the first
        // reopen and then fail with misleading messages.
        EXPECT_EQ(store->File(), File()) << "fell back to memory";
        return store;
    }
    // Neither "nested" nor "dir" exists in the fresh folder, so the first open also has to create
    // the missing parents.
    fs::path File() const { return _dir.Path() / "nested" / "dir" / "prefs.db"; }

    TempDir _dir;
    LogCapture _log;
};

TEST_F(PrefsStore, EightCallsWithAbsentDefaults) {
    auto store = Open();
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(Bits(store->GetFloat("missing")), Bits(0.0f));
    EXPECT_EQ(store->GetString("missing"), "");
    EXPECT_FALSE(store->HasKey("missing"));
    store->DeleteKey("missing");  // harmless

    store->SetInt("i", 42);
    store->SetFloat("f", 2.5f);
    store->SetString("s", "hello");
    EXPECT_EQ(store->GetInt("i"), 42);
    EXPECT_EQ(store->GetFloat("f"), 2.5f);
    EXPECT_EQ(store->GetString("s"), "hello");
    EXPECT_TRUE(store->HasKey("i") && store->HasKey("f") && store->HasKey("s"));

    store->SetInt("i", -7);  // overwrite
    store->DeleteKey("s");
    EXPECT_EQ(store->GetInt("i"), -7);
    EXPECT_FALSE(store->HasKey("s"));
    EXPECT_EQ(store->GetString("s"), "");

    // Resetting first matters: in a plain assignment Open() would run before the old store is
    // destroyed, and two stores would hold the file at once.
    store.reset();
    store = Open();
    EXPECT_EQ(store->GetInt("i"), -7);
    EXPECT_EQ(store->GetFloat("f"), 2.5f);
    EXPECT_FALSE(store->HasKey("s"));
    // Only "i" and "f" are left. Reading or deleting "missing" must not have created an entry, and
    // "s" was deleted.
    EXPECT_EQ(store->Entries().size(), 2u);
    for (const auto& line : _log.Lines()) EXPECT_NE(line.Level, LogLevel::Error) << line.Text;
}

// A key holds one typed value. Each step writes the same key in another type and is checked twice,
// in the store that wrote it and after a reopen.
TEST_F(PrefsStore, AnotherTypeReplacesTheEntryAndOtherGettersReadDefaults) {
    struct Expect {
        PrefType Type;
        std::int32_t Int;
        float Float;
        std::string String;
    };
    // Exactly one getter may return the stored value, and the others give their defaults with no
    // conversion: after SetString("k", "5") GetInt reads 0, not 5.
    auto check = [](const PreferenceStore& store, const Expect& e, const char* when) {
        SCOPED_TRACE(when);
        auto found = store.Find("k");
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->Type, e.Type);
        EXPECT_EQ(store.GetInt("k"), e.Int);
        EXPECT_EQ(Bits(store.GetFloat("k")), Bits(e.Float));
        EXPECT_EQ(store.GetString("k"), e.String);
        // A change of type must replace the entry and not leave a second one under the same key.
        EXPECT_EQ(store.Entries().size(), 1u);
    };
    // Same "value" in another type must still change the type: unchanged-value writes are skipped.
    const std::vector<std::pair<std::function<void(PreferenceStore&)>, Expect>> steps = {
        {[](PreferenceStore& s) { s.SetInt("k", 0); }, {PrefType::Int, 0, 0.0f, ""}},
        {[](PreferenceStore& s) { s.SetFloat("k", 0.0f); }, {PrefType::Float, 0, 0.0f, ""}},
        {[](PreferenceStore& s) { s.SetString("k", ""); }, {PrefType::String, 0, 0.0f, ""}},
        {[](PreferenceStore& s) { s.SetInt("k", 5); }, {PrefType::Int, 5, 0.0f, ""}},
        {[](PreferenceStore& s) { s.SetString("k", "5"); }, {PrefType::String, 0, 0.0f, "5"}},
        {[](PreferenceStore& s) { s.SetFloat("k", 1.5f); }, {PrefType::Float, 0, 1.5f, ""}},
        {[](PreferenceStore& s) { s.SetInt("k", 1); }, {PrefType::Int, 1, 0.0f, ""}},
    };
    auto store = Open();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].first(*store);
        check(*store, steps[i].second, fmt::format("step {}", i).c_str());
        // Reopening after each step also means the next write starts from an entry loaded from
        // disk, not only from one this store wrote itself.
        store.reset();
        store = Open();
        check(*store, steps[i].second, fmt::format("step {} after reopen", i).c_str());
    }
}

// Covers both zeros, denormals, the limits and the infinities, where a detour through text or an
// integer column could change bits unnoticed.
TEST_F(PrefsStore, FloatsRoundTripBitExactly) {
    const float values[] = {
        0.0f,
        -0.0f,
        1.0f,
        -1.5f,
        3.0f,  // integral: must stay a float, not become an integer row
        0.1f,
        3.14159265f,
        16777216.0f,
        FLT_MIN,
        -FLT_MIN,
        std::numeric_limits<float>::denorm_min(),
        -std::numeric_limits<float>::denorm_min(),
        std::bit_cast<float>(0x007fffffu),  // largest denormal
        FLT_MAX,
        -FLT_MAX,
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
        std::nextafter(1.0f, 2.0f),
    };
    auto store = Open();
    for (std::size_t i = 0; i < std::size(values); ++i) store->SetFloat(fmt::format("f{}", i), values[i]);
    // A zero of the other sign is a change, not a repeat of the stored value.
    store->SetFloat("zero", 0.0f);
    // A store that compared by value would take this for a repeat, since 0.0f == -0.0f, skip the
    // write and keep the positive zero.
    store->SetFloat("zero", -0.0f);
    // Pass 0 reads from the store that did the writing, pass 1 from one opened afresh on the same
    // file.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < std::size(values); ++i)
            EXPECT_EQ(Bits(store->GetFloat(fmt::format("f{}", i))), Bits(values[i]))
                << "value " << values[i] << (pass ? " after reopen" : "");
        EXPECT_EQ(Bits(store->GetFloat("zero")), Bits(-0.0f));
        store.reset();
        store = Open();
    }
}

TEST_F(PrefsStore, EveryNaNBecomesTheCanonicalQuietNaN) {
    const std::uint32_t canonical = Bits(std::numeric_limits<float>::quiet_NaN());
    // In order: a quiet NaN with a payload, a negative quiet NaN, a signalling one, and one with
    // every bit set. None has the canonical bits, so each must be changed on the way in.
    const std::uint32_t nans[] = {0x7fc00001u, 0xffc00000u, 0x7f800001u /* signalling */, 0xffffffffu};
    auto store = Open();
    for (std::size_t i = 0; i < std::size(nans); ++i)
        store->SetFloat(fmt::format("nan{}", i), std::bit_cast<float>(nans[i]));
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < std::size(nans); ++i) {
            // The entry and the getter are both checked, so the canonical form holds whichever way
            // the value is read.
            auto found = store->Find(fmt::format("nan{}", i));
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(found->Type, PrefType::Float);
            EXPECT_EQ(Bits(found->Float), canonical);
            EXPECT_EQ(Bits(store->GetFloat(fmt::format("nan{}", i))), canonical);
        }
        store.reset();
        store = Open();
    }
}

TEST_F(PrefsStore, IntExtremesSurviveReopen) {
    // Each value is part of its own key, such as "i-2147483648", so no write overwrites another.
    const std::int32_t values[] = {0, 1, -1, std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max()};
    auto store = Open();
    for (auto v : values) store->SetInt(fmt::format("i{}", v), v);
    store.reset();
    store = Open();
    for (auto v : values) EXPECT_EQ(store->GetInt(fmt::format("i{}", v)), v);
}

TEST_F(PrefsStore, StringsAndKeysAreKeptByteForByte) {
    using namespace std::string_literals;
    // Literals with a NUL inside need the s suffix, because a plain literal would end at the first
    // NUL and test something else. "nul" and "nul\0in key" must remain two keys, as must "Case"
    // and "case".
    const std::pair<std::string, std::string> cases[] = {
        {"", "value under the empty key"},
        {"empty value", ""},
        {"unicode", "Größe ключ 日本語 🎲"},
        {"🎲 ключ", "unicode key"},
        {"nul in value", "a\0b\0"s},
        {"nul\0in key"s, "x"},
        {"nul", "different key from the one above"},
        {"'; DROP TABLE prefs; --", "\"quotes\" and 'ticks'"},
        {"Case", "upper"},
        {"case", "lower"},
        {"long", std::string(200000, 'z')},
        {"invalid utf-8", "\xff\xfe\x80"},
    };
    auto store = Open();
    for (const auto& [key, value] : cases) store->SetString(key, value);
    // A default string_view has a null data pointer and length 0. It must be stored as a present,
    // empty string, not as a missing value.
    store->SetString("default view", std::string_view());
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass ? "after reopen" : "before reopen");
        for (const auto& [key, value] : cases) {
            // GetString returns "" for an absent key too, so only HasKey shows that the entries
            // with empty values exist.
            EXPECT_TRUE(store->HasKey(key)) << key;
            EXPECT_EQ(store->GetString(key), value) << key;
        }
        EXPECT_TRUE(store->HasKey("default view"));
        // Twelve cases and "default view" make 13 entries. Keys merged by case folding or cut at a
        // NUL would lower the count.
        EXPECT_EQ(store->Entries().size(), std::size(cases) + 1);
        store.reset();
        store = Open();
    }
}

// New keys first take entries the store made ahead, then ordinary ones; deleted ones go back to be reused.
TEST_F(PrefsStore, ManyNewKeysLongOnesAndReusedEntriesAreAllKept) {
    // Every seventh key gets 100 more characters, so short and long keys mix in each phase. Key 21
    // is both long and deleted below.
    auto keyOf = [](int i) { return "key " + std::to_string(i) + (i % 7 == 0 ? std::string(100, 'k') : ""); };
    auto store = Open();
    for (int i = 0; i < 100; ++i) store->SetInt(keyOf(i), i);
    // Deletes 0, 3, 6 up to 99, which is 34 keys. The 40 new keys that follow outnumber them, so
    // the freed entries alone cannot hold them all.
    for (int i = 0; i < 100; i += 3) store->DeleteKey(keyOf(i));
    // The new values are strings where the deleted ones were integers, so a reused entry must not
    // keep its old type or value.
    for (int i = 100; i < 140; ++i) store->SetString(keyOf(i), "v" + std::to_string(i));
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass ? "after reopen" : "before reopen");
        for (int i = 0; i < 100; ++i) {
            EXPECT_EQ(store->HasKey(keyOf(i)), i % 3 != 0) << i;
            // A deleted key must read as 0, not as the number it held before.
            EXPECT_EQ(store->GetInt(keyOf(i)), i % 3 != 0 ? i : 0) << i;
        }
        for (int i = 100; i < 140; ++i) EXPECT_EQ(store->GetString(keyOf(i)), "v" + std::to_string(i));
        // 100 written, 34 deleted and 40 added leave 106 entries.
        EXPECT_EQ(store->Entries().size(), 100u - 34u + 40u);
        store.reset();
        store = Open();
    }
}

TEST_F(PrefsStore, EntriesAreSortedByKeyAndFindReportsTheEntry) {
    // Keys go in as b, a, B and the empty key, which is not their sorted order, so insertion order
    // cannot pass for sorting.
    auto store = Open();
    store->SetString("b", "two");
    store->SetInt("a", 1);
    store->SetFloat("B", 0.5f);
    store->SetInt("", 9);
    store.reset();
    store = Open();
    auto entries = store->Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].Key, "");
    EXPECT_EQ(entries[1].Key, "B");  // byte order: upper case first
    EXPECT_EQ(entries[2].Key, "a");
    EXPECT_EQ(entries[3].Key, "b");
    EXPECT_EQ(entries[1].Type, PrefType::Float);
    EXPECT_EQ(entries[1].Float, 0.5f);
    EXPECT_EQ(entries[3].Type, PrefType::String);
    EXPECT_EQ(entries[3].String, "two");
    auto found = store->Find("a");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->Type, PrefType::Int);
    EXPECT_EQ(found->Int, 1);
    EXPECT_FALSE(store->Find("c").has_value());
}

// The threads share one store object. Each has its own keys, so every value is predictable, while
// "shared" is the one key they all overwrite.
TEST_F(PrefsStore, ConcurrentWritersAndReadersAllPersist) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 300;
    auto store = Open();
    {
        // The jthreads join when this block ends. The store must not be reset before that, as the
        // lambdas use it by reference.
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&store, t] {
                for (int i = 0; i < kPerThread; ++i) {
                    const std::string key = fmt::format("t{}.{}", t, i);
                    store->SetInt(key, i);
                    // No other thread writes this key, so a thread must see its own value at once
                    // whatever the others do.
                    EXPECT_EQ(store->GetInt(key), i);
                    store->SetString("shared", key);
                    (void)store->Entries();
                }
            });
    }
    store.reset();
    store = Open();
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kPerThread; ++i) EXPECT_EQ(store->GetInt(fmt::format("t{}.{}", t, i)), i);
    // Which thread wrote last is not fixed, so only the start of the value is checked. An empty
    // string would give npos and fail.
    EXPECT_EQ(store->GetString("shared").rfind("t", 0), 0u);
}

TEST(PrefsInMemory, WorksWithoutAFile) {
    auto store = PreferenceStore::InMemory();
    EXPECT_TRUE(store->File().empty());
    store->SetFloat("f", -0.0f);
    store->SetString("s", "x");
    store->SetInt("s", 3);
    // With no file there is nothing to fold in, and the call must leave the entries as they are.
    store->Checkpoint();
    EXPECT_EQ(Bits(store->GetFloat("f")), Bits(-0.0f));
    EXPECT_EQ(store->GetInt("s"), 3);
    EXPECT_EQ(store->GetString("s"), "");
    store->DeleteKey("f");
    EXPECT_FALSE(store->HasKey("f"));
}

TEST(PrefsFacade, ForwardsToTheWorldsStoreAndEachWorldStartsEmpty) {
    {
        Runtime world;
        // Belongs to the world's first store and is not used again once SetStore() has replaced
        // that store below.
        PreferenceStore& own = Preferences::Store();
        Preferences::SetInt("facade.x", 1);
        EXPECT_EQ(own.GetInt("facade.x"), 1);

        auto installed = PreferenceStore::InMemory();
        // Fetched before the move, which leaves `installed` null. The pointer lets the test look
        // into the store behind the facade's back.
        PreferenceStore* raw = installed.get();
        EXPECT_EQ(&Preferences::SetStore(std::move(installed)), raw);
        EXPECT_EQ(&Preferences::Store(), raw);
        // Installing a store switches to its content; nothing is carried over from the one it
        // replaces.
        EXPECT_FALSE(Preferences::HasKey("facade.x"));
        Preferences::SetInt("facade.x", 2);
        Preferences::SetFloat("facade.f", 0.25f);
        Preferences::SetString("facade.s", "s");
        EXPECT_EQ(raw->GetInt("facade.x"), 2);
        EXPECT_EQ(Preferences::GetFloat("facade.f"), 0.25f);
        EXPECT_EQ(Preferences::GetString("facade.s"), "s");
        Preferences::DeleteKey("facade.s");
        EXPECT_FALSE(raw->HasKey("facade.s"));

        Preferences::SetStore(nullptr);
        EXPECT_FALSE(Preferences::HasKey("facade.x")) << "nullptr installs a fresh in-memory store";
        Preferences::SetInt("facade.x", 3);
    }
    // The first world ended with the block above, so the value 3 set there must be gone together
    // with its store.
    Runtime next;
    EXPECT_FALSE(Preferences::HasKey("facade.x")) << "a new world's store holds nothing of the last one";
}

// Environment variables belong to the whole process, so a test that changes one must put it back
// for the tests after it.
class EnvGuard {
  public:
    explicit EnvGuard(const char* name) : _name(name) {
        // Copies the text, because the pointer from getenv() may become invalid once the variable
        // is changed.
        if (const char* v = std::getenv(name)) _saved = v;
    }
    ~EnvGuard() {
        // An empty optional means the variable was unset, which differs from set but empty: the
        // first is unset again, the second gets its empty value back.
        if (_saved)
            setenv(_name, _saved->c_str(), 1);
        else
            unsetenv(_name);
    }
    // May be called repeatedly, with null to unset the variable. The destructor still restores the
    // value from construction, not the one set before.
    void Set(const char* value) {
        if (value)
            setenv(_name, value, 1);
        else
            unsetenv(_name);
    }

  private:
    // Only the pointer is kept, so the name must outlive the guard, as a string literal does.
    const char* _name;
    std::optional<std::string> _saved;
};

TEST(PrefsDefaultFile, FollowsTheDataHomeConvention) {
    struct Case {
        const char* Xdg;
        const char* Home;
        const char* Expected;
    };
    // XDG_DATA_HOME counts only when it is an absolute path. Unset, empty and relative values all
    // lead to .local/share under HOME.
    const Case cases[] = {
        {"/data/xdg", "/home/u", "/data/xdg/zorel-cubes/prefs.db"},
        {nullptr, "/home/u", "/home/u/.local/share/zorel-cubes/prefs.db"},
        {"", "/home/u", "/home/u/.local/share/zorel-cubes/prefs.db"},
        {"relative/xdg", "/home/u", "/home/u/.local/share/zorel-cubes/prefs.db"},
    };
    // Both guards exist before the first change, so the real values return even when an
    // expectation fails.
    EnvGuard xdg("XDG_DATA_HOME");
    EnvGuard home("HOME");
    for (const auto& c : cases) {
        xdg.Set(c.Xdg);
        home.Set(c.Home);
        // The data home is changed between calls within one process, so the function must read the
        // environment on each call and not remember its first answer.
        EXPECT_EQ(DefaultPreferencesFile(), fs::path(c.Expected)) << (c.Xdg ? c.Xdg : "(unset)");
    }
    // With both variables unset the folder depends on the machine, so the test asks only for an
    // absolute path and the usual file name.
    xdg.Set(nullptr);
    home.Set(nullptr);
    auto withoutHome = DefaultPreferencesFile();
    EXPECT_TRUE(withoutHome.is_absolute()) << withoutHome;
    EXPECT_EQ(withoutHome.filename(), "prefs.db");
}

}  // namespace
}  // namespace Engine
