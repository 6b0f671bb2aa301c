// libcrypto opened when the save cipher is first used (the binding itself is SharedLibrary's): the cipher
// works through it, and a library that is not libcrypto is refused, saying what it lacks.
#include <gtest/gtest.h>

#include <string>

#include "game/save/CipherLibrary.h"
#include "game/save/CryptoLibrary.h"

namespace Zorel::Save {
namespace {

TEST(CryptoLibrary, LoadsOnceAndRefusesALibraryThatIsNotLibcryptoNamingWhatItLacks) {
    std::string why;
    const CryptoLibrary* library = CryptoLibrary::Default(&why);
    ASSERT_NE(library, nullptr) << why;
    EXPECT_EQ(CryptoLibrary::Default(), library) << "loaded once";
    // Through it, the known MD5 of "abc".
    auto digest = CipherLibrary::Md5("abc");
    ASSERT_EQ(digest.size(), 16u);
    EXPECT_EQ(digest[0], 0x90);
    EXPECT_EQ(digest[15], 0x72);

    EXPECT_EQ(CryptoLibrary::Load("libz.so.1", &why), nullptr);
    EXPECT_EQ(why, "libcrypto cannot be loaded: libz.so.1 has no EVP_Digest");
}

}  // namespace
}  // namespace Zorel::Save
