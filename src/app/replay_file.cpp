/*
 * Turns a recorded run into lines of text and back. The format functions keep no state: their
 * caller writes the start, then inputs and reached marks by rising frame, then the end, with sum
 * lines made from a running ReplayChecksum in between. parseReplay checks the magic line, holds
 * lines back until a checksum confirms them, and hands them to one BodyReader, which sends
 * settings to parseStartLine and inputs to parseInput. Those helpers return what is wrong as text,
 * empty on success. Writer and reader share the kKinds table and the number formats, so a change
 * on one side needs its match on the other.
 */
#include "app/replay_file.h"

#include <array>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

namespace app {
namespace {

// A replay comes from anyone: every count and size it claims is bounded.
constexpr int kMaxFrame = 1'000'000'000;
// Upper bound in pixels for one side, applied to the starting size and to later resizes alike.
constexpr int kMaxScreenSide = 16384;
constexpr std::string_view kMagic = "gridcruiser-replay";

// --- numbers ---------------------------------------------------------------------------------

std::string floatText(float v) {
    // to_chars gives the shortest text that from_chars reads back as the same float, so positions
    // and the frame step replay exactly. It also ignores the locale, so the decimal mark stays a
    // point.
    std::array<char, 32> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
    return ec == std::errc() ? std::string(buffer.data(), end) : std::string("0");
}

// Strict parse of a whole word: leading spaces, a plus sign or trailing characters make it fail.
// On failure `out` may already hold a partial result ("12abc" stores 12 and returns false), so
// callers give up on the line. `base` matters for integers only.
template <class T>
bool number(std::string_view text, T& out, int base = 10) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    std::from_chars_result r;
    if constexpr (std::is_floating_point_v<T>) {
        r = std::from_chars(text.data(), end, out);
        // Positions and wheel steps from a file: NaN, infinities and absurd sizes are refused.
        if (r.ec == std::errc() && !(std::isfinite(out) && std::abs(out) <= T(1e6))) return false;
    } else {
        r = std::from_chars(text.data(), end, out, base);
    }
    // from_chars stops quietly at the first character it can't use; comparing the stop position
    // with the end is what refuses "0x1f" in base 16, where it stops at the x.
    return r.ec == std::errc() && r.ptr == end;
}

// Leading zeros keep the width at 16 digits, so 255 becomes 00000000000000ff; with the closing
// zero byte that fills the 17 characters. There is no 0x prefix, because number() with base 16
// would refuse it.
std::string hex64(std::uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, v);
    return text;
}

// --- base64 ----------------------------------------------------------------------------------

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into 24 bits and writes them as four 6-bit letters, with '=' where the last
// group lacks bytes. "M" is 77: its top six bits give 19, T, and the low two shifted up give 16,
// Q, so the result is "TQ==".
std::string toBase64(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Without the cast a byte of 0x80 or more could be a negative char, and its sign bits
        // would spill over the rest of the group.
        std::uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
    }
    return out;
}

// The inverse of toBase64; nullopt for a length that isn't a multiple of four, a foreign character
// or misplaced padding. Empty text is valid and gives an empty string, which the "file" setting
// relies on for empty saves.
std::optional<std::string> fromBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t n = 0;
        int padding = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const char c = text[i + j];
            // Padding counts only in the last two places of the last group; elsewhere '=' falls
            // through to the alphabet lookup and is refused. It still shifts n, so the bytes land
            // where the lines below expect them: "TQ==" ends with 77 in the top byte.
            if (c == '=' && i + 4 == text.size() && j >= 2) {
                ++padding;
                n <<= 6;
                continue;
            }
            const std::size_t at = kAlphabet.find(c);
            // The padding test refuses a letter after '=', as in "TQ=A".
            if (at == std::string_view::npos || padding > 0) return std::nullopt;
            n = (n << 6) | static_cast<std::uint32_t>(at);
        }
        out += static_cast<char>((n >> 16) & 255);
        // One '=' means two bytes in the group, two mean one byte.
        if (padding < 2) out += static_cast<char>((n >> 8) & 255);
        if (padding < 1) out += static_cast<char>(n & 255);
    }
    return out;
}

