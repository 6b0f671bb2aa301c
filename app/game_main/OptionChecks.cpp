/*
 * Supplies validators for CLI11, which takes an empty string as acceptance and other text as the
 * reason for refusal. The number checks parse the whole text themselves, so trailing characters
 * are an error.
 */
#include "app/game_main/OptionChecks.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>

namespace Zorel::App {

const CLI::Validator NonEmptyPath(
    [](std::string& value) { return value.empty() ? std::string("an empty file name") : std::string(); },
    "FILE");

const CLI::Validator UnsignedSeed(
    [](std::string& value) {
        std::uint64_t seed = 0;
        const char* end = value.data() + value.size();
        // from_chars takes no sign, so "-1" and "+1" fail here instead of wrapping round.
        auto [p, ec] = std::from_chars(value.data(), end, seed);
        // "12x" stops before the end and 18446744073709551616 sets a range error, so both are
        // refused.
        if (value.empty() || ec != std::errc{} || p != end)
            return "'" + value + "' is not an integer from 0 to 18446744073709551615";
        return std::string();
    },
    "UINT64");

const CLI::Validator FrameSeconds(
    [](std::string& value) {
        double seconds = 0;
        const char* end = value.data() + value.size();
        auto [p, ec] = std::from_chars(value.data(), end, seconds);
        // from_chars also reads "inf" and "nan", and NaN would pass both comparisons that follow,
        // hence the finite test.
        if (ec != std::errc{} || p != end || !std::isfinite(seconds) || seconds <= 0 ||
            seconds > MAX_FRAME_SECONDS)
            return fmt::format("'{}' is not a number of seconds above 0 and at most {}", value,
                               MAX_FRAME_SECONDS);
        return std::string();
    },
    "SECONDS");

const CLI::Validator ScriptSource(
    [](std::string& value) {
        std::error_code ec;
        // Only an existing directory is refused here; a missing file passes and is reported when
        // the host opens it.
        if (value != "-" && std::filesystem::is_directory(value, ec)) return "'" + value + "' is a directory";
        return std::string();
    },
    "FILE|-");

}  // namespace Zorel::App
