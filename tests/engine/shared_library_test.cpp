// Tables of a library's functions bound at first use: every symbol found, or the library refused with
// the reason (the file that cannot be opened, the first symbol it lacks, the start that fails), the same
// every time; and one table per file for the whole process, started once, from any thread.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/SharedLibrary.h"

namespace Engine {
namespace {

// zlib: a small library every machine that runs the game has.
constexpr const char* ZLIB_FILE = "libz.so.1";

struct ZVersion {
    static constexpr const char* Name = "zlib";
    const char* (*Version)() = nullptr;
    unsigned long (*Adler32)(unsigned long, const unsigned char*, unsigned) = nullptr;
    template <class Bind>
    void Symbols(Bind bind) {
        bind("zlibVersion", Version);
        bind("adler32", Adler32);
    }
};

// Two names zlib lacks after one it has: the first lacking is the one named.
struct ZLacking {
    static constexpr const char* Name = "zlib";
    const char* (*Version)() = nullptr;
    void (*First)() = nullptr;
    void (*Second)() = nullptr;
    template <class Bind>
    void Symbols(Bind bind) {
        bind("zlibVersion", Version);
        bind("zorel_no_such_function", First);
        bind("zorel_no_such_function_either", Second);
    }
};

std::atomic<int> refusedStartCalls{0};
struct ZRefusingStart : ZVersion {
    std::string Start() const {
        ++refusedStartCalls;
        return std::string("zlib ") + Version() + " is not wanted";
    }
};

std::atomic<int> startCalls{0};
struct ZStarted : ZVersion {
    std::string Start() const {
        ++startCalls;
        return "";
    }
};

// `reason` is where the reason begins: the loader's own words follow a file it cannot open.
template <class Table>
void ExpectRefusedEveryTime(const std::string& file, const std::string& reason) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string why;
        EXPECT_EQ(SharedLibrary::Bind<Table>(file, &why), nullptr) << file;
        EXPECT_EQ(why.substr(0, reason.size()), reason) << why;
    }
}

TEST(SharedLibrary, BindsEveryFunctionOfTheTable) {
    std::string why;
    const auto* z = SharedLibrary::Bind<ZVersion>(ZLIB_FILE, &why);
    ASSERT_NE(z, nullptr) << why;
    EXPECT_EQ(std::string(z->Version()).substr(0, 2), "1.");
    const unsigned char abc[] = {'a', 'b', 'c'};
    EXPECT_EQ(z->Adler32(1, abc, 3), 0x024d0127ul) << "adler32 of \"abc\"";
}

TEST(SharedLibrary, ALibraryThatCannotBeUsedIsRefusedWithTheReasonEveryTime) {
    ExpectRefusedEveryTime<ZVersion>("libzorel-no-such-library.so.1",
                                     "zlib cannot be loaded: libzorel-no-such-library.so.1");
    ExpectRefusedEveryTime<ZLacking>(ZLIB_FILE,
                                     "zlib cannot be loaded: libz.so.1 has no zorel_no_such_function");
    EXPECT_EQ(SharedLibrary::Bind<ZLacking>(ZLIB_FILE), nullptr) << "without a place for the reason";

    const auto* z = SharedLibrary::Bind<ZVersion>(ZLIB_FILE);
    ASSERT_NE(z, nullptr);
    ExpectRefusedEveryTime<ZRefusingStart>(ZLIB_FILE, std::string("zlib ") + z->Version() + " is not wanted");
    EXPECT_EQ(refusedStartCalls, 1) << "a start that failed is not tried again";
}

TEST(SharedLibrary, OneTableAFileStartedOnceFromAnyThread) {
    std::vector<const ZStarted*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (auto& s : seen) threads.emplace_back([&s] { s = SharedLibrary::Bind<ZStarted>(ZLIB_FILE); });
    for (auto& t : threads) t.join();
    ASSERT_NE(seen[0], nullptr);
    for (auto* s : seen) EXPECT_EQ(s, seen[0]);
    EXPECT_EQ(SharedLibrary::Bind<ZStarted>(ZLIB_FILE), seen[0]);
    EXPECT_EQ(startCalls, 1);
}

}  // namespace
}  // namespace Engine
