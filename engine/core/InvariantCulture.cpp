/*
 * Turns integers and date-times into fixed ASCII text and back, and supplies the current local
 * time. The parsers trim the text and then scan it by hand, character by character, so the process
 * locale plays no part. Integer parsing is split: the scan here yields a sign and a 64-bit
 * magnitude, and the header's template checks them against the target type. Date parsing chains
 * small readers that share one position. The current time comes from a clock held by the current
 * world if one is set, otherwise from the system.
 */
#include "engine/core/InvariantCulture.h"

#include <fmt/format.h>

#include <ctime>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/core/RuntimeService.h"

namespace Engine {
namespace {

using namespace std::chrono;

/// Reads one run of digits of length minDigits..maxDigits at pos; false if there is none.
bool ReadNumber(std::string_view text, std::size_t& pos, int minDigits, int maxDigits, int& value) {
    int digits = 0;
    value = 0;
    // The digit cap also bounds the value, so the few digits asked for here cannot overflow an
    // int.
    while (pos < text.size() && digits < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++digits;
    }
    // A longer run than allowed is not this field.
    if (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') return false;
    // Rejects an empty or too short run: a year of "24" fails where four digits are required.
    return digits >= minDigits;
}

// The position moves only on a match.
bool ReadSeparator(std::string_view text, std::size_t& pos, char separator) {
    if (pos >= text.size() || text[pos] != separator) return false;
    ++pos;
    return true;
}

[[noreturn]] void ThrowBadDateTime(std::string_view text) {
    throw FormatError(fmt::format("String '{}' was not recognized as a valid DateTime (expected {}).", text,
                                  InvariantCulture::DATE_TIME_PATTERN));
}

}  // namespace

// Returns a view into the caller's text, not a copy; text of nothing but white space becomes
// empty, which both parsers refuse.
std::string_view InvariantCulture::Trim(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
    return text;
}

InvariantCulture::WideInteger InvariantCulture::ParseWideInteger(std::string_view text) {
    std::string_view body = Trim(text);
    WideInteger result;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        result.Negative = body.front() == '-';
        body.remove_prefix(1);
    }
    // Catches empty text and a lone sign. Only one sign is taken off, so "+-5" fails in the loop
    // below.
    if (body.empty()) throw FormatError(fmt::format("Input string '{}' was not in a correct format.", text));
    constexpr std::uint64_t largest = std::numeric_limits<std::uint64_t>::max();
    for (char c : body) {
        if (c < '0' || c > '9')
            throw FormatError(fmt::format("Input string '{}' was not in a correct format.", text));
        auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, so the magnitude never wraps. With 1844674407370955161 read so
        // far, a further 5 just reaches the 64-bit maximum, while a 6 sets TooLarge.
        if (result.TooLarge || result.Magnitude > (largest - digit) / 10)
            result.TooLarge = true;  // keep scanning: a later non-digit is still a format error
        else
            result.Magnitude = result.Magnitude * 10 + digit;
    }
    return result;
}

std::string InvariantCulture::OverflowMessage(std::string_view text, std::string_view limits) {
    return fmt::format("Value '{}' was either too large or too small for a {} number.", text, limits);
}

std::string InvariantCulture::FormatDateTime(LocalDateTime value) {
    // Rounds down rather than towards zero, so the time of day is never negative. Half a second
    // before 1970 falls on December 31, 1969 and is written as 23:59:59.
    auto day = floor<days>(value);
    year_month_day date{day};
    if (date.year() < year{1} || date.year() > year{9999})
        throw OverflowError(fmt::format("The year {} cannot be written as {}.", static_cast<int>(date.year()),
                                        DATE_TIME_PATTERN));
    hh_mm_ss clock{floor<seconds>(value - day)};
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", static_cast<unsigned>(date.month()),
                       static_cast<unsigned>(date.day()), static_cast<int>(date.year()),
                       clock.hours().count(), clock.minutes().count(), clock.seconds().count());
}

