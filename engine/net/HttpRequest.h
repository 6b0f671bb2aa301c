// HttpRequest: one HTTP GET, in flight or finished. The HttpClient service runs it and fills in the
// outcome in the update step; routines wait for it with Completion(). Shared between the two, so a
// request outlives whichever side lets go first.
#pragma once

#include <memory>
#include <string>

#include "engine/core/CancellationToken.h"
#include "engine/task/Waits.h"

namespace Engine {

enum class HttpResult {
    InProgress,
    Success,          // an answer with a status below 400
    ConnectionError,  // no answer: refused, unreachable, name not found, TLS failure, broken transfer
    ProtocolError,    // the server answered with an HTTP error status (400 and up)
};

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
  public:
    explicit HttpRequest(std::string url) : _url(std::move(url)) {}
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    /// The address as given. It may carry credentials in its query, so it is not for the log.
    const std::string& Url() const { return _url; }

    bool IsDone() const { return _result != HttpResult::InProgress; }
    HttpResult Result() const { return _result; }
    /// The status of the last answer; 0 when none came.
    long StatusCode() const { return _statusCode; }
    const std::string& Body() const { return _body; }
    /// Why a connection error happened (libcurl's text; it names no part of the address's query).
    const std::string& Error() const { return _error; }

    /// Resumes the awaiting routine in the first update step after the request finished. The wait keeps
    /// the request alive.
    WaitUntil Completion(CancellationToken token = {}) const {
        return WaitUntil([self = shared_from_this()] { return self->IsDone(); }, std::move(token));
    }

  private:
    friend class HttpClient;

    std::string _url;
    HttpResult _result = HttpResult::InProgress;
    long _statusCode = 0;
    std::string _body;
    std::string _error;
};

}  // namespace Engine