// --- event words -----------------------------------------------------------------------------

using Kind = platform::FedInput::Kind;

struct KindWord {
    Kind kind;
    std::string_view word;
};
// The words are part of the file format: renaming one makes existing replays unreadable. A new
// kind needs a row here, the array size raised, and a case in both parseInput and
// formatReplayEvent.
constexpr std::array<KindWord, 10> kKinds{{
    {Kind::TouchBegin, "touch-begin"},
    {Kind::TouchMove, "touch-move"},
    {Kind::TouchEnd, "touch-end"},
    {Kind::TouchCancel, "touch-cancel"},
    {Kind::TouchSupported, "touch-supported"},
    {Kind::MousePresent, "mouse-present"},
    {Kind::MouseMove, "mouse-move"},
    {Kind::MouseButton, "mouse-button"},
    {Kind::Wheel, "wheel"},
    {Kind::Key, "key"},
}};

std::string_view wordOf(Kind kind) {
    for (const KindWord& k : kKinds) {
        if (k.kind == kind) return k.word;
    }
    // Not a word of the table, so parseInput would refuse a line written with it.
    return "?";
}

// Runs of spaces count as one separator, so no word is empty, and a blank line gives no words. The
// words are views into `line` and last only as long as its text.
std::vector<std::string_view> split(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        if (end > at) words.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

// Just "0" and "1" pass, the two forms the writer uses for a bool; `out` is untouched on failure.
bool flag(std::string_view text, bool& out) {
    if (text != "0" && text != "1") return false;
    out = text == "1";
    return true;
}

// Reads the words after the frame number; "" or what is wrong.
std::string parseInput(const std::vector<std::string_view>& w, ReplayEvent& e) {
    // w[0] is the frame number, which the caller has read; the caller also makes sure that w[1]
    // exists.
    const std::string_view what = w[1];
    if (what == "screen") {
        int width = 0, height = 0;
        if (w.size() != 4 || !number(w[2], width) || !number(w[3], height) || width < 1 ||
            height < 1 || width > kMaxScreenSide || height > kMaxScreenSide) {
            return "screen needs a width and a height";
        }
        // A resize fills `screen` and leaves `input` at its default; formatReplayEvent tests
        // `screen` first for the same reason.
        e.screen = {width, height};
        return {};
    }
    const KindWord* found = nullptr;
    for (const KindWord& k : kKinds) {
        if (k.word == what) found = &k;
    }
    if (!found) return "unknown input '" + std::string(what) + "'";
    platform::FedInput& in = e.input;
    in.kind = found->kind;
    // Reads two words without checking that they exist, so the size test must come before it in
    // each condition.
    auto xy = [&](std::size_t at) { return number(w[at], in.at.x) && number(w[at + 1], in.at.y); };
    switch (in.kind) {
        case Kind::TouchBegin:
        case Kind::TouchMove:
        case Kind::TouchEnd:
            // Five words with the frame and the kind, as in "12 touch-begin 0 640 360": the finger
            // is w[2], x and y start at w[3].
            if (w.size() != 5 || !number(w[2], in.id) || !xy(3)) return "needs a finger, x and y";
            return {};
        case Kind::TouchCancel:
            if (w.size() != 3 || !number(w[2], in.id)) return "needs a finger";
            return {};
        case Kind::TouchSupported:
        case Kind::MousePresent:
            if (w.size() != 3 || !flag(w[2], in.down)) return "needs 0 or 1";
            return {};
        case Kind::MouseMove:
            if (w.size() != 4 || !xy(2)) return "needs x and y";
            return {};
        case Kind::MouseButton:
            if (w.size() != 4 || !number(w[2], in.id) || in.id < 0 || in.id > 2 ||
                !flag(w[3], in.down)) {
                return "needs a button 0, 1 or 2 and 0 or 1";
            }
            return {};
        case Kind::Wheel:
            if (w.size() != 3 || !number(w[2], in.at.x)) return "needs an amount";
            return {};
        case Kind::Key: {
            // Keys are stored by name, so a file doesn't depend on the numeric values of KeyCode.
            // A wrong word count becomes None and shares the error for an unknown name.
            const platform::KeyCode key =
                w.size() == 4 ? platform::keyFromName(w[2]) : platform::KeyCode::None;
            if (key == platform::KeyCode::None || !flag(w[3], in.down))
                return "needs a key name and 0 or 1";
            in.id = static_cast<int>(key);
            return {};
        }
    }
    return "unknown input";
}

// Reads one setting of the start; "" or what is wrong.
std::string parseStartLine(std::string_view key, std::string_view value, ReplayStart& s) {
    // The split words serve settings with several parts; game, scene and story take `value` whole,
    // spaces included. A setting that doesn't appear keeps its ReplayStart default, and a repeated
    // one overwrites the earlier value, except "file", which must not repeat a name.
    const std::vector<std::string_view> w = split(value);
    if (key == "game") {
        s.gameVersion = std::string(value);
    } else if (key == "content") {
        if (!number(value, s.contentChecksum, 16)) return "content needs a checksum";
    } else if (key == "seed") {
        if (!number(value, s.seed)) return "seed needs a number";
    } else if (key == "frame-step") {
        if (!number(value, s.frameSeconds) || !(s.frameSeconds > 0) || s.frameSeconds > 1)
            return "frame-step needs seconds above 0, at most 1";
    } else if (key == "screen") {
        if (w.size() != 2 || !number(w[0], s.screenWidth) || !number(w[1], s.screenHeight) ||
            s.screenWidth < 1 || s.screenHeight < 1 || s.screenWidth > kMaxScreenSide ||
            s.screenHeight > kMaxScreenSide) {
            return "screen needs a width and a height";
        }
    } else if (key == "scene") {
        s.scene = std::string(value);
    } else if (key == "level") {
        if (!number(value, s.level) || s.level < 1) return "level needs a number from 1";
    } else if (key == "endless") {
        if (!flag(value, s.endless)) return "endless needs 0 or 1";
    } else if (key == "level-chosen") {
        if (!flag(value, s.levelChosen)) return "level-chosen needs 0 or 1";
    } else if (key == "story") {
        s.story = std::string(value);
    } else if (key == "language") {
        if (value != "" && value != "ru" && value != "en") return "language needs ru, en or none";
        s.language = std::string(value);
    } else if (key == "dev-scenes") {
        if (!flag(value, s.devScenes)) return "dev-scenes needs 0 or 1";
    } else if (key == "no-dialogues") {
        if (!flag(value, s.noDialogues)) return "no-dialogues needs 0 or 1";
    } else if (key == "system-languages") {
        if (w.size() > 16) return "system-languages names too many";
        s.systemLanguages.clear();
        for (const std::string_view code : w) {
            // Borrows the save-name rule for its character set: a code such as "en-US" passes.
            if (code.size() > 16 || !isReplaySaveName(code)) return "system-languages needs codes";
            s.systemLanguages.emplace_back(code);
        }
    } else if (key == "file") {
        // An empty file (a marker the game looks for) has no data words.
        if (w.empty() || w.size() > 2 || !isReplaySaveName(w[0]))
            return "file needs a plain name and data";
        // Tested before decoding, so a surplus file costs no decoding work.
        if (s.saves.size() >= kMaxReplaySaves) return "more saves than a data folder holds";
        std::optional<std::string> bytes = fromBase64(w.size() == 2 ? w[1] : std::string_view());
        if (!bytes || bytes->size() > kMaxReplaySaveBytes) return "the data of a file is damaged";
        for (const ReplaySave& earlier : s.saves) {
            if (earlier.name == w[0]) return "the file " + std::string(w[0]) + " comes twice";
        }
        s.saves.push_back({std::string(w[0]), std::move(*bytes)});
    } else {
        return "unknown setting '" + std::string(key) + "'";
    }
    return {};
}

// Reads one line of the file's body (after the magic line) into the replay.
class BodyReader {
  public:
    // Keeps a reference, so the Replay must stay in place until the last line is read; parseReplay
    // moves it out only after that.
    explicit BodyReader(Replay& replay) : r_(replay) {}

    std::string line(std::string_view text) {
        if (ended_) return "something follows the end of the run";
        const std::size_t space = text.find(' ');
        // Without a space `space` is npos, and substr then takes the whole line as the head.
        const std::string_view head = text.substr(0, space);
        const std::string_view rest =
            space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
        if (head == "end") {
            const std::vector<std::string_view> w = split(rest);
            int frames = 0;
            // The count may not fall below the last frame reached, since a run can't close before
            // a frame it has started.
            if (w.size() != 2 || !number(w[0], frames) || frames < r_.lastFrame ||
                frames > kMaxFrame || !number(w[1], r_.hash, 16)) {
                return "end needs the frames run and a hash";
            }
            r_.frames = frames;
            ended_ = true;
            return {};
        }
        if (head == "at") {
            int frame = 0;
            // Equal frames are accepted, smaller ones are not: after "at 600" an input for frame
            // 599 is refused.
            if (!number(rest, frame) || frame < r_.lastFrame || frame > kMaxFrame)
                return "at needs a frame, not before the ones already reached";
            r_.lastFrame = frame;
            inBody_ = true;
            return {};
        }
        int frame = 0;
        // A head that is a number marks an input line; other heads are left for the settings
        // below.
        if (number(head, frame)) {
            const std::vector<std::string_view> w = split(text);
            if (w.size() < 2) return "an input needs what it was";
            // Several events may share a frame and keep their file order. Playback can therefore
            // walk the list once from front to back.
            if (frame < 0 || frame > kMaxFrame || frame < r_.lastFrame)
                return "inputs must come in the order of their frames";
            ReplayEvent e;
            e.frame = frame;
            if (std::string why = parseInput(w, e); !why.empty())
                return std::string(w[1]) + ": " + why;
            r_.events.push_back(e);
            r_.lastFrame = frame;
            inBody_ = true;
            return {};
        }
        // Settings end at the first input or "at" line, so the start is complete before any event
        // is read.
        if (inBody_) return "a setting among the inputs";
        return parseStartLine(head, rest, r_.start);
    }

  private:
    Replay& r_;
    bool inBody_ = false;
    bool ended_ = false;
};

}  // namespace

