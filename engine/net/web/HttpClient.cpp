// The browser's HttpClient: each GET goes through emscripten's fetch API (the page's XMLHttpRequest).
// Its callbacks only record what happened; the update step hands the outcomes to the requests, so
// awaiting routines resume in the same phase, with the same outcomes, as on the desktop. The browser
// verifies TLS and follows redirects itself.
#include "engine/net/HttpClient.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Runtime.h"

namespace Engine {
namespace {

// A transfer that has not finished by then ends as a connection error; so does an answer body larger
// than the cap, which is cut off as soon as its size shows.
constexpr unsigned TOTAL_TIMEOUT_MS = 30'000;
constexpr unsigned long long MAX_BODY_BYTES = 16ull * 1024 * 1024;

// A fetch closed in flight is not aborted by this emscripten, and its request would later write into
// the freed fetch: the request is aborted first, through the fetch library's own table.
// clang-format off
EM_JS(void, zorel_fetch_abort, (unsigned id), {
    var xhr = Fetch.xhrs[id - 1];
    if (xhr) xhr.abort();
});
// clang-format on

}  // namespace

struct HttpClient::Transfer {
    std::shared_ptr<HttpRequest> Request;
    emscripten_fetch_t* Fetch = nullptr;
    bool Finished = false;
    bool TooLarge = false;
    long Status = 0;
    std::string Body;
    std::string Error;

    static Transfer& Of(emscripten_fetch_t* fetch) { return *static_cast<Transfer*>(fetch->userData); }

    void Record(emscripten_fetch_t* fetch) {
        if (Finished) return;
        Finished = true;
        // An HTTP status is an answer; a status of 0 (refused, unreachable, blocked, timed out) is none.
        Status = fetch->status < 1000 ? fetch->status : 0;
        if (Status > 0)
            Body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
        else
            // The page is told no more than that (its status text is not the answer's: there was none).
            Error = "the browser could not reach the server";
    }
};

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
    transfer->Request = request;
    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, "GET");
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attributes.timeoutMSecs = TOTAL_TIMEOUT_MS;
    attributes.userData = transfer.get();
    attributes.onsuccess = [](emscripten_fetch_t* fetch) { Transfer::Of(fetch).Record(fetch); };
    attributes.onerror = [](emscripten_fetch_t* fetch) { Transfer::Of(fetch).Record(fetch); };
    attributes.onprogress = [](emscripten_fetch_t* fetch) {
        if (fetch->totalBytes > MAX_BODY_BYTES || fetch->dataOffset + fetch->numBytes > MAX_BODY_BYTES)
            Transfer::Of(fetch).TooLarge = true;
    };
    transfer->Fetch = emscripten_fetch(&attributes, request->_url.c_str());
    if (!transfer->Fetch) {
        request->_result = HttpResult::ConnectionError;
        request->_error = "the browser could not start the request";
        return request;
    }
    _transfers.push_back(std::move(transfer));
    return request;
}

void HttpClient::UpdateStep() {
    // Finish() removes from the list: walk a snapshot of the ones that are over.
    std::vector<Transfer*> over;
    for (auto& t : _transfers)
        if (t->Finished || t->TooLarge) over.push_back(t.get());
    for (auto* t : over) Finish(*t, 0);
}

void HttpClient::Finish(Transfer& transfer, int) {
    HttpRequest& request = *transfer.Request;
    if (!transfer.Finished || transfer.TooLarge) {
        zorel_fetch_abort(transfer.Fetch->id);
        request._statusCode = 0;
        request._result = HttpResult::ConnectionError;
        request._error =
            transfer.TooLarge ? "the answer is larger than the client takes" : "the request was abandoned";
    } else {
        request._statusCode = transfer.Status;
        request._body = std::move(transfer.Body);
        if (transfer.Status == 0) {
            request._result = HttpResult::ConnectionError;
            request._error = transfer.Error;
        } else {
            request._result = transfer.Status >= 400 ? HttpResult::ProtocolError : HttpResult::Success;
        }
    }
    // Closing an unfinished fetch calls its error callback once more; Record ignores a second outcome.
    transfer.Finished = true;
    emscripten_fetch_close(transfer.Fetch);
    std::erase_if(_transfers, [&](const auto& t) { return t.get() == &transfer; });
}

void HttpClient::Shutdown() {
    while (!_transfers.empty()) {
        auto request = _transfers.front()->Request;
        _transfers.front()->Finished = false;
        Finish(*_transfers.front(), 0);
        request->_error = "the runtime shut down before an answer came";
    }
}

}  // namespace Engine
