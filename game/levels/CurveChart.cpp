#include "game/levels/CurveChart.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <fmt/format.h>

namespace Zorel::Levels {
namespace {

constexpr double WIDTH = 960, PANEL = 190, GAP = 60, LEFT = 64, RIGHT = 24, TOP = 40;

// A round step for about five grid lines up to `high`.
double GridStep(double high) {
    double raw = std::max(high, 1e-9) / 5, power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * power) return m * power;
    return 10 * power;
}

struct Panel {
    std::string& Svg;
    double Top;
    double High;  // the value at the top edge
    std::size_t Count;

    double X(double level) const {
        return LEFT + (WIDTH - LEFT - RIGHT) * (Count > 1 ? (level - 1) / double(Count - 1) : 0.5);
    }
    double Y(double value) const { return Top + PANEL * (1 - std::clamp(value / High, 0.0, 1.0)); }

    void Frame(const std::string& title, const std::string& colour) {
        Svg += fmt::format(R"(<text x="{}" y="{}" class="title" fill="{}">{}</text>)"
                           "\n",
                           LEFT, Top - 10, colour, title);
        double step = GridStep(High);
        for (double v = 0; v <= High + 1e-9; v += step)
            Svg += fmt::format(R"(<line x1="{:.1f}" y1="{:.1f}" x2="{:.1f}" y2="{:.1f}" class="grid"/>)"
                               R"(<text x="{:.1f}" y="{:.1f}" class="axis" text-anchor="end">{}</text>)"
                               "\n",
                               LEFT, Y(v), WIDTH - RIGHT, Y(v), LEFT - 6, Y(v) + 4, v);
        std::size_t every = Count > 50 ? 10 : 5;
        for (std::size_t n = 1; n <= Count; ++n)
            if (n == 1 || n % every == 0)
                Svg +=
                    fmt::format(R"(<text x="{:.1f}" y="{:.1f}" class="axis" text-anchor="middle">{}</text>)"
                                "\n",
                                X(double(n)), Top + PANEL + 16, n);
    }

    void Line(const std::vector<LevelRating>& levels, const std::function<double(const LevelRating&)>& value,
              const std::string& colour) {
        std::string points;
        for (std::size_t i = 0; i < levels.size(); ++i)
            points += fmt::format("{:.1f},{:.1f} ", X(double(i + 1)), Y(value(levels[i])));
        Svg += fmt::format(R"(<polyline points="{}" fill="none" stroke="{}" stroke-width="2"/>)"
                           "\n",
                           points, colour);
    }

    void Limit(double value, const std::string& label) {
        Svg += fmt::format(R"(<line x1="{:.1f}" y1="{:.1f}" x2="{:.1f}" y2="{:.1f}" class="limit"/>)"
                           R"(<text x="{:.1f}" y="{:.1f}" class="axis" text-anchor="end">{}</text>)"
                           "\n",
                           LEFT, Y(value), WIDTH - RIGHT, Y(value), WIDTH - RIGHT, Y(value) - 4, label);
    }
};

}  // namespace

std::string CurveChart(const std::vector<LevelRating>& levels, const CurveRules& rules) {
    double height = TOP + 3 * PANEL + 2 * GAP + 40;
    std::string svg = fmt::format(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{1}" viewBox="0 0 {0} {1}">)"
        "\n"
        "<style>text{{font-family:DejaVu Sans,Verdana,sans-serif}} .title{{font-size:15px;font-weight:bold}} "
        ".axis{{font-size:11px;fill:#666}} .grid{{stroke:#e4e4e4}} "
        ".limit{{stroke:#c0392b;stroke-dasharray:6 4}}</style>\n"
        R"(<rect width="100%" height="100%" fill="#fff"/>)"
        "\n",
        WIDTH, height);
    if (levels.empty()) return svg + "</svg>\n";
    auto highOf = [&](auto value, double floor) {
        double high = floor;
        for (auto& r : levels) high = std::max(high, value(r));
        return GridStep(high) * std::ceil(high / GridStep(high));
    };
    auto breathers = Breathers(levels, rules);

    Panel score{svg, TOP, highOf([](auto& r) { return r.Score; }, 1.0), levels.size()};
    score.Frame(fmt::format("Difficulty score (model player, {} breathers marked)", breathers.size()),
                "#2c6fbb");
    score.Line(
        levels, [](auto& r) { return r.Score; }, "#2c6fbb");
    for (int b : breathers)
        svg += fmt::format(R"(<circle cx="{:.1f}" cy="{:.1f}" r="4.5" fill="#27ae60"/>)"
                           "\n",
                           score.X(b), score.Y(levels[b - 1].Score));

    Panel taps{svg, TOP + PANEL + GAP, highOf([](auto& r) { return r.Taps + r.TapsSpread; }, rules.MaxTaps),
               levels.size()};
    taps.Frame("Expected taps (mean and spread of the model player's plays)", "#8e44ad");
    // The spread as a band: mean + sd along the top, mean - sd back along the bottom.
    std::string band;
    for (std::size_t i = 0; i < levels.size(); ++i)
        band += fmt::format("{:.1f},{:.1f} ", taps.X(double(i + 1)),
                            taps.Y(levels[i].Taps + levels[i].TapsSpread));
    for (std::size_t i = levels.size(); i-- > 0;)
        band += fmt::format("{:.1f},{:.1f} ", taps.X(double(i + 1)),
                            taps.Y(std::max(0.0, levels[i].Taps - levels[i].TapsSpread)));
    svg += fmt::format(R"(<polygon points="{}" fill="#8e44ad" fill-opacity="0.18"/>)"
                       "\n",
                       band);
    taps.Line(
        levels, [](auto& r) { return r.Taps; }, "#8e44ad");
    taps.Limit(rules.MaxTaps, fmt::format("{:.0f} taps: a sitting", rules.MaxTaps));

    Panel cubes{svg, TOP + 2 * (PANEL + GAP), highOf([](auto& r) { return double(r.Cubes); }, 10.0),
                levels.size()};
    cubes.Frame("Cubes", "#d35400");
    double bar = std::max(1.0, (WIDTH - LEFT - RIGHT) / double(levels.size()) * 0.7);
    for (std::size_t i = 0; i < levels.size(); ++i)
        svg += fmt::format(R"(<rect x="{:.1f}" y="{:.1f}" width="{:.1f}" height="{:.1f}" fill="#d35400"/>)"
                           "\n",
                           cubes.X(double(i + 1)) - bar / 2, cubes.Y(levels[i].Cubes), bar,
                           cubes.Y(0) - cubes.Y(levels[i].Cubes));
    svg += fmt::format(R"(<text x="{:.1f}" y="{:.1f}" class="axis" text-anchor="middle">level</text>)"
                       "\n",
                       (WIDTH + LEFT - RIGHT) / 2, height - 8);
    return svg + "</svg>\n";
}

}  // namespace Zorel::Levels
