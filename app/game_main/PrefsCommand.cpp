/*
 * Implements the prefs tool in two stages. While the command line is parsed, callbacks write the
 * chosen action and its arguments into a PrefsOptions; afterwards RunPrefsCommand opens the store
 * and carries that action out. The exit status is 0 on success, 1 for an absent key or an unsaved
 * change, and 2 for a value that does not parse.
 */
#include "app/game_main/PrefsCommand.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdio>

#include "app/game_main/OptionChecks.h"
#include "engine/core/Log.h"
#include "engine/prefs/DefaultPreferencesFile.h"
#include "engine/prefs/PreferenceStore.h"

namespace Zorel::App {
namespace {

std::string TypeName(Engine::PrefType type) {
    switch (type) {
        case Engine::PrefType::Int:
            return "int";
        case Engine::PrefType::Float:
            return "float";
        case Engine::PrefType::String:
            return "string";
    }
    // Reached only by a value outside the three enumerators.
    return "string";
}

// Gives the same text for get and list. Only the field matching the entry's type is read.
std::string ValueText(const Engine::PrefEntry& e) {
    switch (e.Type) {
        case Engine::PrefType::Int:
            return std::to_string(e.Int);
        case Engine::PrefType::Float:
            return fmt::format("{}", e.Float);  // shortest text that reads back exactly
        case Engine::PrefType::String:
            return e.String;
    }
    return {};
}

}  // namespace

// The options and callbacks keep references to o, so it must outlive the parse. Nothing touches
// the store here.
CLI::App* AddPrefsCommand(CLI::App& app, PrefsOptions& o) {
    auto* prefs = app.add_subcommand("prefs", "Read and edit the saved preferences");
    prefs->add_option("--prefs", o.File, "The preferences database")->check(NonEmptyPath);
    // Exactly one action must follow, so Action is set whenever the parse succeeds with prefs
    // given.
    prefs->require_subcommand(1);
    prefs->add_subcommand("list", "Print KEY<TAB>TYPE<TAB>VALUE per entry, sorted by key")->callback([&o] {
        o.Action = "list";
    });
    auto* get = prefs->add_subcommand("get", "Print one value; exit status 1 when absent");
    get->add_option("KEY", o.Key)->required();
    get->callback([&o] { o.Action = "get"; });
    auto* set = prefs->add_subcommand("set", "Store a value");
    set->add_option("KEY", o.Key)->required();
    // Any other type is refused during the parse, which lets RunPrefsCommand treat whatever is
    // neither int nor float as a string.
    set->add_option("TYPE", o.Type)->required()->check(CLI::IsMember({"int", "float", "string"}));
    set->add_option("VALUE", o.Value)->required();
    set->callback([&o] { o.Action = "set"; });
    auto* del = prefs->add_subcommand("delete", "Remove an entry");
    del->add_option("KEY", o.Key)->required();
    del->callback([&o] { o.Action = "delete"; });
    return prefs;
}

// Carries out the action recorded by the callbacks and returns the process's exit status. It
// expects Action to be one of the four names; with another it would open the store, do nothing and
// return 0.
int RunPrefsCommand(const PrefsOptions& o) {
    // Only the command's own output goes to standard output; problems go to standard error.
    Engine::Log::SetConsole(false);
    // Added before the store opens, so that warnings logged while opening it are printed too. Info
    // lines are dropped. The text is a string_view with no promised terminator, hence the explicit
    // length in the format.
    auto errorListener = Engine::Log::AddListener([](Engine::LogLevel level, std::string_view text) {
        if (level != Engine::LogLevel::Info)
            std::fprintf(stderr, "[%s] %.*s\n", std::string(Engine::LogLevelName(level)).c_str(),
                         static_cast<int>(text.size()), text.data());
    });
    const std::filesystem::path file =
        o.File.empty() ? Engine::DefaultPreferencesFile() : std::filesystem::path(o.File);
    auto store = Engine::PreferenceStore::Open(file);
    int status = 0;
    if (o.Action == "list") {
        for (auto& e : store->Entries())
            std::printf("%s\t%s\t%s\n", e.Key.c_str(), TypeName(e.Type).c_str(), ValueText(e).c_str());
    } else if (o.Action == "get") {
        // An absent key prints nothing, so a script tells it from an empty string by the exit
        // status.
        if (auto e = store->Find(o.Key))
            std::printf("%s\n", ValueText(*e).c_str());
        else
            status = 1;
    } else if (o.Action == "set") {
        const char* begin = o.Value.data();
        const char* end = begin + o.Value.size();
        if (o.Type == "int") {
            std::int32_t v = 0;
            // "2147483648" is one past the largest int32 and sets a range error, "12abc" stops
            // early at the 'a', and an empty value has no digits. All three end with status 2 and
            // leave the store as it was.
            auto [p, ec] = std::from_chars(begin, end, v);
            if (ec != std::errc{} || p != end) {
                std::fprintf(stderr, "prefs: '%s' is not a 32-bit integer\n", o.Value.c_str());
                status = 2;
            } else {
                store->SetInt(o.Key, v);
            }
        } else if (o.Type == "float") {
            float v = 0;
            auto [p, ec] = std::from_chars(begin, end, v);
            // The same whole-text rule as for int: "0.5" is stored, while "0.5s" and the too large
            // "1e50" are refused.
            if (ec != std::errc{} || p != end) {
                std::fprintf(stderr, "prefs: '%s' is not a number\n", o.Value.c_str());
                status = 2;
            } else {
                store->SetFloat(o.Key, v);
            }
        } else {
            store->SetString(o.Key, o.Value);
        }
    } else if (o.Action == "delete") {
        store->DeleteKey(o.Key);
    }
    // A change that stayed in this process's memory is lost as it ends: the caller must hear of it.
    if (status == 0 && (o.Action == "set" || o.Action == "delete") && !store->Saves()) {
        // Reached only when status is still 0, so a value already refused above keeps its status
        // 2.
        std::fprintf(stderr, "prefs: nothing was written to '%s'\n", file.c_str());
        status = 1;
    }
    store->Checkpoint();
    Engine::Log::RemoveListener(errorListener);
    return status;
}

}  // namespace Zorel::App
