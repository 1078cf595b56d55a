#include "app/replay_recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/files.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/screen.h"

namespace app {
namespace fs = std::filesystem;

namespace {

// A run without input still notes its progress now and then, so a crash replays to its frame.
constexpr int kReachedEvery = 60;
// The rolling replays of this many runs stay, this one's included.
constexpr std::size_t kKeptReplays = 5;

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Signal-safe number texts: no allocation, no locale.
char* putDecimal(char* out, unsigned value) {
    char digits[12];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (n > 0) *out++ = digits[--n];
    return out;
}

char* putHex64(char* out, std::uint64_t value) {
    for (int shift = 60; shift >= 0; shift -= 4) *out++ = "0123456789abcdef"[(value >> shift) & 15];
    return out;
}

}  // namespace

std::unique_ptr<ReplayRecorder> ReplayRecorder::open(const std::string& path,
                                                     const ReplayStart& start, std::string& error) {
    std::error_code ec;
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create the replay " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<ReplayRecorder> recorder(new ReplayRecorder(path, fd));
    recorder->screenWidth_ = start.screenWidth;
    recorder->screenHeight_ = start.screenHeight;
    if (!recorder->write(formatReplayStart(start))) {
        error = "cannot write the replay " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    current_ = recorder.get();
    // A path too long for the crash report's copy is left out of it rather than cut short.
    if (path.size() < sizeof lastPath_) {
        std::memcpy(lastPath_, path.c_str(), path.size() + 1);
    } else {
        lastPath_[0] = '\0';
    }
    return recorder;
}

ReplayRecorder::~ReplayRecorder() {
    if (current_ == this) current_ = nullptr;
    unlisten();
    if (fd_ >= 0) ::close(fd_);
}

bool ReplayRecorder::write(const std::string& text) {
    if (failed_) return false;
    // The running sum moves on only once the bytes are in the file, so a crash mark written
    // meanwhile never covers bytes the file lacks.
    ReplayChecksum next = sum_;
    next.add(text);
    const std::string sum = formatReplaySum(next);
    next.add(sum);
    const std::string both = text + sum;
    if (!writeAll(fd_, both.data(), both.size())) {
        // The run goes on; only its recording stops.
        failed_ = true;
        platform::Log::error("Replay: cannot write to " + path_ + ": " + std::strerror(errno) +
                             "; the rest of the run is not recorded");
        return false;
    }
    sum_ = next;
    return true;
}

void ReplayRecorder::listen(platform::Input& input) {
    input_ = &input;
    input.setObserver([this](const platform::FedInput& fed) {
        pending_ += formatReplayEvent(ReplayEvent{frame_, fed, std::nullopt});
    });
}

void ReplayRecorder::unlisten() {
    if (input_) input_->setObserver({});
    input_ = nullptr;
}

void ReplayRecorder::beginFrame(int frame) {
    frame_ = frame;
}

void ReplayRecorder::commit() {
    // The window may have been resized while this frame's events came in: the frame runs
    // with the new size, and canvases and camera follow it.
    if (platform::Screen::width != screenWidth_ || platform::Screen::height != screenHeight_) {
        screenWidth_ = platform::Screen::width;
        screenHeight_ = platform::Screen::height;
        ReplayEvent e;
        e.frame = frame_;
        e.screen = {screenWidth_, screenHeight_};
        pending_ += formatReplayEvent(e);
    }
    if (pending_.empty() && frame_ - lastWritten_ < kReachedEvery) return;
    if (pending_.empty()) pending_ = formatReplayReached(frame_);
    write(pending_);
    pending_.clear();
    lastWritten_ = frame_;
}

void ReplayRecorder::finish(int frames, std::uint64_t hash) {
    if (finished_) return;
    finished_ = true;
    pending_.clear();
    write(formatReplayEnd(frames, hash));
}

void ReplayRecorder::markReachedFromSignal() const {
    if (fd_ < 0 || failed_ || finished_ || frame_ <= lastWritten_) return;
    char text[96];
    char* p = text;
    *p++ = 'a';
    *p++ = 't';
    *p++ = ' ';
    p = putDecimal(p, static_cast<unsigned>(frame_));
    *p++ = '\n';
    ReplayChecksum sum = sum_;
    sum.add(std::string_view(text, static_cast<std::size_t>(p - text)));
    *p++ = 's';
    *p++ = 'u';
    *p++ = 'm';
    *p++ = ' ';
    p = putHex64(p, sum.value);
    *p++ = '\n';
    writeAll(fd_, text, static_cast<std::size_t>(p - text));
}

std::string rollingReplayPath() {
    const std::string folder = platform::files::dataDirectory() + "/Logs/Replays/";
    platform::files::createDirectory(folder);
    std::vector<platform::files::FileInfo> files = platform::files::listFiles(folder);
    std::erase_if(files, [](const auto& f) { return fs::path(f.path).extension() != ".replay"; });
    // Names are local date-times: newest first.
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.path > b.path; });
    for (std::size_t i = kKeptReplays - 1; i < files.size(); ++i)
        platform::files::remove(files[i].path);

    return folder + platform::files::stampedFileName(folder, ".replay");
}

}  // namespace app
