// CurlLibrary: the libcurl functions the HTTP client calls, looked up in the library when the first
// client is made instead of bound by the dynamic linker at start-up. libcurl brings two dozen libraries
// of its own (TLS, HTTP/2, LDAP, Kerberos, IDN...), the largest part of what the game would otherwise
// map and bind before its first frame, for a client most runs never make. A library that cannot be
// loaded leaves the client's requests ending as connection errors, saying why.
#pragma once

#include <curl/curl.h>

#include <string>

namespace Engine {

struct CurlLibrary {
    static constexpr const char* Name = "libcurl";

    CURLcode (*GlobalInit)(long flags) = nullptr;
    CURL* (*EasyInit)() = nullptr;
    void (*EasyCleanup)(CURL*) = nullptr;
    CURLcode (*EasySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*EasyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*EasyStrerror)(CURLcode) = nullptr;
    CURLM* (*MultiInit)() = nullptr;
    CURLMcode (*MultiCleanup)(CURLM*) = nullptr;
    CURLMcode (*MultiAddHandle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*MultiRemoveHandle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*MultiPerform)(CURLM*, int*) = nullptr;
    CURLMcode (*MultiPoll)(CURLM*, curl_waitfd[], unsigned, int, int*) = nullptr;
    CURLMcode (*MultiWakeup)(CURLM*) = nullptr;
    CURLMsg* (*MultiInfoRead)(CURLM*, int*) = nullptr;

    /// The library at `file` (a name the dynamic loader looks up, or a path), loaded and started
    /// (curl_global_init) once per process and kept to its end; nullptr when it cannot be, with the
    /// reason in `whyNot`. Safe to call from any thread.
    static const CurlLibrary* Load(const std::string& file, std::string* whyNot = nullptr);
    /// The libcurl the program was built against.
    static const CurlLibrary* Default(std::string* whyNot = nullptr);

    // The table's entries for SharedLibrary::Bind.
    template <class Bind>
    void Symbols(Bind bind);
    std::string Start() const;
};

}  // namespace Engine
