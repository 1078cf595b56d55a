#pragma once
// Draws picture copies, coloured triangles and fills straight into a 32-bit surface, the way
// SDL's software renderer would, but with the surface cut into horizontal bands that worker
// threads draw at the same time. Work is recorded in order; once there is enough of it the
// workers start drawing while more is recorded, each its band, in the recorded order. run()
// waits until all of it is drawn, so drawing can interleave with drawing through SDL.

#include <SDL.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/render/pixel_image.h"

namespace platform {

class BandDrawer {
  public:
    /// Below about this many pixels of work waking the workers costs more than it saves.
    static constexpr long long kPixelsWorthThreads = 40000;

    /// threads: how many bands are drawn at once, each by a worker of its own; work smaller
    /// than pixelsWorthThreads is drawn by the calling thread alone, in run().
    explicit BandDrawer(int threads = defaultThreads(),
                        long long pixelsWorthThreads = kPixelsWorthThreads);
    ~BandDrawer();
    BandDrawer(const BandDrawer&) = delete;
    BandDrawer& operator=(const BandDrawer&) = delete;

    /// The cores worth using: all of them, at most four.
    static int defaultThreads();
    /// True for the surfaces this can draw into: 32-bit (A)RGB8888 that needs no lock.
    static bool canDrawInto(const SDL_Surface* surface);

    /// Where run() draws; the surface must outlive the drawing.
    void setTarget(SDL_Surface* surface);
    SDL_Surface* target() const { return target_; }
    int threads() const { return threads_; }

    /// Fills the whole surface with an opaque colour, as SDL_RenderClear does.
    void fill(SDL_Color color);
    /// Blends the image with its top-left corner at (x, y), colour-modulated like an SDL
    /// texture copy with colour and alpha mod.
    void copy(std::shared_ptr<const PixelImage> image, int x, int y, SDL_Color mod,
              const SDL_Rect* clip);
    /// Untextured triangles with colours at the corners, blended or written as they are.
    /// Corners are snapped to whole pixels like SDL's software renderer does.
    void triangles(const SDL_Vertex* vertices, const int* indices, int indexCount, bool blend,
                   const SDL_Rect* clip);

    bool empty() const { return end_ == start_; }
    /// Draws what was recorded (or waits until the workers have) and forgets it.
    void run();

  private:
    struct Corner {
        int x, y;  // doubled pixel coordinates
        SDL_Color color;
    };
    struct Command {
        enum class Kind { Fill, Copy, Triangle } kind = Kind::Fill;
        SDL_Rect area{};  // what it may touch, already clipped
        std::shared_ptr<const PixelImage> image;
        int x = 0, y = 0;
        SDL_Color color{255, 255, 255, 255};
        bool blend = true;
        Corner corners[3]{};
    };
    // Commands are numbered on from one batch to the next and kept in a ring of chunks that
    // never move, so workers read them while more are added; a batch never outgrows it.
    static constexpr int kChunk = 1024;
    static constexpr int kChunks = 1024;
    static constexpr long long kRing = static_cast<long long>(kChunk) * kChunks;
    Command& at(long long n) const {
        const long long slot = n % kRing;
        return chunks_[static_cast<std::size_t>(slot / kChunk)][slot % kChunk];
    }
    Command& append();
    void recorded(long long pixels);
    void publish();

    // A band of rows, drawn by one thread at a time, and how far into the commands it is.
    struct Band {
        std::atomic<long long> drawn{0};
        std::atomic<bool> busy{false};
    };
    /// Draws what band b still lacks when no other thread is at it; true when it drew.
    bool drawBand(int b);

    bool clipArea(SDL_Rect& area, const SDL_Rect* clip) const;
    void drawCommands(long long from, long long to, int y0, int y1) const;
    void drawCopy(const Command& c, int y0, int y1) const;
    void drawTriangle(const Command& c, int y0, int y1) const;
    void drawFill(const Command& c, int y0, int y1) const;
    void work(int index);

    SDL_Surface* target_ = nullptr;
    int threads_ = 1;
    long long pixelsWorthThreads_ = kPixelsWorthThreads;
    std::array<std::unique_ptr<Command[]>, kChunks> chunks_;
    long long start_ = 0;   // the number of this batch's first command
    long long end_ = 0;     // one past its last
    long long pixels_ = 0;  // about how many pixels the batch touches
    bool shared_ = false;   // the workers have been woken for it
    long long announced_ = 0;

    int bandCount_ = 1;
    std::unique_ptr<Band[]> bands_;
    std::atomic<long long> published_{0};  // the workers may draw commands before this

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::uint64_t signal_ = 0;  // under the mutex: bumped whenever there is more to draw
    bool quit_ = false;
};

}  // namespace platform