LocalDateTime InvariantCulture::ParseDateTime(std::string_view text) {
    std::string_view body = Trim(text);
    std::size_t pos = 0;
    int month = 0, dayOfMonth = 0, yearNumber = 0, hour = 0, minute = 0, second = 0;
    // The && chain runs left to right and stops at the first mismatch, each reader starting where
    // the last one ended. The final test refuses trailing text. "1/2/2024 3:04:05" reads as
    // January 2, 2024.
    bool ok = ReadNumber(body, pos, 1, 2, month) && ReadSeparator(body, pos, '/') &&
              ReadNumber(body, pos, 1, 2, dayOfMonth) && ReadSeparator(body, pos, '/') &&
              ReadNumber(body, pos, 4, 4, yearNumber) && ReadSeparator(body, pos, ' ') &&
              ReadNumber(body, pos, 1, 2, hour) && ReadSeparator(body, pos, ':') &&
              ReadNumber(body, pos, 1, 2, minute) && ReadSeparator(body, pos, ':') &&
              ReadNumber(body, pos, 1, 2, second) && pos == body.size();
    if (!ok) ThrowBadDateTime(text);
    year_month_day date{year{yearNumber}, std::chrono::month{static_cast<unsigned>(month)},
                        std::chrono::day{static_cast<unsigned>(dayOfMonth)}};
    // The digit counts still let through dates such as 02/30/2024, which ok() rejects. Year 0 is
    // valid to chrono, so it is excluded separately.
    if (!date.ok() || yearNumber < 1 || hour > 23 || minute > 59 || second > 59) ThrowBadDateTime(text);
    return LocalDateTime{local_days{date}.time_since_epoch() + hours{hour} + minutes{minute} +
                         seconds{second}};
}

namespace {
// The world's clock; outside a world the system clock is all there is.
struct ClockState final : RuntimeService {
    // Empty until SetClock fills it, and empty means the system clock.
    std::function<LocalDateTime()> Clock;
};
std::function<LocalDateTime()>* Clock() {
    return Runtime::HasCurrent() ? &Runtime::Current().Service<ClockState>().Clock : nullptr;
}
}  // namespace

// The clock is stored with the current world, so other worlds keep their own.
void InvariantCulture::SetClock(std::function<LocalDateTime()> clock) {
    Runtime::Current().Service<ClockState>().Clock = std::move(clock);
}

LocalDateTime InvariantCulture::Now() {
    // Two cases fall through to the system clock: no current world, or a world whose clock is
    // empty.
    if (auto* clock = Clock(); clock && *clock) return (*clock)();
    auto now = system_clock::now();
    std::time_t whole = system_clock::to_time_t(now);
    // to_time_t may round; take the second it names and keep the fraction from the clock itself.
    auto fraction = duration_cast<microseconds>(now - system_clock::from_time_t(whole));
    // If 10.7 s was rounded up to 11, the fraction is -0.3; stepping back gives 10 and 0.7, so the
    // fraction always counts forward from the whole second.
    if (fraction < microseconds{0}) {
        --whole;
        fraction += seconds{1};
    }
    std::tm local{};
    // Applies the system's time zone, writing to our own struct instead of the shared buffer that
    // localtime uses.
    localtime_r(&whole, &local);
    // tm counts years from 1900 and months from 0, so 124 and 0 mean January 2024.
    year_month_day date{year{local.tm_year + 1900},
                        std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                        std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
    return LocalDateTime{local_days{date}.time_since_epoch() + hours{local.tm_hour} + minutes{local.tm_min} +
                         seconds{local.tm_sec} + fraction};
}

// Also the earliest value FormatDateTime accepts, written as "01/01/0001 00:00:00".
LocalDateTime InvariantCulture::ZeroDateTime() {
    return LocalDateTime{local_days{year{1} / January / 1}.time_since_epoch()};
}

}  // namespace Engine
