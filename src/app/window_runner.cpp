#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "app/debug_view.h"
#include "app/replay_crash_report.h"
#include "app/replay_session.h"
#include "app/runner.h"
#include "app/state_hash.h"
#include "core/common_state.h"
#include "platform/application.h"
#include "platform/audio/sound_output.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render/scene_renderer.h"
#include "platform/screen.h"

namespace app {
namespace {

// Made before main runs: the start the first frame's time is told from.
const auto processStart = std::chrono::steady_clock::now();

platform::KeyCode keyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
            return platform::KeyCode::Escape;
        case SDLK_f:
            return platform::KeyCode::F;
        case SDLK_SPACE:
            return platform::KeyCode::Space;
        case SDLK_RETURN:
            return platform::KeyCode::Return;
        case SDLK_BACKSPACE:
            return platform::KeyCode::Backspace;
        case SDLK_TAB:
            return platform::KeyCode::Tab;
        case SDLK_LEFT:
            return platform::KeyCode::Left;
        case SDLK_RIGHT:
            return platform::KeyCode::Right;
        case SDLK_UP:
            return platform::KeyCode::Up;
        case SDLK_DOWN:
            return platform::KeyCode::Down;
        case SDLK_w:
            return platform::KeyCode::W;
        case SDLK_a:
            return platform::KeyCode::A;
        case SDLK_s:
            return platform::KeyCode::S;
        case SDLK_d:
            return platform::KeyCode::D;
        case SDLK_z:
            return platform::KeyCode::Z;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return platform::KeyCode::Control;
        default:
            return platform::KeyCode::None;
    }
}

int mouseButtonOf(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Turns SDL events into the engine's input: pixels with y growing upwards, small finger ids.
// While a replay plays, the player's input is not the game's: only closing the window and the
// fullscreen key count, and the frame keeps the recorded size, scaled into the window.
class EventPump {
  public:
    EventPump(platform::Input& input, SDL_Window* window, SDL_Renderer* renderer, bool replaying)
        : input_(input), window_(window), renderer_(renderer), replaying_(replaying) {
        fitScreen();
    }

    /// Returns false when the window was closed.
    bool pump() {
        SDL_Event e;
        bool open = true;
        while (SDL_PollEvent(&e)) {
            if (replaying_ && e.type != SDL_QUIT && e.type != SDL_KEYDOWN) continue;
            if (replaying_ && e.type == SDL_KEYDOWN && e.key.keysym.sym != SDLK_F11) continue;
            switch (e.type) {
                case SDL_QUIT:
                    open = false;
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which != SDL_TOUCH_MOUSEID)
                        input_.mouseMove(flip(e.motion.x, e.motion.y));
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    if (e.button.which == SDL_TOUCH_MOUSEID) break;
                    input_.mouseMove(flip(e.button.x, e.button.y));
                    input_.mouseButton(mouseButtonOf(e.button.button),
                                       e.type == SDL_MOUSEBUTTONDOWN);
                    break;
                case SDL_MOUSEWHEEL:
                    input_.mouseWheel(e.wheel.preciseY * 0.1f);
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    if (e.key.repeat) break;
                    if (e.key.keysym.sym == SDLK_F11) {
                        if (e.type == SDL_KEYDOWN) toggleFullscreen();
                        break;
                    }
                    input_.key(keyOf(e.key.keysym.sym), e.type == SDL_KEYDOWN);
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) fitScreen();
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP:
                    finger(e.tfinger, e.type);
                    break;
                default:
                    break;
            }
        }
        return open;
    }

  private:
    // The frame takes the window's whole drawing area: canvases and the camera follow it.
    void fitScreen() {
        if (replaying_) return;
        int w = 0, h = 0;
        if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
        if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
        if (w > 0 && h > 0) {
            platform::Screen::width = w;
            platform::Screen::height = h;
        }
    }

    void toggleFullscreen() {
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            std::fprintf(stderr, "gridcruiser: cannot switch fullscreen: %s\n", SDL_GetError());
        fitScreen();
    }

    // Mouse positions come in window points; the frame is drawn in pixels (more of them on
    // a high-density display).
    glm::vec2 flip(float x, float y) const {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        const float sx = ww > 0 ? static_cast<float>(platform::Screen::width) / ww : 1.0f;
        const float sy = wh > 0 ? static_cast<float>(platform::Screen::height) / wh : 1.0f;
        return {x * sx, static_cast<float>(platform::Screen::height) - y * sy};
    }

    void finger(const SDL_TouchFingerEvent& f, Uint32 type) {
        input_.setTouchSupported(true);
        auto it = fingers_.find(f.fingerId);
        if (it == fingers_.end()) it = fingers_.emplace(f.fingerId, nextFinger_++).first;
        // Fingers come in window fractions and the frame fills the window.
        const glm::vec2 p{f.x * platform::Screen::width, (1 - f.y) * platform::Screen::height};
        if (type == SDL_FINGERDOWN) {
            input_.touchBegin(it->second, p);
        } else if (type == SDL_FINGERMOTION) {
            input_.touchMove(it->second, p);
        } else {
            input_.touchEnd(it->second, p);
            fingers_.erase(it);
            if (fingers_.empty()) nextFinger_ = 0;
        }
    }

    platform::Input& input_;
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 0;
    bool replaying_ = false;
};

