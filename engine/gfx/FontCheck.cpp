/*
 * Walks a font's bytes in the order the rasteriser will rely on them and stops at the first thing
 * that does not hold. Run reads the header and table directory, then the sizes in head, hhea and
 * maxp, which bound the metrics, locations and character map, and last goes through the glyph
 * outlines one by one. Offsets and counts are computed in 64 bits and tested with Need before the
 * bytes they lead to are read. A failed Need throws a Fault, which CheckTrueType turns into its
 * return value.
 */
#include "engine/gfx/FontCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <vector>

namespace Engine {
namespace {

struct Fault {
    std::string Place, Reason;
};

// The message arguments are built by the caller even when ok holds, so they too may use only
// values already read within bounds.
void Need(bool ok, const std::string& place, const std::string& reason) {
    if (!ok) throw Fault{place, reason};
}

// Composite glyphs nest; fonts nest them two or three deep.
constexpr int MAX_COMPOSITE_DEPTH = 16;

// 64-bit fields let Offset + Length, read from the file as 32-bit values, add up without wrapping
// past the size test.
struct Table {
    std::uint64_t Offset = 0, Length = 0;
    std::uint64_t End() const { return Offset + Length; }
};

// Borrows the font's bytes for one Run. The readers U16, S16 and U32 do no bounds test, so a range
// has to pass Need, Get or fits first.
class Checker {
  public:
    explicit Checker(std::span<const std::uint8_t> font) : _d(font.data()), _size(font.size()) {}

    void Run() {
        Need(_size >= 12, "header", fmt::format("{} bytes, fewer than a font's header", _size));
        std::uint32_t version = U32(0);
        Need(version != 0x4F54544Fu, "header", "CFF outlines are not read here");
        Need(version != 0x74746366u, "header", "a font collection is not read here");
        Need(version == 0x00010000u || version == 0x74727565u, "header", "not a TrueType font");
        std::uint64_t count = U16(4);
        Need(12 + 16 * count <= _size, "table directory",
             fmt::format("{} tables need {} bytes; the file has {}", count, 12 + 16 * count, _size));
        for (std::uint64_t i = 0; i < count; ++i) {
            std::uint64_t record = 12 + 16 * i;
            std::string tag(reinterpret_cast<const char*>(_d + record), 4);
            // Done so the tag prints in a message; it cannot make a tag match a required one, as
            // none of those has a '?'.
            for (char& c : tag)
                if (c < 0x20 || c > 0x7E) c = '?';
            Table t{U32(record + 8), U32(record + 12)};
            Need(t.End() <= _size, fmt::format("table '{}'", tag),
                 fmt::format("bytes {} to {} lie past the end of the file ({} bytes)", t.Offset, t.End(),
                             _size));
            _tables.try_emplace(tag, t);  // the rasteriser takes the first of a tag
        }
        // An offset of 0 is "missing" to the rasteriser; without glyf it would read CFF outlines instead.
        for (const char* tag : {"cmap", "head", "hhea", "hmtx", "loca", "glyf", "maxp"}) {
            auto it = _tables.find(tag);
            Need(it != _tables.end() && it->second.Offset != 0, "table directory",
                 fmt::format("no '{}' table", tag));
        }
        Table head = Get("head", 54), hhea = Get("hhea", 36), maxp = Get("maxp", 6);
        _locFormat = S16(head.Offset + 50);
        Need(_locFormat == 0 || _locFormat == 1, "table 'head'",
             fmt::format("glyph locations of format {} (0 or 1 are read)", _locFormat));
        _glyphs = U16(maxp.Offset + 4);
        Need(_glyphs > 0, "table 'maxp'", "no glyphs");
        // The rasteriser divides by this height when it scales the font to a pixel size.
        Need(S16(hhea.Offset + 4) - S16(hhea.Offset + 6) > 0, "table 'hhea'",
             "no height between ascent and descent");
        std::uint64_t longMetrics = U16(hhea.Offset + 34);
        Need(longMetrics > 0, "table 'hhea'", "no horizontal metrics");
        // Glyphs beyond the long metrics store only a 2-byte bearing: 5 glyphs with 3 long metrics
        // need 4 * 3 + 2 * 2 = 16 bytes.
        std::uint64_t metricsBytes =
            4 * longMetrics + 2 * (_glyphs > longMetrics ? _glyphs - longMetrics : 0);
        Get("hmtx", metricsBytes);
        // One entry more than there are glyphs, since a glyph's end is the next one's start.
        _loca = Get("loca", (_glyphs + 1) * (_locFormat == 0 ? 2 : 4));
        _glyf = _tables.at("glyf");
        CharacterMap(Get("cmap", 4));
        _state.assign(static_cast<std::size_t>(_glyphs), Unseen);  // a 16-bit count
        for (std::uint64_t g = 0; g < _glyphs; ++g) Glyph(g, 0);
    }

  private:
    enum : char { Unseen, Open, Done };