// Letters, digits, dot, underscore and hyphen only, with no leading dot: "general.save" passes,
// while "../x", "a/b" and ".hidden" don't. A name therefore can't lead out of the data folder.
bool isReplaySaveName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!plain) return false;
    }
    return true;
}

// Strings are written as they are, so they must not contain a newline. Bools come out as 0 or 1,
// the form flag() reads. The sum line is not included; the caller adds it.
std::string formatReplayStart(const ReplayStart& s) {
    std::ostringstream out;
    out << kMagic << ' ' << kReplayFormatVersion << '\n'
        << "game " << s.gameVersion << '\n'
        << "content " << hex64(s.contentChecksum) << '\n'
        << "seed " << s.seed << '\n'
        << "frame-step " << floatText(s.frameSeconds) << '\n'
        << "screen " << s.screenWidth << ' ' << s.screenHeight << '\n'
        << "scene " << s.scene << '\n'
        << "level " << s.level << '\n'
        << "endless " << s.endless << '\n'
        << "level-chosen " << s.levelChosen << '\n'
        << "story " << s.story << '\n'
        << "language " << s.language << '\n'
        << "dev-scenes " << s.devScenes << '\n'
        << "no-dialogues " << s.noDialogues << '\n'
        << "system-languages";
    for (const std::string& code : s.systemLanguages) out << ' ' << code;
    out << '\n';
    for (const ReplaySave& save : s.saves)
        out << "file " << save.name << ' ' << toBase64(save.bytes) << '\n';
    return out.str();
}