// The game runs at a fixed step whatever the display does, so that its replay plays the same:
// a slow frame is made up by running more steps (a few at most) before the next picture.
constexpr int kMaxStepsPerPicture = 4;

}  // namespace

int runWindow(const Options& given) {
    installCrashReport();
    const std::uint32_t chosenSeed =
        given.seedGiven ? given.seed : static_cast<std::uint32_t>(SDL_GetPerformanceCounter());
    Options options;
    const std::unique_ptr<ReplaySession> replay =
        ReplaySession::prepare(given, chosenSeed, options);
    if (!replay || !replay->startRecording()) return 2;
    // Touches stay touches and the mouse stays a mouse: the game handles both itself.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "gridcruiser: cannot start the video system: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow(
        "Gridcruiser", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.screenWidth,
        options.screenHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "gridcruiser: cannot open a window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::fprintf(stderr, "gridcruiser: cannot draw into the window: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }

    auto sound = platform::SoundOutput::open();
    auto sceneRenderer = std::make_unique<platform::SceneRenderer>(renderer);

    int exitCode = 0;
    {
        platform::Engine engine(options.seed);
        const ReplaySession::Listening listening = replay->listenTo(engine.input());
        if (!prepareEngine(engine, options)) {
            exitCode = 2;
        } else {
            EventPump events(engine.input(), window, renderer, replay->playing());
            const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
            const double step = options.frameSeconds;
            Uint64 last = SDL_GetPerformanceCounter();
            double owed = step;  // game time the display is ahead of the game by
            int frame = 0;
            bool open = true;
            bool firstFrameShown = false;
            const int lastFrame = replay->playing() ? replay->framesToPlay() : -1;
            while (open && !platform::Application::quitRequested() && frame != lastFrame) {
                const Uint64 now = SDL_GetPerformanceCounter();
                owed = std::min(owed + (now - last) / frequency, step * kMaxStepsPerPicture);
                last = now;
                for (int steps = 0; owed >= step && frame != lastFrame; ++steps) {
                    engine.input().beginFrame();
                    replay->beginFrame(frame, engine.input());
                    // Input waiting since the last picture goes to its first step.
                    if (steps == 0 && !events.pump()) {
                        open = false;
                        break;
                    }
                    replay->commit();
                    engine.frame(static_cast<float>(step));
                    ++frame;
                    owed -= step;
                    if (platform::Application::quitRequested()) break;
                }
                if (!open) break;
                if (replay->playing()) {
                    // The recorded frame size, scaled into whatever the window is.
                    SDL_RenderSetLogicalSize(renderer, platform::Screen::width,
                                             platform::Screen::height);
                }
                sound->update(engine, Common::audioMixer.get());
                sceneRenderer->render(engine);
                if (options.debugView) drawDebugView(renderer, engine);
                SDL_RenderPresent(renderer);
                if (!firstFrameShown) {
                    firstFrameShown = true;
                    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - processStart);
                    platform::Log::info("First frame on screen " + std::to_string(ms.count()) +
                                        " ms after start, window included");
                }
                // Without a target the platform default is about 60 frames a second; never
                // sooner than the next step is due.
                const int fps =
                    engine.time().targetFrameRate() > 0 ? engine.time().targetFrameRate() : 60;
                const double spent = (SDL_GetPerformanceCounter() - now) / frequency;
                const double wait = std::max(1.0 / fps - spent, step - owed - spent);
                // Rounded up: a wait cut short finds no step due and draws the same picture again.
                if (wait > 0) SDL_Delay(static_cast<Uint32>(std::ceil(wait * 1000)));
            }
            const std::uint64_t hash = stateHash(engine);
            std::printf("scene=%s frames=%d game_time=%.6f hash=%016" PRIx64 "\n",
                        engine.activeScene().name().c_str(), frame, engine.time().time(), hash);
            exitCode = replay->finish(frame, hash);
        }
    }
    sceneRenderer.reset();
    sound.reset();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return exitCode;
}

}  // namespace app
