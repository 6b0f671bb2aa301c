// InvariantCulture: the one fixed culture for text that is stored and read back (preference entries, time
// stamps). Devices change language between runs; a stored text must still read, so writing and reading
// never depend on the process locale. Dates and times are "MM/dd/yyyy HH:mm:ss" (local time, whole
// seconds, no zone); integers are plain ASCII decimal.
//
// Parsing rules (shared by everything that reads these texts back):
// - integers: optional surrounding white space (space, \t \n \v \f \r), an optional leading '+' or '-',
//   then at least one ASCII digit; leading zeros are fine. Anything else is a FormatError; a number that
//   does not fit the target type (e.g. "300" or "-1" for a byte) is an OverflowError.
// - dates and times: optional surrounding white space, then month/day/year hour:minute:second with one
//   or two digits for every field but the four-digit year, and a real calendar date; otherwise a
//   FormatError.
#pragma once

#include <charconv>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {

/// A local date and time without zone, to the microsecond; covers years 1 to 9999 and more.
using LocalDateTime = std::chrono::local_time<std::chrono::microseconds>;

/// A text that is not in the expected form.
class FormatError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

/// A well-formed number that does not fit the type asked for, or a date outside years 1 to 9999.
class OverflowError : public std::out_of_range {
  public:
    using std::out_of_range::out_of_range;
};

class InvariantCulture {
  public:
    static constexpr std::string_view DATE_TIME_PATTERN = "MM/dd/yyyy HH:mm:ss";

    /// "MM/dd/yyyy HH:mm:ss"; fractions of a second are dropped. Throws OverflowError outside years 1-9999,
    /// which the pattern cannot write.
    static std::string FormatDateTime(LocalDateTime value);
    /// The inverse of FormatDateTime; throws FormatError.
    static LocalDateTime ParseDateTime(std::string_view text);
    /// The local date and time now, from the system clock and the system's time zone, or from the clock
    /// set with SetClock.
    static LocalDateTime Now();
    /// Makes the current world's Now read `clock` instead of the system clock (tests of runs hours apart); an
    /// empty function restores the system clock.
    static void SetClock(std::function<LocalDateTime()> clock);
    /// Year 1, January 1, 00:00:00: the default date and time.
    static LocalDateTime ZeroDateTime();

    template <class T>
    static std::string FormatInteger(T value) {
        static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
        char buffer[24];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return std::string(buffer, result.ptr);
    }

    /// Parses with the integer rules above; throws FormatError or OverflowError.
    template <class T>
    static T ParseInteger(std::string_view text) {
        static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
        auto wide = ParseWideInteger(text);
        if (wide.TooLarge || wide.Magnitude > MagnitudeLimit<T>(wide.Negative))
            throw OverflowError(OverflowMessage(text, TypeLimitsText<T>()));
        if (!wide.Negative || wide.Magnitude == 0) return static_cast<T>(wide.Magnitude);
        if constexpr (std::is_signed_v<T>)
            return static_cast<T>(-static_cast<std::int64_t>(wide.Magnitude - 1) - 1);  // reaches min()
        else
            return T{0};  // unreachable: the limit of a negative unsigned is 0
    }

    static std::uint8_t ParseByte(std::string_view text) { return ParseInteger<std::uint8_t>(text); }

    static bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    static std::string_view Trim(std::string_view text);

  private:
    struct WideInteger {
        bool Negative = false;
        bool TooLarge = false;  // beyond what any 64-bit type holds
        std::uint64_t Magnitude = 0;
    };

    static WideInteger ParseWideInteger(std::string_view text);
    static std::string OverflowMessage(std::string_view text, std::string_view limits);

    template <class T>
    static constexpr std::uint64_t MagnitudeLimit(bool negative) {
        if (negative) {
            if constexpr (std::is_signed_v<T>)
                return static_cast<std::uint64_t>(-(std::numeric_limits<T>::min() + 1)) + 1;
            else
                return 0;
        }
        return static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    }

    template <class T>
    static std::string TypeLimitsText() {
        return FormatInteger(std::numeric_limits<T>::min()) + " to " +
               FormatInteger(std::numeric_limits<T>::max());
    }
};

}  // namespace Engine