// The field order of each kind must match the word positions in parseInput. A TouchBegin of finger
// 0 at (640, 360) in frame 12 gives "12 touch-begin 0 640 360".
std::string formatReplayEvent(const ReplayEvent& e) {
    std::string line = std::to_string(e.frame) + ' ';
    if (e.screen) {
        return line + "screen " + std::to_string(e.screen->first) + ' ' +
               std::to_string(e.screen->second) + '\n';
    }
    const platform::FedInput& in = e.input;
    line += wordOf(in.kind);
    const std::string xy = floatText(in.at.x) + ' ' + floatText(in.at.y);
    switch (in.kind) {
        case Kind::TouchBegin:
        case Kind::TouchMove:
        case Kind::TouchEnd:
            line += ' ' + std::to_string(in.id) + ' ' + xy;
            break;
        case Kind::TouchCancel:
            line += ' ' + std::to_string(in.id);
            break;
        case Kind::TouchSupported:
        case Kind::MousePresent:
            line += in.down ? " 1" : " 0";
            break;
        case Kind::MouseMove:
            line += ' ' + xy;
            break;
        case Kind::MouseButton:
            line += ' ' + std::to_string(in.id) + (in.down ? " 1" : " 0");
            break;
        case Kind::Wheel:
            line += ' ' + floatText(in.at.x);
            break;
        case Kind::Key:
            line += ' ' + std::string(platform::keyName(static_cast<platform::KeyCode>(in.id))) +
                    (in.down ? " 1" : " 0");
            break;
    }
    return line + '\n';
}

