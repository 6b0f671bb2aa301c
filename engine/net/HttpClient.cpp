#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>

#include "engine/core/Runtime.h"

namespace Engine {
namespace {

// curl_global_init is not safe to race with other threads' use of libcurl; once per process suffices.
void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("libcurl failed to start");
    });
}

CURLM* Multi(void* multi) { return static_cast<CURLM*>(multi); }

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

}  // namespace

struct HttpClient::Transfer {
    std::shared_ptr<HttpRequest> Request;
    CURL* Easy = nullptr;
    char ErrorText[CURL_ERROR_SIZE] = {};
};

HttpClient::HttpClient() {
    InitialiseCurlOnce();
    _multi = curl_multi_init();
    if (!_multi) throw std::runtime_error("libcurl could not make a multi handle");
}

HttpClient::~HttpClient() {
    Shutdown();
    curl_multi_cleanup(Multi(_multi));
}

HttpClient& HttpClient::Current() { return Runtime::Current().Service<HttpClient>(); }

std::shared_ptr<HttpRequest> HttpClient::Get(std::string url) { return Current().Send(std::move(url)); }

std::shared_ptr<HttpRequest> HttpClient::Send(std::string url) {
    auto request = std::make_shared<HttpRequest>(std::move(url));
    auto transfer = std::make_unique<Transfer>();
    transfer->Request = request;
    CURL* easy = curl_easy_init();
    if (!easy) {
        request->_result = HttpResult::ConnectionError;
        request->_error = "libcurl could not make a request";
        return request;
    }
    transfer->Easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, request->_url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 32L);
    // libcurl's defaults already verify; stating it keeps a later edit from turning it off unnoticed.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Signals cannot interrupt a game's main thread; names are resolved on libcurl's thread instead.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &request->_body);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->ErrorText);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    if (curl_multi_add_handle(Multi(_multi), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        request->_result = HttpResult::ConnectionError;
        request->_error = "libcurl could not start the request";
        return request;
    }
    _transfers.push_back(std::move(transfer));
    return request;
}

void HttpClient::UpdateStep() {
    if (_transfers.empty()) return;
    int running = 0;
    curl_multi_perform(Multi(_multi), &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(_multi), &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        Finish(*transfer, message->data.result);
    }
}

void HttpClient::Finish(Transfer& transfer, int curlCode) {
    HttpRequest& request = *transfer.Request;
    long status = 0;
    curl_easy_getinfo(transfer.Easy, CURLINFO_RESPONSE_CODE, &status);
    request._statusCode = status;
    if (curlCode != CURLE_OK) {
        request._result = HttpResult::ConnectionError;
        request._error = transfer.ErrorText[0] ? transfer.ErrorText : curl_easy_strerror(static_cast<CURLcode>(curlCode));
    } else if (status >= 400) {
        request._result = HttpResult::ProtocolError;
    } else {
        request._result = HttpResult::Success;
    }
    curl_multi_remove_handle(Multi(_multi), transfer.Easy);
    curl_easy_cleanup(transfer.Easy);
    transfer.Easy = nullptr;
    std::erase_if(_transfers, [&](const auto& t) { return t.get() == &transfer; });
}

void HttpClient::Shutdown() {
    for (auto& transfer : _transfers) {
        curl_multi_remove_handle(Multi(_multi), transfer->Easy);
        curl_easy_cleanup(transfer->Easy);
        transfer->Request->_result = HttpResult::ConnectionError;
        transfer->Request->_error = "the runtime shut down before an answer came";
    }
    _transfers.clear();
}

}  // namespace Engine
