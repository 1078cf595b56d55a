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

    bool empty() const { return count_ == 0; }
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
    // Commands live in chunks that never move, so workers read them while more are added.
    static constexpr int kChunk = 1024;
    static constexpr int kChunks = 1024;
    Command& at(int i) const { return chunks_[static_cast<std::size_t>(i / kChunk)][i % kChunk]; }
    Command& append();
    void recorded(long long pixels);
    void wakeWorkers();

    bool clipArea(SDL_Rect& area, const SDL_Rect* clip) const;
    void drawCommands(int from, int to, int y0, int y1) const;
    void drawCopy(const Command& c, int y0, int y1) const;
    void drawTriangle(const Command& c, int y0, int y1) const;
    void drawFill(const Command& c, int y0, int y1) const;
    void work(int band);

    SDL_Surface* target_ = nullptr;
    int threads_ = 1;
    long long pixelsWorthThreads_ = kPixelsWorthThreads;
    std::array<std::unique_ptr<Command[]>, kChunks> chunks_;
    int count_ = 0;         // commands recorded in this batch
    long long pixels_ = 0;  // about how many pixels they touch
    bool shared_ = false;   // the workers have this batch
    int announced_ = 0;     // the count the workers were last told

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    // Under the mutex: the batch the workers draw, how far it is recorded, whether it is
    // complete, and how many workers have drawn all of it.
    std::uint64_t batch_ = 0;
    int published_ = 0;
    bool closed_ = false;
    int finished_ = 0;
    bool quit_ = false;
};

}  // namespace platform
