// libcurl loaded on first use (the binding itself is SharedLibrary's): a library that is missing, or is
// not libcurl, leaves the HTTP client's requests ending at once as connection errors that say why; and
// the address escaping, which no longer goes through libcurl, still gives its bytes.
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <memory>
#include <string>

#include "engine/net/CurlLibrary.h"
#include "engine/net/HttpClient.h"
#include "engine/net/UrlEscape.h"

namespace Engine {
namespace {

TEST(CurlLibrary, LoadsOnceAndRefusesALibraryThatIsNotLibcurlNamingWhatItLacks) {
    std::string why;
    const CurlLibrary* library = CurlLibrary::Default(&why);
    ASSERT_NE(library, nullptr) << why;
    EXPECT_EQ(CurlLibrary::Default(), library) << "loaded once";
    EXPECT_NE(library->EasyStrerror(CURLE_OK), nullptr);
    EXPECT_EQ(CurlLibrary::Load("libz.so.1", &why), nullptr);
    EXPECT_EQ(why, "libcurl cannot be loaded: libz.so.1 has no curl_global_init");
}

TEST(CurlLibrary, WithoutLibcurlARequestEndsAtOnceAsAConnectionErrorSayingWhy) {
    HttpClient client("libzorel-no-such-curl.so.4");
    auto request = client.Send("http://127.0.0.1:9/never");
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Result(), HttpResult::ConnectionError);
    EXPECT_NE(request->Error().find("libcurl cannot be loaded"), std::string::npos) << request->Error();
    EXPECT_EQ(client.InFlight(), 0u);
    client.UpdateStep();
    client.Shutdown();
    EXPECT_EQ(request->Result(), HttpResult::ConnectionError);
}

TEST(UrlEscape, GivesLibcurlsBytesForEveryByte) {
    std::string every;
    for (int c = 0; c < 256; ++c) every += static_cast<char>(c);
    for (const std::string& text :
         {every, std::string("Sheet 1?#&=/+%~.-_"), std::string("Çetin ünlü"), std::string()}) {
        std::unique_ptr<char, decltype(&curl_free)> theirs(
            curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())), &curl_free);
        ASSERT_NE(theirs, nullptr);
        EXPECT_EQ(EscapeUrlComponent(text), theirs.get());
    }
}

}  // namespace
}  // namespace Engine
