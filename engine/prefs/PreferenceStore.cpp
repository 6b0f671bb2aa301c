/*
 * Serves reads from a hash map and hands writes to an optional backend before changing the map.
 * Reads and writes take one recursive mutex, ask the backend whether another writer has committed,
 * and look the key up only after that, because a reload replaces the whole map. A Batch holds the
 * same mutex and raises a depth counter, which switches that check off and leaves the commit to
 * the outermost batch. With no backend the same paths run on memory alone.
 */
#include "engine/prefs/PreferenceStore.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "engine/prefs/PreferenceBackend.h"

namespace Engine {
namespace {

// One bit pattern for every NaN, so memory and disk agree (the file can only say "NaN").
float Canonical(float value) {
    return std::isnan(value) ? std::numeric_limits<float>::quiet_NaN() : value;
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::Create(std::filesystem::path file,
                                                         std::unique_ptr<PreferenceBackend> database,
                                                         std::vector<PrefEntry> entries) {
    return std::unique_ptr<PreferenceStore>(
        new PreferenceStore(std::move(file), std::move(database), std::move(entries)));
}

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory() {
    return Create({}, nullptr, {});
}

std::unique_ptr<PreferenceStore> PreferenceStore::WithBackend(std::unique_ptr<PreferenceBackend> backend,
                                                              std::vector<PrefEntry> entries) {
    return Create({}, std::move(backend), std::move(entries));
}

// Runs without the lock, since no other thread can have the object yet.
PreferenceStore::PreferenceStore(std::filesystem::path file, std::unique_ptr<PreferenceBackend> database,
                                 std::vector<PrefEntry> entries)
    : _database(std::move(database)), _file(std::move(file)) {
    Load(std::move(entries));
    MakeSpareNodes();
}

// Map nodes cannot be built directly, so they are emplaced in a scratch map and extracted from it.
// The numbered keys only keep them distinct: equal keys would collapse into one node.
void PreferenceStore::MakeSpareNodes() {
    Values made;
    for (std::size_t i = 0; i < SPARE_NODES; ++i) {
        std::string key;
        key.reserve(KEY_ROOM);
        key += std::to_string(i);
        made.emplace(std::move(key), 0);
    }
    // Room for the full pool now, so that DeleteKey can hand nodes back without the vector
    // growing.
    _spareNodes.reserve(SPARE_NODES);
    while (!made.empty()) _spareNodes.push_back(made.extract(made.begin()));
}

// The key must be absent: inserting a node whose key exists leaves the old value in place. Once
// the pool is empty, an ordinary emplace allocates the node.
void PreferenceStore::Insert(std::string_view key, Value value) {
    if (_spareNodes.empty()) {
        _values.emplace(std::string(key), std::move(value));
        return;
    }
    auto node = std::move(_spareNodes.back());
    _spareNodes.pop_back();
    // Assigning copies into the buffer the node's key already has; a key longer than that buffer's
    // capacity still allocates.
    node.key().assign(key);
    node.mapped() = std::move(value);
    _values.insert(std::move(node));
}

// Const because getters reach it through Refresh; the map is mutable for that. If a key occurs
// twice, emplace keeps the first entry.
void PreferenceStore::Load(std::vector<PrefEntry> entries) const {
    _values.clear();
    // Sized past the entries so new keys cause no rehash at first: 10 entries reserve room for
    // 138, leaving 128 to add.
    _values.reserve(entries.size() + SPARE_BUCKETS);
    for (auto& entry : entries) {
        switch (entry.Type) {
            case PrefType::Int:
                _values.emplace(std::move(entry.Key), entry.Int);
                break;
            case PrefType::Float:
                _values.emplace(std::move(entry.Key), Canonical(entry.Float));
                break;
            case PrefType::String:
                _values.emplace(std::move(entry.Key), std::move(entry.String));
                break;
        }
    }
}

// Defined here because the header only forward-declares PreferenceBackend, and deleting it through
// unique_ptr needs the complete type.
PreferenceStore::~PreferenceStore() = default;

void PreferenceStore::Refresh() const {
    // Inside a batch the file is ours until it commits; after a failed write memory holds what the
    // file could not take, and must not be replaced by the file's older values.
    if (!_database || _batchDepth > 0 || _database->Failing()) return;
    // No value means nothing changed and the map stays; an empty list is a change too and clears
    // it. A reload invalidates iterators into the map.
    if (auto entries = _database->ChangedElsewhere()) Load(std::move(*entries));
}

PreferenceStore::Batch::Batch(PreferenceStore& store) : _store(store), _lock(store._mutex) {
    // The lock is already held here, so the counter is guarded. It rises even without a backend,
    // to match the decrement in Commit.
    if (_store._batchDepth++ > 0 || !_store._database) return;
    // Begun before the read below, and that read calls the backend directly because Refresh
    // returns early once the depth is above zero.
    _store._database->BeginBatch();
    // Then read again: a batch's reads are what its writes are computed from.
    if (!_store._database->Failing())
        if (auto entries = _store._database->ChangedElsewhere()) _store.Load(std::move(*entries));
}

// Only the outermost batch learns the backend's result: with two nested, the inner one goes from 2
// to 1 and returns true, the outer from 1 to 0 and commits. The lock is released after the commit,
// by the thread that took it, as a recursive mutex requires.
bool PreferenceStore::Batch::Commit() {
    if (!_open) return true;
    _open = false;
    bool stored = true;
    if (--_store._batchDepth == 0 && _store._database) stored = _store._database->CommitBatch();
    _lock.unlock();
    return stored;
}

void PreferenceStore::SetInt(const std::string& key, std::int32_t value) {
    std::lock_guard lock(_mutex);
    Refresh();
    auto it = _values.find(key);
    // The file already holds what memory holds, so an unchanged value costs no commit.
    if (it != _values.end()) {
        // get_if gives null for another type, so setting int 1 over float 1.0 is still written and
        // changes the entry's type.
        if (auto* stored = std::get_if<std::int32_t>(&it->second); stored && *stored == value) return;
    }
    // The map is updated below whether or not this write reached storage, so the session goes on
    // seeing the new value.
    if (_database) _database->WriteInt(key, value);
    if (it != _values.end())
        it->second = value;
    else
        Insert(key, value);
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
    // Before the comparison, so that two NaNs with different payloads count as unchanged.
    value = Canonical(value);
    std::lock_guard lock(_mutex);
    Refresh();
    auto it = _values.find(key);
    if (it != _values.end()) {
        // Bits, not ==: -0.0 must replace 0.0, and NaN must match itself.
        if (auto* stored = std::get_if<float>(&it->second);
            stored && std::bit_cast<std::uint32_t>(*stored) == std::bit_cast<std::uint32_t>(value))
            return;
    }
    if (_database) _database->WriteFloat(key, value);
    if (it != _values.end())
        it->second = value;
    else
        Insert(key, value);
}

void PreferenceStore::SetString(const std::string& key, std::string_view value) {
    std::lock_guard lock(_mutex);
    Refresh();
    auto it = _values.find(key);
    if (it != _values.end()) {
        // Compares length and bytes, so text after an embedded NUL counts.
        if (auto* stored = std::get_if<std::string>(&it->second); stored && *stored == value) return;
    }
    if (_database) _database->WriteString(key, value);
    if (it != _values.end())
        it->second = std::string(value);
    else
        Insert(key, std::string(value));
}

std::int32_t PreferenceStore::GetInt(std::string_view key) const {
    std::lock_guard lock(_mutex);
    Refresh();
    auto it = _values.find(key);
    if (it == _values.end()) return 0;
    auto* stored = std::get_if<std::int32_t>(&it->second);
    // A value of another type is not converted: a key holding 7.0f reads as 0 here, though HasKey
    // reports it present.
    return stored ? *stored : 0;
}

float PreferenceStore::GetFloat(std::string_view key) const {
    std::lock_guard lock(_mutex);
    Refresh();
    auto it = _values.find(key);
    if (it == _values.end()) return 0.0f;
    auto* stored = std::get_if<float>(&it->second);
    return stored ? *stored : 0.0f;
}

// Returns a copy, since another thread may change or reload the map once the lock is gone.
std::string PreferenceStore::GetString(std::string_view key) const {
    std::lock_guard lock(_mutex);
    Refresh();
    auto it = _values.find(key);
    if (it == _values.end()) return {};
    auto* stored = std::get_if<std::string>(&it->second);
    return stored ? *stored : std::string();
}

bool PreferenceStore::HasKey(std::string_view key) const {
    std::lock_guard lock(_mutex);
    Refresh();
    return _values.contains(key);
}

void PreferenceStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(_mutex);
    Refresh();
    // Deletes on disk even when absent here: rows skipped as malformed at open live only in the file.
    if (_database) _database->Delete(key);
    // The removed node refills the pool up to its limit, keeping its key buffer for the next
    // Insert; beyond the limit it is freed.
    if (auto node = _values.extract(key); node && _spareNodes.size() < SPARE_NODES)
        _spareNodes.push_back(std::move(node));
}

namespace {

// The variant is spelled out because the store's Value alias is private to the class.
PrefEntry ToEntry(const std::string& key, const std::variant<std::int32_t, float, std::string>& value) {
    PrefEntry entry;
    entry.Key = key;
    if (auto* i = std::get_if<std::int32_t>(&value)) {
        entry.Type = PrefType::Int;
        entry.Int = *i;
    } else if (auto* f = std::get_if<float>(&value)) {
        entry.Type = PrefType::Float;
        entry.Float = *f;
    } else {
        entry.Type = PrefType::String;
        entry.String = std::get<std::string>(value);
    }
    return entry;
}

}  // namespace

std::vector<PrefEntry> PreferenceStore::Entries() const {
    std::vector<PrefEntry> entries;
    {
        std::lock_guard lock(_mutex);
        Refresh();
        entries.reserve(_values.size());
        for (const auto& [key, value] : _values) entries.push_back(ToEntry(key, value));
    }
    // Sorted after the lock is released, as the entries are copies by now.
    std::sort(entries.begin(), entries.end(),
              [](const PrefEntry& a, const PrefEntry& b) { return a.Key < b.Key; });
    return entries;
}

std::optional<PrefEntry> PreferenceStore::Find(const std::string& key) const {
    std::lock_guard lock(_mutex);
    Refresh();
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return ToEntry(it->first, it->second);
}

bool PreferenceStore::Saves() const {
    std::lock_guard lock(_mutex);
    return _database != nullptr && !_database->Failing();
}

void PreferenceStore::Checkpoint() {
    std::lock_guard lock(_mutex);
    // A batch's commit is still to come; the next checkpoint folds it in.
    if (_database && _batchDepth == 0) _database->Checkpoint();
}

void PreferenceStore::CheckpointSoon() {
    std::lock_guard lock(_mutex);
    // Only the batch's own thread can see a depth above zero, as others wait for the mutex. A
    // request made then is dropped, not remembered.
    if (_database && _batchDepth == 0) _database->CheckpointSoon();
}

}  // namespace Engine
