#include "game/publisher/JsonlPublisherBackend.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"

namespace Zorel {

namespace {

// A double as the JSON library prints it: the shortest digits that read back the same (fmt finds them),
// laid out by its rules - plain for a decimal point from 10^-4 up to 10^15, with ".0" after a whole
// number, else d.ddde+XX with at least two exponent digits - and null for what JSON cannot hold.
void AppendNumber(fmt::memory_buffer& out, double value) {
    auto put = [&](std::string_view text) { out.append(text.data(), text.data() + text.size()); };
    if (!std::isfinite(value)) return put("null");
    if (value == 0.0) return put(std::signbit(value) ? "-0.0" : "0.0");
    char shortest[32];
    const auto* end = fmt::format_to(shortest, "{}", value);
    std::string_view text(shortest, static_cast<std::size_t>(end - shortest));
    if (text.front() == '-') {
        put("-");
        text.remove_prefix(1);
    }
    // The digits without point, leading or trailing zeros, and where the point falls among them.
    char digits[32];
    std::size_t k = 0;
    int point = 0;
    const auto e = text.find('e');
    const std::string_view mantissa = text.substr(0, e);
    const auto dot = mantissa.find('.');
    const std::string_view whole = mantissa.substr(0, dot);
    const std::string_view fraction =
        dot == std::string_view::npos ? std::string_view() : mantissa.substr(dot + 1);
    for (char c : whole)
        if (k > 0 || c != '0') digits[k++] = c;
    point = static_cast<int>(k);
    for (char c : fraction) {
        if (k == 0 && c == '0') {
            --point;
            continue;
        }
        digits[k++] = c;
    }
    while (k > 1 && digits[k - 1] == '0') --k;
    if (e != std::string_view::npos) {
        int exponent = 0;
        std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);
        point += exponent;
    }
    const std::string_view d(digits, k);
    const int n = point, kk = static_cast<int>(k);
    if (kk <= n && n <= 15) {
        put(d);
        for (int i = kk; i < n; ++i) put("0");
        put(".0");
    } else if (0 < n && n <= 15) {
        put(d.substr(0, static_cast<std::size_t>(n)));
        put(".");
        put(d.substr(static_cast<std::size_t>(n)));
    } else if (-4 < n && n <= 0) {
        put("0.");
        for (int i = n; i < 0; ++i) put("0");
        put(d);
    } else {
        put(d.substr(0, 1));
        if (k > 1) {
            put(".");
            put(d.substr(1));
        }
        const int exponent = n - 1;
        fmt::format_to(std::back_inserter(out), "e{}{:02}", exponent < 0 ? '-' : '+', std::abs(exponent));
    }
}

}  // namespace

JsonlPublisherBackend::JsonlPublisherBackend(std::filesystem::path file) : _file(std::move(file)) {
    // Opened now, so that the first event, sent in a frame of play, costs no allocation.
    Open();
}

void JsonlPublisherBackend::Open() {
    std::error_code ignored;
    if (_file.has_parent_path()) std::filesystem::create_directories(_file.parent_path(), ignored);
    _out.open(_file, std::ios::app);
}

// Each line is written into a buffer kept between events, in the order and form a JSON writer gives.
void JsonlPublisherBackend::LevelStart(int levelNumber) {
    _line.clear();
    fmt::format_to(std::back_inserter(_line), R"({{"event":"level_start","level":{})", levelNumber);
    Append();
}

void JsonlPublisherBackend::LevelFinish(bool levelComplete, double score, int levelNumber) {
    _line.clear();
    fmt::format_to(std::back_inserter(_line), R"({{"event":"level_finish","level":{},"complete":{},"score":)",
                   levelNumber, levelComplete);
    AppendNumber(_line, score);
    Append();
}

void JsonlPublisherBackend::Append() {
    auto now = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    fmt::format_to(std::back_inserter(_line), R"(,"time":"{:%Y-%m-%dT%H:%M:%SZ}"}})", now);
    _line.push_back('\n');
    if (!_out.is_open()) Open();
    _out.write(_line.data(), static_cast<std::streamsize>(_line.size()));
    _out.flush();
    if (!_out && !_reportedFailure) {
        // The events are the publisher's business: say so once and let the game go on.
        Engine::Log::Warning(fmt::format("analytics: cannot write {}", _file.string()));
        _reportedFailure = true;
    }
}

}  // namespace Zorel
