/*
 * Runs HTTP GETs through libcurl's multi interface on one background thread and hands the results
 * back when UpdateStep is called. Send keeps the request in _open under its id and queues a
 * Transfer in _toStart; RunNetwork starts it and puts its end into _finished as an Outcome, which
 * UpdateStep moves into the request of the same id. _mutex guards _toStart, _finished and
 * _stopping. _open has no lock, so Send, UpdateStep and Shutdown must stay on one thread.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/net/CurlLibrary.h"

namespace Engine {
namespace {

CURLM* Multi(void* multi) {
    return static_cast<CURLM*>(multi);
}

}  // namespace

// One request on the network thread: its own copy of what it reads and fills, so that the request
// object itself is touched by the main thread only.
struct HttpClient::Transfer {
    std::uint64_t Id = 0;
    std::string Url;
    HttpLimits Limits;
    const CurlLibrary* Curl = nullptr;
    CURL* Easy = nullptr;
    std::string Body;
    bool TooLarge = false;
    char ErrorText[CURL_ERROR_SIZE] = {};

    // The handle goes while Body and ErrorText, which libcurl was pointed at, still exist. It must
    // have left the multi handle by then.
    ~Transfer() {
        if (Easy != nullptr) Curl->EasyCleanup(Easy);
    }

    // libcurl hands over the body in pieces, so the cap is tested before each one is kept: with a
    // cap of 1000 and 900 held, 100 more bytes fit and 101 end the transfer. This also stops a
    // body that declared no length.
    static std::size_t Append(char* data, std::size_t size, std::size_t count, void* user) {
        auto& transfer = *static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        if (transfer.Body.size() + bytes > transfer.Limits.MaxBodyBytes) {
            transfer.TooLarge = true;
            return CURL_WRITEFUNC_ERROR;  // ends the transfer at once, unread
        }
        transfer.Body.append(data, bytes);
        return bytes;
    }
};

// Names its request by id, so the network thread never holds the request itself. The default
// result lets the failing branches set only the text.
struct HttpClient::Outcome {
    std::uint64_t Id = 0;
    HttpResult Result = HttpResult::ConnectionError;
    long StatusCode = 0;
    std::string Body;
    std::string Error;
};

HttpClient::HttpClient() : HttpClient(std::string()) {}

// A library that cannot be loaded is no exception here: the reason stays in _unavailable, and Send
// answers every request with it.
HttpClient::HttpClient(const std::string& curlLibrary) {
    _curl = curlLibrary.empty() ? CurlLibrary::Default(&_unavailable)
                                : CurlLibrary::Load(curlLibrary, &_unavailable);
    if (_curl == nullptr) return;
    _multi = _curl->MultiInit();
    if (!_multi) throw std::runtime_error("libcurl could not make a multi handle");
}

// The thread uses the multi handle until it is joined, so the clean-up comes second.
HttpClient::~HttpClient() {
    Shutdown();
    if (_multi) _curl->MultiCleanup(Multi(_multi));
}

HttpClient& HttpClient::Current() {
    return Runtime::Current().Service<HttpClient>();
}

std::shared_ptr<HttpRequest> HttpClient::Get(std::string url) {
    return Current().Send(std::move(url));
}

// A request that fails before it is queued comes back already ended and never enters _open.
std::shared_ptr<HttpRequest> HttpClient::Send(std::string url) {
    auto request = std::make_shared<HttpRequest>(std::move(url));
    auto transfer = std::make_unique<Transfer>();
    transfer->Id = _nextId++;
    transfer->Url = request->_url;
    transfer->Limits = _limits;
    if (_curl == nullptr) {
        request->_result = HttpResult::ConnectionError;
        request->_error = _unavailable;
        return request;
    }
    transfer->Curl = _curl;
    CURL* easy = _curl->EasyInit();
    if (!easy) {
        request->_result = HttpResult::ConnectionError;
        request->_error = "libcurl could not make a request";
        return request;
    }
    transfer->Easy = easy;
    _curl->EasySetopt(easy, CURLOPT_URL, transfer->Url.c_str());
    _curl->EasySetopt(easy, CURLOPT_HTTPGET, 1L);
    _curl->EasySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects have a list of their own; libcurl's default for it also lets FTP through.
    _curl->EasySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    _curl->EasySetopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    _curl->EasySetopt(easy, CURLOPT_MAXREDIRS, 32L);
    // libcurl's defaults already verify; stating it keeps a later edit from turning it off unnoticed.
    _curl->EasySetopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    _curl->EasySetopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Signals cannot interrupt a game's threads; names are resolved on libcurl's thread instead.
    _curl->EasySetopt(easy, CURLOPT_NOSIGNAL, 1L);
    _curl->EasySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(_limits.ConnectTimeout.count()));
    _curl->EasySetopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(_limits.TotalTimeout.count()));
    // A declared length over the cap is refused before any of the body is read.
    _curl->EasySetopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_limits.MaxBodyBytes));
    _curl->EasySetopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Append);
    // These raw pointers stay good when the transfer is queued: only the unique_ptr moves, not the
    // object.
    _curl->EasySetopt(easy, CURLOPT_WRITEDATA, transfer.get());
    _curl->EasySetopt(easy, CURLOPT_ERRORBUFFER, transfer->ErrorText);
    _curl->EasySetopt(easy, CURLOPT_PRIVATE, transfer.get());

    // Must precede the move below, which leaves `transfer` null. The shared pointer keeps the
    // request alive even if the caller drops it.
    _open.emplace(transfer->Id, request);
    {
        std::lock_guard lock(_mutex);
        _toStart.push_back(std::move(transfer));
    }
    EnsureThread();
    _curl->MultiWakeup(Multi(_multi));
    return request;
}

void HttpClient::EnsureThread() {
    // Started on first use: most runtimes (every test world, every headless run) never send a request.
    if (!_network.joinable()) _network = std::thread([this] { RunNetwork(); });
}

void HttpClient::RunNetwork() {
    CURLM* multi = Multi(_multi);
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> running;
    auto finish = [&](Transfer& transfer, CURLcode code) {
        Outcome outcome;
        outcome.Id = transfer.Id;
        _curl->EasyGetinfo(transfer.Easy, CURLINFO_RESPONSE_CODE, &outcome.StatusCode);
        // CURLE_OK means that an answer came, whatever its status: a 404 becomes ProtocolError and
        // keeps its body.
        if (code == CURLE_OK) {
            outcome.Result = outcome.StatusCode >= 400 ? HttpResult::ProtocolError : HttpResult::Success;
            outcome.Body = std::move(transfer.Body);
        } else if (transfer.TooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            outcome.Error = HttpTooLargeText(transfer.Limits);
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            // Both time limits end with the same code. A connect time still at 0 means that no
            // connection was made, so the connect limit is the one named.
            curl_off_t connected = 0;
            _curl->EasyGetinfo(transfer.Easy, CURLINFO_CONNECT_TIME_T, &connected);
            outcome.Error = connected > 0 ? HttpTotalTimeoutText(transfer.Limits)
                                          : HttpConnectTimeoutText(transfer.Limits);
        } else {
            outcome.Error = transfer.ErrorText[0] ? transfer.ErrorText : _curl->EasyStrerror(code);
        }
        std::lock_guard lock(_mutex);
        _finished.push_back(std::move(outcome));
    };

    for (;;) {
        std::vector<std::unique_ptr<Transfer>> starting;
        {
            std::lock_guard lock(_mutex);
            if (_stopping) break;
            // Swapped out so that libcurl runs without the lock and Send does not wait for it.
            starting.swap(_toStart);
        }
        for (auto& transfer : starting) {
            if (_curl->MultiAddHandle(multi, transfer->Easy) != CURLM_OK) {
                finish(*transfer, CURLE_FAILED_INIT);
                continue;
            }
            running.emplace(transfer->Easy, std::move(transfer));
        }
        int stillRunning = 0;
        _curl->MultiPerform(multi, &stillRunning);
        int queued = 0;
        while (CURLMsg* message = _curl->MultiInfoRead(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            auto found = running.find(message->easy_handle);
            if (found == running.end()) continue;
            // Copied first: the message does not outlive the handle's removal from the multi
            // handle.
            const CURLcode code = message->data.result;
            _curl->MultiRemoveHandle(multi, found->first);
            finish(*found->second, code);
            running.erase(found);
        }
        // Woken early by a new request or by the shut-down; the bound only paces libcurl's timers.
        _curl->MultiPoll(multi, nullptr, 0, 1000, nullptr);
    }
    // Taken out before `running` destroys the transfers and their handles. These get no Outcome;
    // Shutdown ends their requests.
    for (auto& [easy, transfer] : running) _curl->MultiRemoveHandle(multi, easy);
}

void HttpClient::UpdateStep() {
    if (_open.empty()) return;
    std::vector<Outcome> finished;
    {
        std::lock_guard lock(_mutex);
        finished.swap(_finished);
    }
    for (auto& outcome : finished) {
        auto found = _open.find(outcome.Id);
        if (found == _open.end()) continue;
        HttpRequest& request = *found->second;
        request._statusCode = outcome.StatusCode;
        request._body = std::move(outcome.Body);
        request._error = std::move(outcome.Error);
        request._result = outcome.Result;
        // Comes last, as it may free the request that `request` refers to.
        _open.erase(found);
    }
}

// The lock is released before the join, since the thread needs it to see _stopping. Resetting the
// flag afterwards lets a later Send start a new thread.
void HttpClient::StopNetwork() {
    if (!_network.joinable()) return;
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _curl->MultiWakeup(Multi(_multi));
    _network.join();
    std::lock_guard lock(_mutex);
    _toStart.clear();
    _finished.clear();
    _stopping = false;
}

// A request whose outcome arrived but was not yet picked up by UpdateStep also ends with the
// shut-down error, because StopNetwork discards _finished.
void HttpClient::Shutdown() {
    StopNetwork();
    for (auto& [id, request] : _open) {
        request->_result = HttpResult::ConnectionError;
        request->_error = HttpShutDownText();
    }
    _open.clear();
}

}  // namespace Engine
