// The string cipher: known answers from the openssl command line, block arithmetic, the password's
// ASCII form, failures at the byte level and in Base64, and the default password from the content.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene_io/Resources.h"
#include "game/save/Cryptography.h"

namespace Zorel::Save {

struct Secret {
    int Gold = 0;
    std::string Owner;
    std::vector<std::string> Keys;
    friend bool operator==(const Secret&, const Secret&) = default;
};
BOOST_DESCRIBE_STRUCT(Secret, (), (Gold, Owner, Keys))

struct Undescribed {
    int Hidden = 0;
};

struct CryptographyTestAccess {
    static std::string EncryptString(const Cryptography& c, std::string_view text) {
        return c.EncryptString(text);
    }
};

namespace {

namespace fs = std::filesystem;

std::string Encrypt(const std::string& password, std::string_view text) {
    return CryptographyTestAccess::EncryptString(Cryptography(password), text);
}

std::size_t CipherBytes(const std::string& base64) {
    std::size_t pad = base64.ends_with("==") ? 2 : base64.ends_with("=") ? 1 : 0;
    return base64.size() / 4 * 3 - pad;
}

// Runs a shell command and returns its standard output without the trailing newline.
std::string Shell(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    if (pclose(pipe) != 0) return "<failed: " + command + ">";
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

class OpensslCommandLine : public ::testing::Test {
  protected:
    Engine::Runtime world;
    void SetUp() override {
        if (Shell("command -v openssl").empty()) GTEST_SKIP() << "no openssl command line";
        dir = fs::temp_directory_path() / ("zorel_crypto_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    fs::path Write(const std::string& name, std::string_view bytes) {
        auto path = dir / name;
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // What `openssl enc` makes of the text under the key and vector that the password's ASCII form
    // gives: MD5 of those bytes as the two-key Triple DES key, its first 8 bytes as the vector.
    std::string Expected(std::string_view asciiPassword, std::string_view text) {
        auto passwordFile = Write("password", asciiPassword);
        auto textFile = Write("text", text);
        std::string md5 = Shell("openssl dgst -md5 -r < '" + passwordFile.string() + "' | cut -c1-32");
        return Shell("openssl enc -des-ede-cbc -K " + md5 + " -iv " + md5.substr(0, 16) +
                     " -base64 -A -in '" + textFile.string() + "'");
    }
    fs::path dir;
};

TEST_F(OpensslCommandLine, EncryptStringMatchesTheStandardAlgorithms) {
    struct Case {
        std::string Password;
        std::string AsciiPassword;  // what the key is derived from
        std::string Text;
    };
    const Case cases[] = {
        {"secret", "secret", "Hello, World!"},
        {"secret", "secret", ""},
        {"secret", "secret", "12345678"},  // exactly one block: a whole padding block follows
        {"Zörel#Küb3s", "Z?rel#K?b3s", "<int>42</int>"},
        {"", "", "no password at all"},
        {"p\xF0\x9F\x98\x80w", "p?w", "a character beyond 16 bits counts as one ?"},
        {"k", "k", "Grüße, 世界 — UTF-8 text of several bytes per character"},
        {"long password of many characters", "long password of many characters", std::string(1000, 'x')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Encrypt(c.Password, c.Text), Expected(c.AsciiPassword, c.Text))
            << "password '" << c.Password << "', text '" << c.Text.substr(0, 40) << "'";
    }
}

TEST_F(OpensslCommandLine, DecryptStringReadsWhatTheCommandLineEncrypted) {
    const std::string text = "ciphertext from elsewhere, ünïcödé included";
    EXPECT_EQ(Cryptography("Zörel#Küb3s").DecryptString(Expected("Z?rel#K?b3s", text)), text);
}

TEST(Cryptography, FixedVectorsWithoutTheCommandLine) {
    Engine::Runtime world;  // the culture, generator and assets the code reads are the world's
    // M=$(printf 'secret' | openssl dgst -md5 -r | cut -c1-32)
    // printf 'Hello' | openssl enc -des-ede-cbc -K $M -iv ${M:0:16} -base64 -A
    EXPECT_EQ(Encrypt("secret", "Hello"), "AJWdPpauu6o=");
    // the same with an empty input
    EXPECT_EQ(Encrypt("secret", ""), "H/KWaE173vk=");
}

TEST(Cryptography, CiphertextIsWholeBlocksWithAtLeastOneOfPadding) {
    Engine::Runtime world;  // the culture, generator and assets the code reads are the world's
    for (std::size_t n : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 100u}) {
        std::string text(n, 'a');
        std::string base64 = Encrypt("pw", text);
        EXPECT_EQ(CipherBytes(base64), 8 * (n / 8 + 1)) << n << " bytes";
        EXPECT_EQ(base64.find('\n'), std::string::npos);
        EXPECT_EQ(Cryptography("pw").DecryptString(base64), text) << n << " bytes";
    }
    std::string empty = Encrypt("pw", "");
    EXPECT_EQ(empty.size(), 12u);
    EXPECT_TRUE(empty.ends_with("="));
}

TEST(Cryptography, DeterministicAndBlindToWhichNonAsciiCharacterIsUsed) {
    Engine::Runtime world;  // the culture, generator and assets the code reads are the world's
    EXPECT_EQ(Encrypt("pässword", "text"), Encrypt("pässword", "text"));
    EXPECT_EQ(Encrypt("pässword", "text"), Encrypt("pøssword", "text"));
    EXPECT_EQ(Encrypt("pässword", "text"), Encrypt("p?ssword", "text"));
    EXPECT_NE(Encrypt("password", "text"), Encrypt("p?ssword", "text"));
}

TEST(Cryptography, ByteLevelFailuresGiveEmptyOrUnreadableText) {
    Engine::Runtime world;  // the culture, generator and assets the code reads are the world's
    std::string base64 = Encrypt("right", "a text long enough for several blocks");
    // Another password fails the padding check (empty text) or, by rare chance, passes it and gives
    // unreadable text; either way never the plain text, and always valid UTF-8 (U+FFFD for bad bytes).
    std::string wrong = Cryptography("wrong").DecryptString(base64);
    EXPECT_NE(wrong, "a text long enough for several blocks");
    // Not a whole number of blocks: the cipher cannot finish.
    EXPECT_EQ(Cryptography("right").DecryptString("QUJD"), "");
    // Well-formed Base64 of nothing decrypts to nothing.
    EXPECT_EQ(Cryptography("right").DecryptString(""), "");
}

TEST(Cryptography, DecryptStringOfTextThatIsNotBase64Throws) {
    Engine::Runtime world;  // the culture, generator and assets the code reads are the world's
    Cryptography c("pw");
    for (const char* bad : {"not base64!", "QUJDQQ", "Q===", "QQ=", "Q=Q="})
        EXPECT_THROW(c.DecryptString(bad), std::invalid_argument) << bad;
    // White space inside is skipped, as Base64 readers commonly do.
    std::string base64 = Encrypt("pw", "spaced");
    EXPECT_EQ(c.DecryptString(base64.substr(0, 4) + " \n" + base64.substr(4)), "spaced");
}

TEST(Cryptography, ValuesTravelAsTheCiphertextOfTheirXml) {
    Engine::Runtime world;  // the culture, generator and assets the code reads are the world's
    Cryptography c("pw");
    const Secret secret{1500, "Zörel", {"a", "b"}};
    Engine::LogCapture log;
    std::string base64 = c.Encrypt(secret);
    EXPECT_EQ(base64, CryptographyTestAccess::EncryptString(c, Engine::Serialize::ToXml(secret)));
    EXPECT_EQ(c.Decrypt<Secret>(base64), secret);
    EXPECT_EQ(c.Decrypt<int>(c.Encrypt(-7)), -7);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(Cryptography, ValueFailuresAreLoggedAndAnsweredWithDefaults) {
    Engine::Runtime world;  // the culture, generator and assets the code reads are the world's
    Cryptography c("pw");
    const std::string base64 = c.Encrypt(Secret{3, "x", {}});
    struct Case {
        std::string Text;
        const char* Why;
    };
    for (const auto& k : {Case{Cryptography("other").Encrypt(Secret{3, "x", {}}), "another password"},
                          Case{"%%% not base64 %%%", "not Base64"},
                          Case{c.Encrypt(std::string("plain text, no XML of Secret")), "not XML of the type"},
                          Case{c.Encrypt(5), "XML of another type"}}) {
        Engine::LogCapture log;
        EXPECT_EQ(c.Decrypt<Secret>(k.Text), Secret{}) << k.Why;
        ASSERT_EQ(log.Lines().size(), 1u) << k.Why;
        EXPECT_EQ(log.Lines()[0].Level, Engine::LogLevel::Error);
        EXPECT_EQ(log.Lines()[0].Text.rfind("Error while decrypting: Read ERRORS-file.\n", 0), 0u) << k.Why;
    }
    Engine::LogCapture log;
    EXPECT_EQ(c.Decrypt<std::optional<int>>("%%%"), std::nullopt);
    EXPECT_EQ(c.Encrypt(Undescribed{}), "");
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(
        log.Lines()[1].Text.rfind("Error while encrypting: Read ERRORS-file.\nEngine::SerializeError: ", 0),
        0u)
        << log.Lines()[1].Text;
}

TEST(Cryptography, DefaultPasswordComesFromTheContentSettings) {
    Engine::Runtime world;  // the culture, generator and assets the code reads are the world's
    Engine::Resources::SetContentRoot(ZOREL_CONTENT_DIR);
    Engine::LogCapture log;
    Cryptography c;
    EXPECT_TRUE(log.Lines().empty());
    // Eleven characters, two of them outside ASCII.
    EXPECT_EQ(c.Key(), "Zörel#Küb3s");
    EXPECT_EQ(CryptographyTestAccess::EncryptString(c, "x"), Encrypt("Z?rel#K?b3s", "x"));
}

TEST(Cryptography, MissingSettingsAreLoggedAndLeaveAnEmptyPassword) {
    Engine::Runtime world;  // the culture, generator and assets the code reads are the world's
    auto empty = fs::temp_directory_path() / ("zorel_no_content_" + std::to_string(::getpid()));
    fs::create_directories(empty);
    Engine::Resources::SetContentRoot(empty);
    Engine::LogCapture log;
    Cryptography c;
    EXPECT_EQ(c.Key(), "");
    EXPECT_TRUE(log.Contains("CryptographySettings"));
    fs::remove_all(empty);
}

}  // namespace
}  // namespace Zorel::Save
