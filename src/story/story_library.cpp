/*
 * Turns story files into StoryContainer objects kept by name. The load method empties the map and
 * passes the text of each file to add, which parses it, checks it member by member and stores the
 * story if nothing was wrong. Problems go through one Reporter per file, which both words the
 * message and remembers that the file failed. The free function stories() does all this once for
 * the game and logs what was reported.
 */
#include "story/story_library.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/common_log.h"
#include "help/json_lines.h"
#include "platform/files.h"
#include "platform/render/sprite.h"

namespace Story {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Remembering the failure here lets add go on after a problem and report several from one file
// before it drops the story. The errors vector belongs to the caller and must outlive the
// reporter.
class Reporter {
  public:
    Reporter(std::string file, std::vector<std::string>& errors)
        : file_(std::move(file)), errors_(errors) {}
    void add(int line, const std::string& message) {
        // A line of 0 means the place is unknown, and the message then carries the file name
        // alone.
        errors_.push_back(file_ + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " +
                          message);
        failed_ = true;
    }
    bool failed() const { return failed_; }

  private:
    std::string file_;
    std::vector<std::string>& errors_;
    bool failed_ = false;
};

// On false the output keeps the value it had, so the caller can report the problem and go on
// checking.
bool readType(const Json& value, StoryTypes& out) {
    if (!value.is_string()) return false;
    const std::string name = value.get<std::string>();
    if (name == "Memory")
        out = StoryTypes::Memory;
    else if (name == "OracleTalk")
        out = StoryTypes::OracleTalk;
    else if (name == "Dialogue")
        out = StoryTypes::Dialogue;
    else
        return false;
    return true;
}

// A missing member, a value that is not a string and an empty string all count as no text.
bool nonEmptyText(const Json& line, const char* language) {
    auto it = line.find(language);
    return it != line.end() && it->is_string() && !it->get<std::string>().empty();
}

// The lines of one frame, language by language within each line.
void readLines(const Json& lines, int at, Frame& frame, Reporter& report) {
    if (!lines.is_array() || lines.empty()) {
        report.add(at, "\"lines\" must be an array of at least one line");
        return;
    }
    frame.def.texts.clear();
    frame.def.textDurations.clear();
    for (std::size_t r = 0; r < lines.size(); ++r) {
        const Json& line = lines[r];
        // Messages count lines from 1, while the file position they carry is that of the whole
        // "lines" member. Reading stops at the first bad line of a frame.
        const std::string which = "line " + std::to_string(r + 1) + ": ";
        if (!line.is_object()) {
            report.add(at, which + "must be an object");
            return;
        }
        for (const char* language : {"ru", "en"}) {
            if (!nonEmptyText(line, language)) {
                report.add(at, which + "no " + (language[0] == 'r' ? "Russian" : "English") +
                                   " text (\"" + language + "\")");
                return;
            }
        }
        // A duration of 0 is what Frame::Tick takes as waiting for a tap, so a line that names
        // none gets it by default.
        float duration = 0;
        if (auto d = line.find("duration"); d != line.end()) {
            if (!d->is_number() || d->get<float>() < 0) {
                report.add(at, which + "\"duration\" must be a number of seconds, 0 or more");
                return;
            }
            duration = d->get<float>();
        }
        // Texts lie flat, Russian before English: the third line (r = 2) fills texts 4 and 5 but
        // only duration 2. Frame computes its text index from this layout, so the order of these
        // two pushes and the single duration per line must stay in step with it.
        frame.def.texts.push_back(line["ru"].get<std::string>());
        frame.def.texts.push_back(line["en"].get<std::string>());
        frame.def.textDurations.push_back(duration);
    }
    // One start position per text, 0 meaning that typing begins at the first character.
    // ApplyCustomTags works these out again when a story starts with tags applied.
    frame.def.startInd.assign(frame.def.texts.size(), 0);
}

}  // namespace

