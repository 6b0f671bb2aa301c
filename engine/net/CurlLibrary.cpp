#include "engine/net/CurlLibrary.h"

#include <fmt/format.h>

#include <map>
#include <memory>
#include <mutex>
#include <variant>

#include "engine/core/SharedLibrary.h"

namespace Engine {
namespace {

// One entry per file asked for: the library, or why it is not there. Entries are never removed, so a
// pointer handed out stays valid, and curl_global_init (not safe beside other threads' use of libcurl)
// runs once, under the lock, before anyone can use the library.
struct Loaded {
    std::mutex Mutex;
    std::map<std::string, std::variant<std::unique_ptr<CurlLibrary>, std::string>, std::less<>> Files;
};

Loaded& Libraries() {
    static Loaded loaded;
    return loaded;
}

using SharedLibrary::Find;

std::variant<std::unique_ptr<CurlLibrary>, std::string> Open(const std::string& file) {
    std::string why;
    void* handle = SharedLibrary::Open(file, &why);
    if (handle == nullptr) return fmt::format("libcurl cannot be loaded: {}", why);
    auto library = std::make_unique<CurlLibrary>();
    std::string missing;
    Find(handle, "curl_global_init", library->GlobalInit, missing);
    Find(handle, "curl_easy_init", library->EasyInit, missing);
    Find(handle, "curl_easy_cleanup", library->EasyCleanup, missing);
    Find(handle, "curl_easy_setopt", library->EasySetopt, missing);
    Find(handle, "curl_easy_getinfo", library->EasyGetinfo, missing);
    Find(handle, "curl_easy_strerror", library->EasyStrerror, missing);
    Find(handle, "curl_multi_init", library->MultiInit, missing);
    Find(handle, "curl_multi_cleanup", library->MultiCleanup, missing);
    Find(handle, "curl_multi_add_handle", library->MultiAddHandle, missing);
    Find(handle, "curl_multi_remove_handle", library->MultiRemoveHandle, missing);
    Find(handle, "curl_multi_perform", library->MultiPerform, missing);
    Find(handle, "curl_multi_poll", library->MultiPoll, missing);
    Find(handle, "curl_multi_wakeup", library->MultiWakeup, missing);
    Find(handle, "curl_multi_info_read", library->MultiInfoRead, missing);
    if (!missing.empty()) return fmt::format("libcurl cannot be loaded: {} has no {}", file, missing);
    if (library->GlobalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return std::string("libcurl failed to start");
    return library;  // the handle stays open to the end of the process
}

}  // namespace

const CurlLibrary* CurlLibrary::Load(const std::string& file, std::string* whyNot) {
    auto& loaded = Libraries();
    std::lock_guard lock(loaded.Mutex);
    auto found = loaded.Files.find(file);
    if (found == loaded.Files.end()) found = loaded.Files.emplace(file, Open(file)).first;
    if (auto* library = std::get_if<std::unique_ptr<CurlLibrary>>(&found->second)) return library->get();
    if (whyNot) *whyNot = std::get<std::string>(found->second);
    return nullptr;
}

const CurlLibrary* CurlLibrary::Default(std::string* whyNot) {
    return Load(ZOREL_CURL_LIBRARY, whyNot);
}

}  // namespace Engine