    std::uint16_t U16(std::uint64_t at) const { return static_cast<std::uint16_t>(_d[at] << 8 | _d[at + 1]); }
    std::int16_t S16(std::uint64_t at) const { return static_cast<std::int16_t>(U16(at)); }
    std::uint32_t U32(std::uint64_t at) const {
        return static_cast<std::uint32_t>(U16(at)) << 16 | static_cast<std::uint32_t>(U16(at + 2));
    }

    // Called only once Run has found the required tables, since at() throws something other than a
    // Fault for a missing tag.
    Table Get(const char* tag, std::uint64_t atLeast) const {
        Table t = _tables.at(tag);
        Need(t.Length >= atLeast, fmt::format("table '{}'", tag),
             fmt::format("{} bytes, fewer than the {} read from it", t.Length, atLeast));
        return t;
    }

    // The map the rasteriser picks (the last Unicode one listed), checked for every search it can make.
    void CharacterMap(Table cmap) {
        const std::string place = "table 'cmap'";
        std::uint64_t records = U16(cmap.Offset + 2);
        Need(4 + 8 * records <= cmap.Length, place, fmt::format("{} encodings do not fit in it", records));
        std::uint64_t map = 0;
        for (std::uint64_t i = 0; i < records; ++i) {
            std::uint64_t r = cmap.Offset + 4 + 8 * i;
            int platform = U16(r), encoding = U16(r + 2);
            if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
                std::uint64_t at = U32(r + 4);
                Need(at < cmap.Length, place, fmt::format("encoding {} lies past the table", i));
                map = cmap.Offset + at;
            }
        }
        Need(map != 0, place, "no Unicode character map");
        const std::uint64_t end = cmap.End();
        auto fits = [&](std::uint64_t bytes) { return map + bytes <= end; };
        Need(fits(2), place, "the character map lies past the table");
        int format = U16(map);
        const std::string cut = fmt::format("the format {} character map is cut short", format);
        switch (format) {
            case 0:
                Need(fits(4) && fits(U16(map + 2)), place, cut);
                break;
            case 6:
                Need(fits(10) && fits(10 + 2 * std::uint64_t{U16(map + 8)}), place, cut);
                break;
            case 4: {
                Need(fits(14), place, cut);
                std::uint64_t twice = U16(map + 6), segments = twice / 2;
                Need(twice % 2 == 0 && segments > 0, place, "a format 4 map of no segments");
                // A 14-byte head, four arrays of 2 bytes a segment and 2 bytes of padding after
                // the first array.
                Need(fits(16 + 8 * segments), place, cut);
                // The search takes its steps from these fields: they must be the ones the count gives.
                std::uint64_t power = 1, log = 0;
                while (power * 2 <= segments) power *= 2, ++log;
                // For 5 segments power is 4 and log 2, so the fields must hold 8, 2 and 10 - 8 =
                // 2.
                Need(U16(map + 8) == 2 * power && U16(map + 10) == log && U16(map + 12) == twice - 2 * power,
                     place, "a format 4 map whose search fields do not match its segments");
                for (std::uint64_t k = 0; k < segments; ++k) {
                    std::uint64_t last = U16(map + 14 + 2 * k), first = U16(map + 16 + twice + 2 * k);
                    // A range offset counts from its own place in the table, not from the map's
                    // start. Zero means the glyph comes from the delta alone, with no array to
                    // read.
                    std::uint64_t rangeAt = map + 16 + 3 * twice + 2 * k, range = U16(rangeAt);
                    if (range != 0 && first <= last)
                        Need(rangeAt + range + 2 * (last - first) + 2 <= end, place,
                             fmt::format("segment {} reads glyphs past the table", k));
                }
                break;
            }
            case 12:
            case 13: {
                Need(fits(16), place, cut);
                std::uint64_t groups = U32(map + 12);
                Need(fits(16 + 12 * groups), place, cut);
                for (std::uint64_t k = 0; k < groups; ++k) {
                    std::uint64_t g = map + 16 + 12 * k, first = U32(g), last = U32(g + 4),
                                  glyph = U32(g + 8);
                    // Format 12 counts glyphs up along a group, so codes 65 to 90 from glyph 10
                    // reach 35; format 13 gives the whole group one glyph.
                    Need(first <= last && glyph + (format == 12 ? last - first : 0) <= 0xFFFF, place,
                         fmt::format("group {} maps to glyphs past 65535", k));
                }
                break;
            }
            default:
                Need(false, place, fmt::format("a format {} character map is not read here", format));
        }
    }

    // The short format stores half the offset: a stored 50 means byte 100. Glyph also asks for g +
    // 1, which the extra loca entry covers.
    std::uint64_t Location(std::uint64_t g) const {
        return _locFormat == 0 ? 2 * std::uint64_t{U16(_loca.Offset + 2 * g)} : U32(_loca.Offset + 4 * g);
    }