void StoryLibrary::add(const std::string& fileName, const std::string& text,
                       std::vector<std::string>& errors,
                       const std::function<bool(std::string_view)>& knownSprite) {
    Reporter report(fileName, errors);
    content::JsonWithLines parsed;
    std::string syntax;
    int errorLine = 0;
    if (!content::parseJsonWithLines(text, parsed, syntax, errorLine)) {
        report.add(errorLine, syntax);
        return;
    }
    if (!parsed.root.is_object()) {
        report.add(0, "the root must be an object");
        return;
    }
    StoryContainer story;
    // The stem drops the folder and only the last extension, so dots within a story's name
    // survive.
    story.def.name = fs::path(fileName).stem().string();
    const Json& root = parsed.root;
    auto lineOfMember = [&](const char* key) { return parsed.members[key].line; };

    // A bad type does not end the check, so problems in the frames are still reported in the same
    // pass.
    if (auto type = root.find("type");
        type == root.end() || !readType(*type, story.def.storyType)) {
        report.add(type == root.end() ? 0 : lineOfMember("type"),
                   "\"type\" must be \"Memory\", \"OracleTalk\" or \"Dialogue\"");
    }
    if (auto next = root.find("nextScene"); next != root.end()) {
        if (!next->is_string() || next->get<std::string>().empty()) {
            report.add(lineOfMember("nextScene"), "\"nextScene\" must be a scene name");
        } else {
            story.def.nextScene = next->get<std::string>();
        }
    }
    const bool dialogue = story.def.storyType == StoryTypes::Dialogue;
    const auto frames = root.find("frames");
    // Without a usable array there is nothing more to check, so this is the last problem reported
    // for the file.
    if (frames == root.end() || !frames->is_array() || frames->empty()) {
        report.add(frames == root.end() ? 0 : lineOfMember("frames"),
                   "\"frames\" must be an array of at least one frame");
        return;
    }
    const auto& lines = parsed.arrays["frames"];
    for (std::size_t k = 0; k < frames->size(); ++k) {
        // Should the parser have no positions for this frame, an empty record stands in and the
        // index stays within bounds.
        const content::JsonElementLines where =
            k < lines.size() ? lines[k] : content::JsonElementLines{};
        const Json& element = (*frames)[k];
        if (!element.is_object()) {
            report.add(where.line, "a frame must be an object");
            // The other frames are still checked. Skipping one cannot leave a story with a gap,
            // since the reported failure keeps the whole story out.
            continue;
        }
        Frame frame;
        if (auto sprite = element.find("sprite"); sprite != element.end()) {
            if (!sprite->is_string()) {
                // An empty knownSprite must be tested before it is called, because calling an
                // empty std::function throws. A story frame must name a sprite, while a dialogue
                // frame may go without.
                report.add(where.lineOf("sprite"), "\"sprite\" must be a shape name");
            } else if (knownSprite && !knownSprite(sprite->get<std::string>())) {
                report.add(where.lineOf("sprite"),
                           "\"sprite\": no shape named \"" + sprite->get<std::string>() + "\"");
            } else {
                frame.def.mainSprite = sprite->get<std::string>();
            }
        } else if (!dialogue) {
            report.add(where.line, "a story frame needs its \"sprite\"");
        }
        if (auto text = element.find("lines"); text != element.end()) {
            readLines(*text, where.lineOf("lines"), frame, report);
        } else {
            report.add(where.line, "missing \"lines\"");
        }
        story.def.frames.push_back(std::move(frame));
    }
    // A single problem anywhere in the file keeps the story out, so what the map holds has passed
    // every check above.
    if (report.failed()) return;
    // A later file with the same story name replaces the earlier story.
    stories_[story.def.name] = std::move(story);
}

void StoryLibrary::load(const std::string& contentDir, std::vector<std::string>& errors,
                        const std::function<bool(std::string_view)>& knownSprite) {
    // Clearing first means a second load keeps no story whose file has gone. It also ends the life
    // of every pointer that find gave out before.
    stories_.clear();
    const auto files = platform::files::filesWithExtension(contentDir + "/stories", ".json");
    if (!files) {
        errors.push_back("stories: no stories folder");
        return;
    }
    for (const fs::path& file : *files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        add("stories/" + file.filename().string(), buffer.str(), errors, knownSprite);
    }
}

// The map's transparent comparison lets a string_view be looked up without building a string. The
// pointer leads into the map itself, so a caller that wants to play the story takes a copy.
const StoryContainer* StoryLibrary::find(std::string_view name) const {
    auto it = stories_.find(name);
    return it == stories_.end() ? nullptr : &it->second;
}

const StoryLibrary& stories() {
    // The static is filled on the first call and shared by later ones. No sprite check is passed,
    // so unknown shape names are not reported here.
    static const StoryLibrary library = [] {
        StoryLibrary lib;
        std::vector<std::string> errors;
        lib.load(platform::contentDirectory(), errors);
        for (const std::string& e : errors) Common::DebugLogError(e);
        return lib;
    }();
    return library;
}

}  // namespace Story
