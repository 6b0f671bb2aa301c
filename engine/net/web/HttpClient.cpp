// The browser's HttpClient: each GET goes through emscripten's fetch API (the page's XMLHttpRequest).
// Its callbacks only record what happened; the update step hands the outcomes to the requests, so
// awaiting routines resume in the same phase, with the same outcomes, limits and reasons as on the
// desktop (HttpLimits). The page has no network thread: the browser runs the transfers itself, and
// the transfers in flight are the header's start list. The browser verifies TLS and follows redirects.
#include "engine/net/HttpClient.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <chrono>
#include <cstring>

#include "engine/core/Runtime.h"

namespace Engine {
namespace {

// A fetch closed in flight is not aborted by this emscripten, and its request would later write into
// the freed fetch: the request is aborted first, through the fetch library's own table.
// clang-format off
EM_JS(void, zorel_fetch_abort, (unsigned id), {
    var xhr = Fetch.xhrs[id - 1];
    if (xhr) xhr.abort();
});
// clang-format on

double NowMs() {
    return emscripten_get_now();
}

}  // namespace

struct HttpClient::Transfer {
    std::uint64_t Id = 0;
    HttpLimits Limits;
    emscripten_fetch_t* Fetch = nullptr;
    double StartedMs = 0.0;
    bool Finished = false;
    bool TooLarge = false;
    bool Connected = false;  // the answer's headers came
    long Status = 0;
    std::string Body;
    std::string Error;

    static Transfer& Of(emscripten_fetch_t* fetch) { return *static_cast<Transfer*>(fetch->userData); }

    void Record(emscripten_fetch_t* fetch) {
        if (Finished) return;
        Finished = true;
        // An HTTP status is an answer; a status of 0 (refused, unreachable, blocked) is none.
        Status = fetch->status < 1000 ? fetch->status : 0;
        if (Status > 0)
            Body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
        else
            // The page is told no more than that (its status text is not the answer's: there was none).
            Error = "the browser could not reach the server";
    }
};

// The browser's callbacks run on the main thread: outcomes go straight to their requests, and the
// header's list of finished ones stays empty.
struct HttpClient::Outcome {};

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    Shutdown();
}

HttpClient& HttpClient::Current() {
    return Runtime::Current().Service<HttpClient>();
}

std::shared_ptr<HttpRequest> HttpClient::Get(std::string url) {
    return Current().Send(std::move(url));
}

std::shared_ptr<HttpRequest> HttpClient::Send(std::string url) {
    auto request = std::make_shared<HttpRequest>(std::move(url));
    auto transfer = std::make_unique<Transfer>();
    transfer->Id = _nextId++;
    transfer->Limits = _limits;
    transfer->StartedMs = NowMs();
    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, "GET");
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attributes.userData = transfer.get();
    attributes.onsuccess = [](emscripten_fetch_t* fetch) { Transfer::Of(fetch).Record(fetch); };
    attributes.onerror = [](emscripten_fetch_t* fetch) { Transfer::Of(fetch).Record(fetch); };
    attributes.onprogress = [](emscripten_fetch_t* fetch) {
        auto& t = Transfer::Of(fetch);
        t.Connected = true;
        if (fetch->totalBytes > t.Limits.MaxBodyBytes ||
            fetch->dataOffset + fetch->numBytes > t.Limits.MaxBodyBytes)
            t.TooLarge = true;
    };
    attributes.onreadystatechange = [](emscripten_fetch_t* fetch) {
        if (fetch->readyState >= 2) Transfer::Of(fetch).Connected = true;  // HEADERS_RECEIVED
    };
    transfer->Fetch = emscripten_fetch(&attributes, request->_url.c_str());
    if (!transfer->Fetch) {
        request->_result = HttpResult::ConnectionError;
        request->_error = "the browser could not start the request";
        return request;
    }
    _open[transfer->Id] = request;
    _toStart.push_back(std::move(transfer));
    return request;
}

void HttpClient::UpdateStep() {
    const double now = NowMs();
    for (std::size_t i = 0; i < _toStart.size();) {
        Transfer& t = *_toStart[i];
        const double elapsed = now - t.StartedMs;
        std::string cutOff;
        if (t.TooLarge)
            cutOff = HttpTooLargeText(t.Limits);
        else if (!t.Finished && !t.Connected &&
                 elapsed >= static_cast<double>(t.Limits.ConnectTimeout.count()))
            cutOff = HttpConnectTimeoutText(t.Limits);
        else if (!t.Finished && elapsed >= static_cast<double>(t.Limits.TotalTimeout.count()))
            cutOff = HttpTotalTimeoutText(t.Limits);
        if (!t.Finished && cutOff.empty()) {
            ++i;
            continue;
        }
        auto found = _open.find(t.Id);
        HttpRequest& request = *found->second;
        if (!cutOff.empty()) {
            zorel_fetch_abort(t.Fetch->id);
            request._result = HttpResult::ConnectionError;
            request._error = std::move(cutOff);
        } else {
            request._statusCode = t.Status;
            request._body = std::move(t.Body);
            if (t.Status == 0) {
                request._result = HttpResult::ConnectionError;
                request._error = std::move(t.Error);
            } else {
                request._result = t.Status >= 400 ? HttpResult::ProtocolError : HttpResult::Success;
            }
        }
        // Closing an unfinished fetch calls its error callback once more; Record ignores a second outcome.
        t.Finished = true;
        emscripten_fetch_close(t.Fetch);
        _open.erase(found);
        _toStart.erase(_toStart.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void HttpClient::Shutdown() {
    for (auto& t : _toStart) {
        if (!t->Finished) zorel_fetch_abort(t->Fetch->id);
        t->Finished = true;
        emscripten_fetch_close(t->Fetch);
    }
    _toStart.clear();
    for (auto& [id, request] : _open) {
        request->_result = HttpResult::ConnectionError;
        request->_error = HttpShutDownText();
    }
    _open.clear();
}

}  // namespace Engine
