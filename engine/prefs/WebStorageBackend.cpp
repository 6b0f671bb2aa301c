/*
 * Translates preference writes into text items of a StorageArea, and such items back into entries.
 * The Write methods and Delete build an item, or none for a removal, and hand it to Put, which
 * drops it once saving has stopped, queues it during a batch, or else stores it at once through
 * Apply. CommitBatch sends the queue through the same Apply and undoes it on a refusal. Succeeded
 * and Failed keep _failing, which shows through Failing. ReadEntries goes the other way, and
 * OpenStore runs it before the store exists.
 */
#include "engine/prefs/WebStorageBackend.h"

#include <fmt/format.h>

#include <bit>
#include <charconv>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace Engine {
namespace {

constexpr char HEX[] = "0123456789ABCDEF";

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Escaping leaves no newline or NUL in the key, which LocalStorageArea relies on: it splits its
// key list at newlines and passes C strings.
std::string ItemKey(const std::string& key) {
    return std::string(WebStorageBackend::KEY_PREFIX) + WebStorageBackend::Escape(key);
}

}  // namespace

// The bytes C3 A9 become "%C3%A9", and "50%" becomes "50%25".
std::string WebStorageBackend::Escape(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        // Without the cast a byte from 0x80 up could be negative, and the shift below would index
        // outside HEX.
        auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && b != '%') {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(HEX[b >> 4]);
            out.push_back(HEX[b & 0xF]);
        }
    }
    return out;
}

std::optional<std::string> WebStorageBackend::Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto b = static_cast<unsigned char>(text[i]);
        if (text[i] != '%') {
            // Escape never leaves these bare: the item was not written by us.
            if (b < 0x20 || b >= 0x7F) return std::nullopt;
            out.push_back(text[i]);
            continue;
        }
        // Both digits must be there: for "%41" i + 2 is 2, below the size 3, while "%4" is
        // refused.
        if (i + 2 >= text.size()) return std::nullopt;
        int high = HexDigit(text[i + 1]), low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out.push_back(static_cast<char>(high << 4 | low));
        i += 2;
    }
    return out;
}

// Gives the same text as the three Write methods; a change to the format has to be made in all of
// them and in DecodeValue.
std::string WebStorageBackend::EncodeValue(const PrefEntry& entry) {
    switch (entry.Type) {
        case PrefType::Int:
            return "i" + std::to_string(entry.Int);
        case PrefType::Float:
            return fmt::format("f{:08X}", std::bit_cast<std::uint32_t>(entry.Float));
        case PrefType::String:
            return "s" + Escape(entry.String);
    }
    return {};
}

std::optional<PrefEntry> WebStorageBackend::DecodeValue(std::string_view item) {
    if (item.empty()) return std::nullopt;
    PrefEntry entry;
    std::string_view body = item.substr(1);
    const char* end = body.data() + body.size();
    switch (item[0]) {
        case 'i': {
            entry.Type = PrefType::Int;
            auto [p, ec] = std::from_chars(body.data(), end, entry.Int);
            // The whole body must be the number: "i12x" stops at the x, short of end, and a number
            // too big for the field sets ec.
            if (body.empty() || ec != std::errc{} || p != end) return std::nullopt;
            return entry;
        }
        case 'f': {
            entry.Type = PrefType::Float;
            // Exactly eight hex digits, so bits cannot overflow; "f3F800000" gives 1.0.
            if (body.size() != 8) return std::nullopt;
            std::uint32_t bits = 0;
            auto [p, ec] = std::from_chars(body.data(), end, bits, 16);
            if (ec != std::errc{} || p != end) return std::nullopt;
            entry.Float = std::bit_cast<float>(bits);
            return entry;
        }
        case 's': {
            entry.Type = PrefType::String;
            auto text = Unescape(body);
            if (!text) return std::nullopt;
            entry.String = std::move(*text);
            return entry;
        }
        default:
            return std::nullopt;
    }
}

WebStorageBackend::WebStorageBackend(std::unique_ptr<StorageArea> area) : _area(std::move(area)) {}

