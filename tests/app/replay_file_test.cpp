/*
 * Checks the replay text format by writing recordings, reading them back, and spoiling them on
 * purpose. Most tests build the text in memory with the formatting functions; the fixture's tests
 * let a real recorder write a file and parse that. A running checksum ties the format together: a
 * sum line follows each part and is itself added to the sum, so a later sum covers all the text
 * before it. The fixture's tests also change the process-wide screen size, which is put back after
 * each of them.
 */
#include "app/replay_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/replay_recorder.h"
#include "app/replay_start.h"
#include "platform/input.h"
#include "platform/screen.h"

namespace {

namespace fs = std::filesystem;
using Kind = platform::FedInput::Kind;

// Other tests search the text made from these values for fragments such as "content 0123", "seed
// 4294967295" and "file endless.save YWI=" (the bytes "ab" in base64), so a change here needs the
// same change there. The seed is the largest 32-bit value. The first save is built with an
// explicit length because it begins with a zero byte, at which a plain C string would end.
app::ReplayStart sampleStart() {
    app::ReplayStart s;
    s.gameVersion = "0.1";
    s.contentChecksum = 0x0123456789abcdefull;
    s.seed = 4294967295u;
    s.frameSeconds = 1.0f / 60.0f;
    s.screenWidth = 1920;
    s.screenHeight = 1080;
    s.scene = "Main";
    s.level = 4;
    s.endless = true;
    s.levelChosen = true;
    s.story = "";
    s.language = "en";
    s.noDialogues = true;
    s.systemLanguages = {"ru", "en"};
    // Binary bytes: line breaks, zeros and every length modulo 3.
    s.saves = {{"general.save", std::string("\0\n\xff\x01 x", 6)},
               {"endless.save", "ab"},
               {"wabblequint7.txt", ""}};
    return s;
}

// A whole recording: the start, some inputs by frame, and its end, each part with its sum.
std::string sampleFile(const std::vector<app::ReplayEvent>& events, bool ended = true) {
    // One sum runs through the whole file and is not restarted between parts.
    app::ReplayChecksum sum;
    std::string text;
    // The order matters: the lines are added first, the sum line is made from that state, and then
    // the sum line is added too. Skipping the last step would make the following sum disagree with
    // the reader's.
    auto part = [&](const std::string& lines) {
        text += lines;
        sum.add(lines);
        const std::string s = app::formatReplaySum(sum);
        text += s;
        sum.add(s);
    };
    part(app::formatReplayStart(sampleStart()));
    for (const app::ReplayEvent& e : events) part(app::formatReplayEvent(e));
    // The inputs stop at frame 9; this line tells the reader that the run got to frame 300.
    part(app::formatReplayReached(300));
    // Without this part the replay still parses, but its frame count stays empty, which marks a
    // run that did not finish.
    if (ended) part(app::formatReplayEnd(400, 0xfeedfacecafebeefull));
    return text;
}

// The frames must not decrease from one entry to the next, since the reader refuses inputs out of
// order; equal frames are fine. The last entry carries a new screen size instead of an input.
std::vector<app::ReplayEvent> everyKindOfInput() {
    // One third has no finite binary or decimal form, so the text needs up to nine significant
    // digits to give the same float back.
    const float third = 1.0f / 3.0f;
    return {
        {0, {Kind::MousePresent, 0, false, {0, 0}}, std::nullopt},
        {0, {Kind::TouchSupported, 0, true, {0, 0}}, std::nullopt},
        {3, {Kind::TouchBegin, 1, false, {third, 719.99994f}}, std::nullopt},
        {3, {Kind::TouchMove, 1, false, {-0.0f, 1e-7f}}, std::nullopt},
        {4, {Kind::TouchEnd, 1, false, {12.5f, 3}}, std::nullopt},
        {5, {Kind::TouchCancel, 2, false, {0, 0}}, std::nullopt},
        {6, {Kind::MouseMove, 0, false, {640.25f, third * 7}}, std::nullopt},
        {6, {Kind::MouseButton, 2, true, {0, 0}}, std::nullopt},
        {7, {Kind::Wheel, 0, false, {-0.1f, 0}}, std::nullopt},
        {8, {Kind::Key, static_cast<int>(platform::KeyCode::Escape), true, {0, 0}}, std::nullopt},
        {9, {}, std::pair{2400, 1080}},
    };
}

TEST(ReplayFile, ReadsBackExactlyWhatWasWritten) {
    const auto events = everyKindOfInput();
    const app::ReplayReadResult r = app::parseReplay(sampleFile(events));
    ASSERT_TRUE(r.replay) << r.error;
    EXPECT_EQ(r.replay->start, sampleStart());
    // Positions must come back to the bit, or a replayed touch lands a hair away.
    EXPECT_EQ(r.replay->events, events);
    EXPECT_EQ(r.replay->lastFrame, 300);
    // The last frame reached and the total frame count come from different lines, here 300 and
    // 400, so both are checked.
    ASSERT_TRUE(r.replay->frames);
    EXPECT_EQ(*r.replay->frames, 400);
    EXPECT_EQ(r.replay->hash, 0xfeedfacecafebeefull);
}

TEST(ReplayFile, AnyChangedByteIsRefused) {
    const std::string good = sampleFile(everyKindOfInput());
    struct Case {
        const char* what;
        std::string from, to;
    };
    // Most rows leave a well-formed line, so the sum is what gives the change away: YWM= is valid
    // base64 for "ac" where the file held "ab". The last row slips a 0 in at the start of the
    // first sum.
    const std::vector<Case> cases = {
        {"the version", "game 0.1", "game 0.2"},
        {"the content checksum", "content 0123", "content 1123"},
        {"the seed", "seed 4294967295", "seed 4294967294"},
        {"a save", "file endless.save YWI=", "file endless.save YWM="},
        {"an input", "6 mouse-move 640.25", "6 mouse-move 640.5"},
        {"the recorded hash", "end 400 feedface", "end 400 feedfacf"},
        {"a sum", "sum ", "sum 0"},
    };
    for (const Case& c : cases) {
        std::string bad = good;
        const std::size_t at = bad.find(c.from);
        // A row whose text no longer occurs in the sample stops here, before replace is called
        // with an invalid position.
        ASSERT_NE(at, std::string::npos) << c.what;
        bad.replace(at, c.from.size(), c.to);
        const app::ReplayReadResult r = app::parseReplay(bad);
        EXPECT_FALSE(r.replay) << c.what;
        EXPECT_NE(r.error.find("damaged"), std::string::npos) << c.what << ": " << r.error;
    }
    // A line taken out breaks the sums after it just the same.
    std::string shorter = good;
    const std::size_t line = shorter.find("7 wheel");
    // Adding 1 takes the line break along, and subtracting the start turns the end position into a
    // length.
    shorter.erase(line, shorter.find('\n', line) + 1 - line);
    EXPECT_FALSE(app::parseReplay(shorter).replay);
}

TEST(ReplayFile, ARunCutShortKeepsWhatItsLastSumVouchesFor) {
    const std::string whole = sampleFile(everyKindOfInput(), false);
    // Cut inside the last part, as a killed game leaves its file.
    const std::string cut = whole.substr(0, whole.rfind("at 300") + 4);
    // The cut text ends in "at 3", the start of "at 300". That must not be read as frame 3: the
    // part has no sum after it, so it is dropped whole.
    const app::ReplayReadResult r = app::parseReplay(cut);
    ASSERT_TRUE(r.replay) << r.error;
    EXPECT_FALSE(r.replay->frames);
    // Frame 9 is that of the last input, the newest part still followed by its sum.
    EXPECT_EQ(r.replay->lastFrame, 9);
    EXPECT_EQ(r.replay->events.size(), everyKindOfInput().size());

    // The start is there in full but no sum follows it, so nothing can be kept and the file is
    // refused.
    const std::string beforeAnySum = whole.substr(0, whole.find("sum "));
    const app::ReplayReadResult none = app::parseReplay(beforeAnySum);
    EXPECT_FALSE(none.replay);
    EXPECT_NE(none.error.find("before its first checksum"), std::string::npos) << none.error;
}

// Files that pass their sums but say what no recording says: a replay comes from anyone.
TEST(ReplayFile, HostileContentIsRefusedWithTheLine) {
    struct Case {
        std::string body;
        const char* message;
    };
    // These bodies get a correct sum below, so the checks on the content itself have to refuse
    // them. "YW!=" is not base64 and is reported as damaged even though the sum fits. 1e30 is a
    // finite number but still refused for the wheel, and button 3 is refused where button 2 is
    // accepted above.
    const std::vector<Case> cases = {
        {"file ../general.save YWI=\n", "plain name"},
        {"file Logs/x.log YWI=\n", "plain name"},
        {"file .hidden YWI=\n", "plain name"},
        {"file a.save YW!=\n", "damaged"},
        {"file a.save YWI=\nfile a.save YWI=\n", "comes twice"},
        {"frame-step 0\n", "frame-step"},
        {"screen 0 720\n", "screen"},
        {"bogus 1\n", "unknown setting"},
        {"5 key down Escape\n", "key"},
        {"5 mouse-button 3 1\n", "button"},
        {"9 mouse-move 1 2\n4 mouse-move 1 2\n", "order of their frames"},
        {"-1 wheel 1\n", "order of their frames"},
        {"end 10 ab\n3 wheel 1\n", "follows the end"},
        {"3 wheel 1\nseed 5\n", "a setting among the inputs"},
        {"3 mouse-move nan 2\n", "mouse-move"},
        {"3 mouse-move 1 inf\n", "mouse-move"},
        {"3 wheel 1e30\n", "wheel"},
    };
    for (const Case& c : cases) {
        std::string text = "gridcruiser-replay 1\n" + c.body;
        app::ReplayChecksum sum;
        // The sum covers the header line as well as the body, as the reader counts it.
        sum.add(text);
        text += app::formatReplaySum(sum);
        const app::ReplayReadResult r = app::parseReplay(text);
        EXPECT_FALSE(r.replay) << c.body;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << c.body << ": " << r.error;
    }
    // This text has no sum at all, yet the error speaks of the format: the first line is judged
    // before the sums.
    const app::ReplayReadResult other = app::parseReplay("gridcruiser-replay 2\n");
    EXPECT_NE(other.error.find("reads format 1"), std::string::npos) << other.error;
    EXPECT_EQ(app::parseReplay("PNG\x89").error, "not a replay file");
}

TEST(ReplayFile, TheContentChecksumSeesEveryFileAndName) {
    // The process id keeps test processes running side by side out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("gc-replay-sum-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "texts");
    // The stream is a temporary that closes at the end of the statement, so the bytes are written
    // out before the next checksum reads the folder.
    auto write = [&](const fs::path& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    };
    write("a.json", "{\"x\": 1}");
    write("texts/b.json", "ab");
    const std::uint64_t base = app::folderChecksum(dir.string());
    // An unchanged folder must give the same sum again, or the differences below would prove
    // nothing.
    EXPECT_EQ(app::folderChecksum(dir.string()), base);
    write("texts/b.json", "ac");
    EXPECT_NE(app::folderChecksum(dir.string()), base) << "a byte in a subfolder";
    write("texts/b.json", "ab");
    // The same bytes moved between files, and a file renamed, are other content too.
    write("a.json", "{\"x\": 1}a");
    // Joined together, the two files hold the same bytes as before, so a sum over the bytes alone,
    // without file borders, would not notice the move.
    write("texts/b.json", "b");
    EXPECT_NE(app::folderChecksum(dir.string()), base);
    write("a.json", "{\"x\": 1}");
    write("texts/b.json", "ab");
    // Both files have their first content again, so the name is the one thing that differs.
    fs::rename(dir / "texts/b.json", dir / "texts/c.json");
    EXPECT_NE(app::folderChecksum(dir.string()), base);
    fs::remove_all(dir);
}

class ReplayRecording : public ::testing::Test {
  protected:
    fs::path dir = fs::temp_directory_path() / ("gc-replay-rec-" + std::to_string(getpid()));
    void SetUp() override { fs::create_directories(dir); }
    // The screen size outlives the test object, so it is reset here for whichever test runs next
    // in this process.
    void TearDown() override {
        platform::Screen::width = 1280;
        platform::Screen::height = 720;
        fs::remove_all(dir);
    }
    std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// The input a recording hears, fed again, leaves the input in the same state: the middle
// button, which also presses a key inside the input, is one event, not two.
TEST_F(ReplayRecording, FeedingTheRecordedInputAgainGivesTheSameInput) {
    std::string error;
    const fs::path path = dir / "run.replay";
    app::ReplayStart start = sampleStart();
    // Starting from the current size leaves the resize in frame 1 as the one size change in the
    // recording, which the event count below relies on.
    start.screenWidth = platform::Screen::width;
    start.screenHeight = platform::Screen::height;
    platform::Input live;
    {
        auto recorder = app::ReplayRecorder::open(path.string(), start, error);
        ASSERT_TRUE(recorder) << error;
        // The recorder hears inputs through this call, so it comes before the first one.
        recorder->listen(live);
        recorder->beginFrame(0);
        live.setMousePresent(false);
        live.touchBegin(0, {10.5f, 20});
        recorder->commit();
        // The frame's inputs are committed before the live input moves on to frame 1. The loop
        // that feeds the replay keeps the same rhythm, with no beginFrame before frame 0.
        live.beginFrame();
        recorder->beginFrame(1);
        live.touchMove(0, {11, 22.25f});
        // The window is resized among the frame's events: the frame runs with the new size.
        platform::Screen::width = 2000;
        live.mouseButton(2, true);
        live.key(platform::KeyCode::W, true);
        live.key(platform::KeyCode::None, true);  // a key the game does not know: not recorded
        live.mouseWheel(0.5f);
        recorder->commit();
        recorder->finish(2, 77);
    }
    const app::ReplayReadResult r = app::parseReplay(read(path));
    ASSERT_TRUE(r.replay) << r.error;
    // Frame 0 gives two events, mouse presence and the touch. Frame 1 gives the move, the middle
    // button, W and the wheel, and then the new size, seven together.
    ASSERT_EQ(r.replay->events.size(), 7u);
    EXPECT_EQ(r.replay->events[6].frame, 1);
    // The width was set before the button, key and wheel inputs, yet the size comes last, at index
    // 6, with the height unchanged.
    EXPECT_EQ(r.replay->events[6].screen, (std::pair{2000, 720}));

    platform::Input again;
    for (int frame = 0; frame < 2; ++frame) {
        if (frame > 0) again.beginFrame();
        for (const app::ReplayEvent& e : r.replay->events) {
            // An event with a screen size has no input to feed, so it is passed over.
            if (e.frame == frame && !e.screen) again.feed(e.input);
        }
    }
    EXPECT_FALSE(again.mousePresent());
    ASSERT_EQ(again.touchCount(), 1);
    EXPECT_EQ(again.getTouch(0).position, live.getTouch(0).position);
    EXPECT_EQ(again.getTouch(0).deltaPosition, live.getTouch(0).deltaPosition);
    EXPECT_EQ(again.getTouch(0).phase, live.getTouch(0).phase);
    EXPECT_TRUE(again.getMouseButtonDown(2));
    // No Mouse2 key event was fed; the input derives this key from the middle button.
    EXPECT_TRUE(again.getKeyDown(platform::KeyCode::Mouse2));
    EXPECT_TRUE(again.getKeyDown(platform::KeyCode::W));
    EXPECT_EQ(again.getAxis("Mouse ScrollWheel"), 0.5f);
}

// A crash mark written from a signal handler continues the sums, so the file stays readable
// and plays up to the crashed frame.
TEST_F(ReplayRecording, TheCrashMarkKeepsTheFileReadable) {
    std::string error;
    const fs::path path = dir / "crashed.replay";
    auto recorder = app::ReplayRecorder::open(path.string(), sampleStart(), error);
    ASSERT_TRUE(recorder) << error;
    // The screen is given the size named in the start, so the recording begins with no difference
    // between the two.
    platform::Screen::width = sampleStart().screenWidth;
    platform::Screen::height = sampleStart().screenHeight;
    for (int frame = 0; frame <= 1234; ++frame) {
        recorder->beginFrame(frame);
        recorder->commit();
    }
    // There is no finish call, and the recorder is still alive when the file is read, so the mark
    // has to be in the file by the time this returns.
    recorder->markReachedFromSignal();
    const app::ReplayReadResult r = app::parseReplay(read(path));
    ASSERT_TRUE(r.replay) << r.error;
    EXPECT_EQ(r.replay->lastFrame, 1234);
    // Reaching frame 1234 is not an ending, so the frame count stays empty.
    EXPECT_FALSE(r.replay->frames);
}

}  // namespace