    // g is below _glyphs, a 16-bit count.
    void Glyph(std::uint64_t g, int depth) {
        char& state = _state[static_cast<std::size_t>(g)];
        if (state == Done) return;
        const std::string place = fmt::format("glyph {}", g);
        // Open marks a glyph still being checked further up the call chain: glyph 5 built from 7,
        // itself built from 5, ends here.
        Need(state != Open, place, "a composite glyph that contains itself");
        Need(depth <= MAX_COMPOSITE_DEPTH, place, "composite glyphs nested too deep");
        std::uint64_t from = Location(g), to = Location(g + 1);
        Need(from <= to && to <= _glyf.Length, place,
             fmt::format("its outline at {} to {} lies outside the glyf table ({} bytes)", from, to,
                         _glyf.Length));
        state = Open;
        if (from < to) Outline(_glyf.Offset + from, to - from, depth, place);
        state = Done;
    }

    // at is the outline's place in the file; p below counts from it, so it compares directly with
    // length. A contour count of zero gets only the header checks.
    void Outline(std::uint64_t at, std::uint64_t length, int depth, const std::string& place) {
        const std::string cut = "its outline is cut short";
        Need(length >= 10, place, cut);
        // The box sizes the glyph's bitmap: one turned inside out would be a bitmap of negative width.
        Need(S16(at + 2) <= S16(at + 6) && S16(at + 4) <= S16(at + 8), place,
             "its bounding box is inside out");
        int contours = S16(at);
        if (contours > 0) {
            std::uint64_t p = 10 + 2 * static_cast<std::uint64_t>(contours);
            Need(p + 2 <= length, place, cut);
            std::uint64_t previous = 0;
            for (int c = 0; c < contours; ++c) {
                std::uint64_t endPoint = U16(at + 10 + 2 * static_cast<std::uint64_t>(c));
                Need(c == 0 || endPoint > previous, place, "its contours' end points do not increase");
                previous = endPoint;
            }
            std::uint64_t points = previous + 1;
            // Contours ending at points 3, 7 and 12 make 13 points, the last contour starting at
            // 8.
            std::uint64_t lastStart =
                contours == 1 ? 0 : U16(at + 10 + 2 * static_cast<std::uint64_t>(contours - 2)) + 1;
            // This may step past the outline; the first pass of the flag loop catches it, as there
            // is at least one point.
            p += 2 + std::uint64_t{U16(at + p)};  // the instructions
            std::vector<std::uint8_t> flags;
            flags.reserve(static_cast<std::size_t>(points));  // a 16-bit end point, plus one
            while (flags.size() < points) {
                Need(p < length, place, cut);
                std::uint8_t f = _d[at + p++];
                flags.push_back(f);
                // Bit 8 puts a repeat count in the next byte: a flag with count 3 stands for 4
                // points. Repeats beyond the last point are ignored.
                if (f & 8) {
                    Need(p < length, place, cut);
                    for (int repeat = _d[at + p++]; repeat > 0 && flags.size() < points; --repeat)
                        flags.push_back(f);
                }
            }
            // Per axis a coordinate takes 1 byte if short, none if unchanged, else 2: flag 1 needs
            // 4 bytes, flag 49 none, flag 55 two.
            std::uint64_t coordinates = 0;
            for (auto f : flags)
                coordinates += ((f & 2) ? 1u : (f & 16) ? 0u : 2u) + ((f & 4) ? 1u : (f & 32) ? 0u : 2u);
            Need(p + coordinates <= length, place, cut);
            // A last contour of one point off the curve: the rasteriser looks one point beyond it.
            Need(!(lastStart == points - 1 && !(flags.back() & 1)), place,
                 "its last contour is a single point off the curve");
        } else if (contours < 0) {
            std::uint64_t p = 10;
            for (bool more = true; more;) {
                Need(p + 4 <= length, place, cut);
                int flags = U16(at + p);
                // Read as signed, so a number from 32768 up turns negative and is refused below.
                int part = S16(at + p + 2);
                p += 4;
                Need(flags & 2, place, "a composite part placed by matching points is not read here");
                p += (flags & 1) ? 4 : 2;
                // One scale, separate x and y scales, or a 2 x 2 matrix, at 2 bytes a number.
                p += (flags & 8) ? 2 : (flags & 64) ? 4 : (flags & 128) ? 8 : 0;
                Need(p <= length, place, cut);
                Need(part >= 0 && static_cast<std::uint64_t>(part) < _glyphs, place,
                     fmt::format("a composite part names glyph {} of {}", part, _glyphs));
                Glyph(static_cast<std::uint64_t>(part), depth + 1);
                more = flags & 32;
            }
        }
    }

    const std::uint8_t* _d;
    std::uint64_t _size;
    std::map<std::string, Table> _tables;
    int _locFormat = 0;
    std::uint64_t _glyphs = 0;
    Table _loca, _glyf;
    std::vector<char> _state;
};

}  // namespace

// Only Fault is caught: running out of memory still reaches the caller as an exception.
std::optional<FontFault> CheckTrueType(std::span<const std::uint8_t> font) {
    try {
        Checker(font).Run();
        return std::nullopt;
    } catch (const Fault& f) {
        return FontFault{f.Place, f.Reason};
    }
}

}  // namespace Engine