std::string formatReplayReached(int frame) {
    return "at " + std::to_string(frame) + '\n';
}

std::string formatReplayEnd(int frames, std::uint64_t hash) {
    return "end " + std::to_string(frames) + ' ' + hex64(hash) + '\n';
}

// The caller must add the returned line to its running checksum too, because parseReplay counts
// sum lines into the sums that follow.
std::string formatReplaySum(const ReplayChecksum& sum) {
    return "sum " + hex64(sum.value) + '\n';
}

ReplayReadResult parseReplay(std::string_view text) {
    auto fail = [](std::string why) { return ReplayReadResult{std::nullopt, std::move(why)}; };
    const std::size_t firstEnd = text.find('\n');
    const std::string_view first = text.substr(0, firstEnd);
    const std::vector<std::string_view> magic = split(first);
    if (magic.size() != 2 || magic[0] != kMagic) return fail("not a replay file");
    int version = 0;
    if (!number(magic[1], version)) return fail("not a replay file");
    // Checked before any checksum, so a file of another format is reported as such and not as
    // damaged.
    if (version != kReplayFormatVersion) {
        return fail("the replay has format " + std::string(magic[1]) + "; this game reads format " +
                    std::to_string(kReplayFormatVersion));
    }
    Replay replay;
    BodyReader reader(replay);
    ReplayChecksum sum;
    // Lines wait here until a sum line vouches for them.
    std::vector<std::pair<std::size_t, std::string_view>> pending;
    bool vouched = false;
    std::size_t lineNumber = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        // A last line without its end is a write the run did not finish.
        if (end == std::string_view::npos) break;
        const std::string_view line = text.substr(at, end - at);
        ++lineNumber;
        // rfind with position 0 tests only the start of the line.
        if (line.rfind("sum ", 0) == 0) {
            std::uint64_t claimed = 0;
            // One failed sum refuses the whole file, even when earlier sums matched.
            if (!number(line.substr(4), claimed, 16) || claimed != sum.value) {
                return fail("the replay is damaged or was changed after it was recorded (line " +
                            std::to_string(lineNumber) + " fails its checksum)");
            }
            // Inside this loop `number` is the line's number and hides the parsing function of
            // that name. It was stored with the line so that an error points to where the line
            // stands, not to the sum line that released it.
            for (const auto& [number, pendingLine] : pending) {
                // The magic line is checked above.
                if (number == 1) continue;
                if (std::string why = reader.line(pendingLine); !why.empty())
                    return fail("line " + std::to_string(number) + ": " + why);
            }
            pending.clear();
            vouched = true;
        } else {
            pending.emplace_back(lineNumber, line);
        }
        // Added after the comparison, since a sum covers only the bytes before it. The newline is
        // included, as the writer's lines carry theirs.
        sum.add(text.substr(at, end + 1 - at));
        at = end + 1;
    }
    if (!vouched) return fail("the replay is damaged: it ends before its first checksum");
    return {std::move(replay), {}};
}

}  // namespace app