std::unique_ptr<PreferenceStore> WebStorageBackend::OpenStore(std::unique_ptr<StorageArea> area) {
    auto backend = std::make_unique<WebStorageBackend>(std::move(area));
    // Read in a statement of its own: as an argument beside std::move(backend) it could run after
    // backend had been emptied.
    auto entries = backend->ReadEntries();
    return PreferenceStore::WithBackend(std::move(backend), std::move(entries));
}

std::vector<PrefEntry> WebStorageBackend::ReadEntries() {
    std::vector<PrefEntry> entries;
    for (const auto& itemKey : _area->Keys()) {
        if (!itemKey.starts_with(KEY_PREFIX)) continue;
        auto key = Unescape(std::string_view(itemKey).substr(KEY_PREFIX.size()));
        auto item = _area->GetItem(itemKey);
        std::optional<PrefEntry> entry;
        if (key && item) entry = DecodeValue(*item);
        if (!entry) {
            Log::Warning(fmt::format("Preferences: skipped the unreadable stored item '{}'", itemKey));
            continue;
        }
        entry->Key = std::move(*key);
        entries.push_back(std::move(*entry));
    }
    return entries;
}

bool WebStorageBackend::Apply(const Change& change) {
    const std::string itemKey = ItemKey(change.Key);
    if (!change.Item) {
        _area->RemoveItem(itemKey);
        return true;
    }
    return _area->SetItem(itemKey, *change.Item);
}

void WebStorageBackend::Put(const std::string& key, std::optional<std::string> item) {
    if (_stopped) return;
    Change change{key, std::move(item)};
    if (_inBatch) {
        _batch.push_back(std::move(change));
        return;
    }
    if (Apply(change))
        Succeeded();
    else
        Failed(key);
}

void WebStorageBackend::BeginBatch() {
    // Batches do not nest: a second call discards what the first has queued.
    _inBatch = true;
    _batch.clear();
}

bool WebStorageBackend::CommitBatch() {
    // Cleared before anything can fail, so writes after a refused commit no longer go to the
    // queue.
    _inBatch = false;
    // With nothing to write, the result tells whether saving works at present; after StopSaving it
    // is false.
    if (_stopped || _batch.empty()) return !Failing();
    // What each item held before, to put back should a later one be refused.
    std::vector<Change> before;
    before.reserve(_batch.size());
    for (const auto& change : _batch) before.push_back({change.Key, _area->GetItem(ItemKey(change.Key))});
    for (std::size_t i = 0; i < _batch.size(); ++i) {
        if (Apply(_batch[i])) continue;
        // A refused item keeps its old value, so undoing starts at i - 1. The old values were all
        // read before the first write, so a key queued twice has its original in both places, and
        // a key that had no item is removed again.
        for (std::size_t k = i; k-- > 0;) Apply(before[k]);
        Failed(_batch[i].Key);
        _batch.clear();
        return false;
    }
    _batch.clear();
    Succeeded();
    return true;
}

void WebStorageBackend::StopSaving() {
    if (_stopped) return;
    _stopped = true;
    // A batch still open is lost too, and its CommitBatch returns false.
    _batch.clear();
    Log::Info("Preferences: Zorel Cubes is open in another tab; this one saves nothing more");
}

void WebStorageBackend::Succeeded() {
    if (!_failing) return;
    _failing = false;
    Log::Info("Preferences: saving to the browser's storage works again");
}

void WebStorageBackend::Failed(const std::string& key) {
    // One line per run of failures, as on the desktop: a value written every frame must not flood the log.
    if (_failing) return;
    _failing = true;
    Log::Error(
        fmt::format("Preferences: the browser's storage refused '{}' (full or disabled); keeping it for "
                    "this session only",
                    key));
}

void WebStorageBackend::WriteInt(const std::string& key, std::int32_t value) {
    Put(key, "i" + std::to_string(value));
}

void WebStorageBackend::WriteFloat(const std::string& key, float value) {
    Put(key, fmt::format("f{:08X}", std::bit_cast<std::uint32_t>(value)));
}

void WebStorageBackend::WriteString(const std::string& key, std::string_view value) {
    Put(key, "s" + Escape(value));
}

void WebStorageBackend::Delete(const std::string& key) {
    Put(key, std::nullopt);
}

}  // namespace Engine
