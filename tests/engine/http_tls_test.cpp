// The engine's HTTP GET verifies TLS peers: a server on 127.0.0.1 whose certificate no authority signed
// is refused as a connection error, and nothing is read from it.
#include <gtest/gtest.h>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

#include <unistd.h>

#include "engine/core/Runtime.h"
#include "engine/net/HttpClient.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;
namespace asio = boost::asio;

// Answers every request that gets through its TLS handshake with 200, so a client that skipped the
// certificate check would read a success.
class SelfSignedServer {
  public:
    SelfSignedServer(const fs::path& certificate, const fs::path& key)
        : _context(asio::ssl::context::tls_server), _acceptor(_io, {asio::ip::address_v4::loopback(), 0}) {
        _context.use_certificate_chain_file(certificate.string());
        _context.use_private_key_file(key.string(), asio::ssl::context::pem);
        Accept();
        _thread = std::thread([this] { _io.run(); });
    }
    ~SelfSignedServer() {
        _io.stop();
        _thread.join();
    }
    unsigned short Port() const { return _acceptor.local_endpoint().port(); }
    int Handshakes() const { return _handshakes; }

  private:
    using Stream = asio::ssl::stream<asio::ip::tcp::socket>;
    void Accept() {
        _acceptor.async_accept([this](boost::system::error_code error, asio::ip::tcp::socket socket) {
            if (error) return;
            auto stream = std::make_shared<Stream>(std::move(socket), _context);
            stream->async_handshake(
                asio::ssl::stream_base::server, [this, stream](boost::system::error_code e) {
                    if (e) return;
                    ++_handshakes;
                    static const std::string answer =
                        "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
                    asio::async_write(*stream, asio::buffer(answer),
                                      [stream](boost::system::error_code, std::size_t) {});
                });
            Accept();
        });
    }
    asio::io_context _io;
    asio::ssl::context _context;
    asio::ip::tcp::acceptor _acceptor;
    std::thread _thread;
    std::atomic<int> _handshakes = 0;
};

TEST(HttpTls, ACertificateNoAuthoritySignedIsRefused) {
    if (std::system("command -v openssl > /dev/null") != 0) GTEST_SKIP() << "no openssl command line";
    auto dir = fs::temp_directory_path() / ("zorel_tls_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto cert = dir / "cert.pem", key = dir / "key.pem";
    // A certificate for the very address asked for, so that only the missing signature can fail it.
    std::string command =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
        "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
        key.string() + "' -out '" + cert.string() + "' 2> /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    {
        SelfSignedServer server(cert, key);
        Runtime rt;
        auto request = HttpClient::Get("https://127.0.0.1:" + std::to_string(server.Port()) + "/");
        for (int i = 0; i < 5'000'000 && !request->IsDone(); ++i) {
            rt.Frame(1.0 / 60.0);
            std::this_thread::yield();
        }
        ASSERT_TRUE(request->IsDone());
        EXPECT_EQ(request->Result(), HttpResult::ConnectionError);
        EXPECT_TRUE(request->Body().empty());
        EXPECT_NE(request->Error().find("certificate"), std::string::npos) << request->Error();
        EXPECT_EQ(server.Handshakes(), 0);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace Engine
