#include "engine/net/CurlLibrary.h"

#include "engine/core/SharedLibrary.h"

namespace Engine {

template <class Bind>
void CurlLibrary::Symbols(Bind bind) {
    bind("curl_global_init", GlobalInit);
    bind("curl_easy_init", EasyInit);
    bind("curl_easy_cleanup", EasyCleanup);
    bind("curl_easy_setopt", EasySetopt);
    bind("curl_easy_getinfo", EasyGetinfo);
    bind("curl_easy_strerror", EasyStrerror);
    bind("curl_multi_init", MultiInit);
    bind("curl_multi_cleanup", MultiCleanup);
    bind("curl_multi_add_handle", MultiAddHandle);
    bind("curl_multi_remove_handle", MultiRemoveHandle);
    bind("curl_multi_perform", MultiPerform);
    bind("curl_multi_poll", MultiPoll);
    bind("curl_multi_wakeup", MultiWakeup);
    bind("curl_multi_info_read", MultiInfoRead);
}

// curl_global_init is not safe beside other threads' use of libcurl: the binder runs this under its
// lock, once, before anyone can use the library.
std::string CurlLibrary::Start() const {
    return GlobalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK ? std::string() : "libcurl failed to start";
}

const CurlLibrary* CurlLibrary::Load(const std::string& file, std::string* whyNot) {
    return SharedLibrary::Bind<CurlLibrary>(file, whyNot);
}

const CurlLibrary* CurlLibrary::Default(std::string* whyNot) {
    return Load(ZOREL_CURL_LIBRARY, whyNot);
}

}  // namespace Engine
