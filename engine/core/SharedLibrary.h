// SharedLibrary: a library opened when a backend is first used instead of bound by the dynamic linker at
// start-up, for the desktop backends whose libraries no frame before their first use needs. Each file
// is opened once per process (RTLD_NOW | RTLD_LOCAL: its symbols stay out of the program's scope) and
// kept open to its end, so the functions found in it stay valid. Header-only, since only the desktop's
// backends include it (the browser has no libraries to open).
#pragma once

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <string>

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

/// Looks `name` up in `handle` into `into`; the first name not found is kept in `missing`.
template <class F>
void Find(void* handle, const char* name, F& into, std::string& missing) {
    into = reinterpret_cast<F>(dlsym(handle, name));
    if (into == nullptr && missing.empty()) missing = name;
}

}  // namespace Engine::SharedLibrary
