// SharedLibrary: a library opened when a backend is first used instead of bound by the dynamic linker at
// start-up, for the desktop backends whose libraries no frame before their first use needs. Each file
// is opened once per process (RTLD_NOW | RTLD_LOCAL: its symbols stay out of the program's scope) and
// kept open to its end, so the functions found in it stay valid. Header-only, since only the desktop's
// backends include it (the browser has no libraries to open).
//
// A backend describes the functions it calls as a table, a struct of function pointers that names its
// library and lists each pointer with its symbol:
//
//   struct ZLibrary {
//       static constexpr const char* Name = "zlib";
//       const char* (*Version)() = nullptr;
//       template <class Bind>
//       void Symbols(Bind bind) { bind("zlibVersion", Version); }
//       // Optional: run once, under the table's lock, after every symbol was found; an error text
//       // refuses the library.
//       std::string Start() { return ""; }
//   };
//
// and Bind<ZLibrary>(file) gives the one table of that file for the whole process.
#pragma once

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <variant>

namespace Engine::SharedLibrary {

/// The handle of `file` (a name the dynamic loader looks up, or a path); nullptr when it cannot be
/// opened, with the loader's reason in `whyNot`. Safe to call from any thread.
inline void* Open(const std::string& file, std::string* whyNot = nullptr) {
    struct Opened {
        void* Handle = nullptr;
        std::string Error;
    };
    static std::mutex mutex;
    static std::map<std::string, Opened, std::less<>> opened;
    std::lock_guard lock(mutex);
    auto found = opened.find(file);
    if (found == opened.end()) {
        Opened entry;
        entry.Handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (entry.Handle == nullptr) {
            const char* error = dlerror();
            entry.Error = error ? error : file + ": cannot be opened";
        }
        found = opened.emplace(file, std::move(entry)).first;
    }
    if (found->second.Handle == nullptr && whyNot) *whyNot = found->second.Error;
    return found->second.Handle;
}

namespace Detail {

// Looks `name` up in `handle` into `into`; the first name not found is kept in `missing`.
template <class F>
void Find(void* handle, const char* name, F& into, std::string& missing) {
    into = reinterpret_cast<F>(dlsym(handle, name));
    if (into == nullptr && missing.empty()) missing = name;
}

template <class Table>
using Bound = std::variant<std::unique_ptr<Table>, std::string>;

template <class Table>
Bound<Table> BindOnce(const std::string& file) {
    const std::string refused = std::string(Table::Name) + " cannot be loaded: ";
    std::string why;
    void* handle = Open(file, &why);
    if (handle == nullptr) return refused + why;
    auto table = std::make_unique<Table>();
    std::string missing;
    table->Symbols([&](const char* name, auto& into) { Find(handle, name, into, missing); });
    if (!missing.empty()) return refused + file + " has no " + missing;
    if constexpr (requires { table->Start(); }) {
        if (std::string error = table->Start(); !error.empty()) return error;
    }
    return table;  // the handle stays open to the end of the process
}

}  // namespace Detail

/// The table of `file`, bound (and started) once per process and kept to its end; nullptr when the
/// file cannot be opened, lacks a symbol or refuses to start, with the reason in `whyNot`, the same
/// every time. Safe to call from any thread.
template <class Table>
const Table* Bind(const std::string& file, std::string* whyNot = nullptr) {
    static std::mutex mutex;
    // Never removed: a table handed out stays valid. Binding under the lock lets Start do what is not
    // safe beside other threads' use of the library, before anyone can use it.
    static std::map<std::string, Detail::Bound<Table>, std::less<>> bound;
    std::lock_guard lock(mutex);
    auto found = bound.find(file);
    if (found == bound.end()) found = bound.emplace(file, Detail::BindOnce<Table>(file)).first;
    if (auto* table = std::get_if<std::unique_ptr<Table>>(&found->second)) return table->get();
    if (whyNot) *whyNot = std::get<std::string>(found->second);
    return nullptr;
}

}  // namespace Engine::SharedLibrary
