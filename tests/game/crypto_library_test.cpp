// libcrypto opened when the save cipher is first used: a library that is missing, or is not libcrypto,
// is refused with the reason (each cipher call then fails as a failing cipher does), the same every time.
#include <gtest/gtest.h>

#include <string>

#include "game/save/CipherLibrary.h"
#include "game/save/CryptoLibrary.h"

namespace Zorel::Save {
namespace {

TEST(CryptoLibrary, ALibraryThatCannotBeUsedIsRefusedWithTheReasonEveryTime) {
    struct Case {
        std::string File;
        std::string Reason;
    };
    for (const auto& c :
         {Case{"libzorel-no-such-crypto.so.3", "libcrypto cannot be loaded: libzorel-no-such-crypto.so.3"},
          Case{"libz.so.1", "libcrypto cannot be loaded: libz.so.1 has no EVP_Digest"}}) {
        SCOPED_TRACE(c.File);
        for (int attempt = 0; attempt < 2; ++attempt) {
            std::string why;
            EXPECT_EQ(CryptoLibrary::Load(c.File, &why), nullptr);
            EXPECT_NE(why.find(c.Reason), std::string::npos) << why;
        }
    }
    std::string why;
    const CryptoLibrary* library = CryptoLibrary::Default(&why);
    ASSERT_NE(library, nullptr) << why;
    EXPECT_EQ(CryptoLibrary::Default(), library) << "loaded once";
    // Through it, the known MD5 of "abc".
    auto digest = CipherLibrary::Md5("abc");
    ASSERT_EQ(digest.size(), 16u);
    EXPECT_EQ(digest[0], 0x90);
    EXPECT_EQ(digest[15], 0x72);
}

}  // namespace
}  // namespace Zorel::Save
