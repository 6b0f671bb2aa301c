// LoopbackHttpServer: a small HTTP/1.1 server on 127.0.0.1 for tests of the engine's HTTP GET and
// its users. It listens on a free port from construction to destruction and answers each request
// from a handler on its own thread (Boost.Asio). An answer may be held back until the test releases
// it, which stands in for a slow server without any sleeping.
#pragma once

#include <boost/asio.hpp>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ZorelTest {

class LoopbackHttpServer {
  public:
    struct Response {
        int Status = 200;
        std::string Body;
        std::string ContentType = "application/json";
        bool Held = false;     // sent only after ReleaseHeld()
        bool Unsized = false;  // no Content-Length: the body ends where the connection closes
    };
    using Handler = std::function<Response(const std::string& target)>;

    explicit LoopbackHttpServer(Handler handler)
        : _handler(std::move(handler)),
          _acceptor(_io, boost::asio::ip::tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0)) {
        Accept();
        _thread = std::thread([this] { _io.run(); });
    }
    ~LoopbackHttpServer() {
        // Held and half-read connections close as their sockets go with the server.
        _io.stop();
        _thread.join();
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    unsigned short Port() const { return _acceptor.local_endpoint().port(); }
    std::string BaseAddress() const { return "http://127.0.0.1:" + std::to_string(Port()); }

    /// The request targets (path and query) received so far, in arrival order.
    std::vector<std::string> Targets() const {
        std::lock_guard lock(_mutex);
        return _targets;
    }
    std::size_t HeldCount() const {
        std::lock_guard lock(_mutex);
        return _heldCount;
    }
    /// Sends the held answers, the oldest first.
    void ReleaseHeld() {
        boost::asio::post(_io, [this] {
            auto held = std::move(_held);
            _held.clear();
            {
                std::lock_guard lock(_mutex);
                _heldCount = 0;
            }
            for (auto& h : held) Send(h.Socket, h.Answer);
        });
    }

    /// A loopback port on which nobody listens (bound and closed again at once).
    static unsigned short ClosedPort() {
        boost::asio::io_context io;
        boost::asio::ip::tcp::acceptor probe(io, {boost::asio::ip::address_v4::loopback(), 0});
        auto port = probe.local_endpoint().port();
        probe.close();
        return port;
    }

  private:
    using SocketPtr = std::shared_ptr<boost::asio::ip::tcp::socket>;
    struct Held {
        SocketPtr Socket;
        Response Answer;
    };

    void Accept() {
        _acceptor.async_accept([this](boost::system::error_code error, boost::asio::ip::tcp::socket socket) {
            if (error) return;
            Read(std::make_shared<boost::asio::ip::tcp::socket>(std::move(socket)));
            Accept();
        });
    }

    void Read(SocketPtr socket) {
        auto buffer = std::make_shared<boost::asio::streambuf>();
        boost::asio::async_read_until(*socket, *buffer, "\r\n\r\n",
                                      [this, socket, buffer](boost::system::error_code error, std::size_t) {
                                          if (error) return;
                                          std::istream in(buffer.get());
                                          std::string method, target;
                                          in >> method >> target;
                                          {
                                              std::lock_guard lock(_mutex);
                                              _targets.push_back(target);
                                          }
                                          Response answer = _handler(target);
                                          if (answer.Held) {
                                              _held.push_back({socket, answer});
                                              std::lock_guard lock(_mutex);
                                              ++_heldCount;
                                          } else {
                                              Send(socket, answer);
                                          }
                                      });
    }

    static void Send(SocketPtr socket, const Response& answer) {
        auto text = std::make_shared<std::string>(
            "HTTP/1.1 " + std::to_string(answer.Status) + " Status\r\nContent-Type: " + answer.ContentType +
            (answer.Unsized ? std::string() : "\r\nContent-Length: " + std::to_string(answer.Body.size())) +
            "\r\nConnection: close\r\n\r\n" + answer.Body);
        boost::asio::async_write(*socket, boost::asio::buffer(*text),
                                 [socket, text](boost::system::error_code, std::size_t) {
                                     boost::system::error_code ignored;
                                     socket->shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
                                 });
    }

    Handler _handler;
    boost::asio::io_context _io;
    boost::asio::ip::tcp::acceptor _acceptor;
    std::thread _thread;
    std::vector<Held> _held;  // touched on the server thread only
    mutable std::mutex _mutex;
    std::vector<std::string> _targets;
    std::size_t _heldCount = 0;
};

}  // namespace ZorelTest
