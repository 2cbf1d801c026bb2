// Cost of one tick, and what it presents, in the scenes a user sees: normal play, the
// Armageddon line-up, the fight with a full effect pool, and the finale. Tick/ is the
// scene's own work; Frame/ adds what the window pays after it: planning the copies and
// copying the changes into an SDL window surface (SDL's dummy video driver, so no
// display is needed; the conversion to the window's pixel format is the one X11 needs).
// FrameCold/ is Frame/ with the window's own rhythm: a 30 ms pause before every tick,
// outside the timing, so the tick finds the caches as the real saver does (other
// programs ran meanwhile) instead of warm from the tick before. Run back to back a tick
// costs a fraction of what it costs the window. The @2 sizes present a scene of half the
// size at scale 2 into a window of the size named, as on a 4K screen.
// The settings are fixed here: the user's settings file is neither read nor written.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "effects/projectile.h"
#include "frontend/core/present_plan.h"
#include "frontend/window_presenter.h"
#include "people/person.h"
#include "shell/headless.h"
#include "world/world.h"

namespace {
// The headless host with the default settings, whatever the user has chosen.
class BenchHost : public HeadlessHost {
public:
    BenchHost(int w, int h, uint32_t seed) : HeadlessHost(w, h, seed) {}
    bool FixedSettings(Settings* s) override {
        *s = Settings{};
        return true;
    }
};

enum class Scene { Normal, LineUp, Fight, Finale };

const char* SceneName(Scene s) {
    switch (s) {
    case Scene::Normal: return "normal";
    case Scene::LineUp: return "lineup";
    case Scene::Fight: return "fight";
    default: return "finale";
    }
}

// A saver window on memory surfaces with 200 people, brought into the scene asked for.
struct Bench {
    std::unique_ptr<BenchHost> host;
    std::unique_ptr<SaverWindow> window;
    SurfaceDamage damage;
    Scene scene;
    WindowPresenter* adoptInto;  // the window whose memory the screen is, or null for memory of its own

    Bench(int w, int h, Scene s, WindowPresenter* adopt = nullptr) : scene(s), adoptInto(adopt) { Build(w, h); }

    CWorld& World() { return *window->World(); }

    void Build(int w, int h) {
        window.reset();
        host = std::make_unique<BenchHost>(w, h, 12345);
        // As the window does: the screen is the window's own memory, at its scale, and the
        // desktop is drawn onto it through the surface's own writes.
        if (adoptInto && adoptInto->AdoptInto(&host->screen)) {
            Surface desktop(w, h);
            DrawTestDesktop(&desktop);
            BitBlt(&host->screen, 0, 0, w, h, &desktop, 0, 0, SRCCOPY);
        } else {
            DrawTestDesktop(&host->screen);
        }
        window = std::make_unique<SaverWindow>(host.get());
        window->ScreenSaverProc(WM_CREATE, 0, 0);
        World().peopleTarget = 200;
        World().SpawnUnaligned();
        // Let the tribes form before the scene starts.
        for (int i = 0; i < 1500; ++i) host->Step(*window);
        if (scene != Scene::Normal) Enter();
        host->screen.damage = &damage;
    }

    void Enter() {
        CWorld& wd = World();
        if (scene == Scene::Finale) {
            // One tribe left in a finale round: the fight ends at once into the finale.
            wd.round11 = 0;
            for (CPerson* p : wd.people)
                if (p && p->kind != kKindShaman) p->tribe = 1;
        }
        window->ScreenSaverProc(WM_TIMER, kArmageddonTimerId, 0);
        const int lineUpTicks = scene == Scene::LineUp ? 60 : 205;
        for (int i = 0; i < lineUpTicks; ++i) host->Step(*window);
        if (scene == Scene::Finale)
            for (int i = 0; i < 200 && wd.armageddonState != kArmageddonFinale; ++i) host->Step(*window);
        if (scene == Scene::Fight) FillEffects();
    }

    void FillEffects() {
        CWorld& wd = World();
        for (int i = 0; i < kMaxEffects; ++i)
            if (!wd.effects[i])
                wd.CreateEffect(kEffectSparkle, 50.0f + (i * 37) % (wd.view.width - 100),
                                50.0f + (i * 53) % (wd.view.height - 100), 0.5f, -0.5f, 0, 0);
    }

    // True while the scene is still the one measured.
    bool InScene() {
        const int state = World().armageddonState;
        switch (scene) {
        case Scene::Normal: return state == 0;
        case Scene::LineUp: return state == 1;
        case Scene::Fight: return state == 2;
        default: return state == 3;
        }
    }

    // Before each measured tick: a scene that has moved on is built again, outside the
    // timing, and the screen's record of changes starts empty.
    void PrepareTick(benchmark::State& state, int w, int h) {
        if (!InScene()) {
            state.PauseTiming();
            Build(w, h);
            state.ResumeTiming();
        }
        damage.Clear();
    }
};

long long PresentedBytes(const SurfaceDamage& d, int w, int h) {
    if (d.everything) return 4LL * w * h;
    long long bytes = 0;
    for (const DamageRect& r : d.rects) bytes += 4LL * (r.right - r.left) * (r.bottom - r.top);
    return bytes + 4LL * static_cast<long long>(d.points.size());
}

void BM_Tick(benchmark::State& state, Scene scene, int w, int h) {
    Bench b(w, h, scene);
    long long bytes = 0, rects = 0, ticks = 0;
    for (auto _ : state) {
        b.PrepareTick(state, w, h);
        b.window->ScreenSaverProc(WM_TIMER, kFrameTimerId, 0);
        bytes += PresentedBytes(b.damage, w, h);
        rects += static_cast<long long>(b.damage.rects.size() + b.damage.points.size());
        ++ticks;
        if (scene == Scene::Fight && ticks % 8 == 0) {
            state.PauseTiming();
            b.FillEffects();
            state.ResumeTiming();
        }
    }
    const double full = 4.0 * w * h;
    state.counters["bytes_per_tick"] = static_cast<double>(bytes) / std::max(1LL, ticks);
    state.counters["rects_per_tick"] = static_cast<double>(rects) / std::max(1LL, ticks);
    state.counters["full_frame_bytes"] = full;
    state.counters["presented_percent"] = 100.0 * static_cast<double>(bytes) / std::max(1LL, ticks) / full;
}

// An SDL window of the scene's size on the dummy video driver, and the presenter that
// copies into its surface.
struct BenchWindow {
    SDL_Window* window = nullptr;
    WindowPresenter presenter;

    BenchWindow(int w, int h, int scale) {
        window = SDL_CreateWindow("vandrel bench", 0, 0, w, h, SDL_WINDOW_HIDDEN);
        std::string error;
        if (window && !presenter.Attach(window, nullptr, 0, true, w, h, scale, &error)) {
            SDL_DestroyWindow(window);
            window = nullptr;
        }
    }
    ~BenchWindow() {
        presenter.Detach();
        if (window) SDL_DestroyWindow(window);
    }
};

using Clock = std::chrono::steady_clock;
double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// How a Frame/ benchmark runs: the window's scale, and the pause before each tick.
struct FrameRhythm {
    int scale = 1;         // window pixels per scene pixel, each way
    bool pausing = false;  // 30 ms between ticks, as the frame timer has it
};

void BM_Frame(benchmark::State& state, Scene scene, int windowW, int windowH, FrameRhythm rhythm) {
    const int w = windowW / rhythm.scale, h = windowH / rhythm.scale;
    BenchWindow out(windowW, windowH, rhythm.scale);
    Bench b(w, h, scene, out.window ? &out.presenter : nullptr);
    if (!out.window) {
        state.SkipWithError(("no SDL window: " + std::string(SDL_GetError())).c_str());
        return;
    }
    PresentPlan plan;
    double tickUs = 0, planUs = 0, copyUs = 0;
    long long ticks = 0, copies = 0, copiedPixels = 0;
    for (auto _ : state) {
        if (rhythm.pausing) {
            state.PauseTiming();
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            state.ResumeTiming();
        }
        b.PrepareTick(state, w, h);
        const Clock::time_point t0 = Clock::now();
        b.window->ScreenSaverProc(WM_TIMER, kFrameTimerId, 0);
        const Clock::time_point t1 = Clock::now();
        PlanPresentation(b.damage, w, h, &plan);
        const Clock::time_point t2 = Clock::now();
        out.presenter.Present(b.host->screen, plan);
        const Clock::time_point t3 = Clock::now();
        tickUs += Microseconds(t1 - t0);
        planUs += Microseconds(t2 - t1);
        copyUs += Microseconds(t3 - t2);
        copies += static_cast<long long>(plan.rects.size() + plan.points.size());
        copiedPixels += plan.pixels;
        ++ticks;
        if (scene == Scene::Fight && ticks % 8 == 0) {
            state.PauseTiming();
            b.FillEffects();
            state.ResumeTiming();
        }
    }
    const double n = static_cast<double>(std::max(1LL, ticks));
    state.counters["tick_us"] = tickUs / n;
    state.counters["plan_us"] = planUs / n;
    state.counters["copy_us"] = copyUs / n;
    state.counters["copies_per_tick"] = static_cast<double>(copies) / n;
    state.counters["copied_pixels_per_tick"] = static_cast<double>(copiedPixels) / n;
}

void RegisterAll(bool haveVideo) {
    const int sizes[3][2] = {{1024, 768}, {1920, 1080}, {3840, 2160}};
    for (Scene s : {Scene::Normal, Scene::LineUp, Scene::Fight, Scene::Finale})
        for (const auto& sz : sizes) {
            const std::string suffix =
                std::string(SceneName(s)) + "/" + std::to_string(sz[0]) + "x" + std::to_string(sz[1]);
            benchmark::RegisterBenchmark(("Tick/" + suffix).c_str(), BM_Tick, s, sz[0], sz[1])
                ->Unit(benchmark::kMicrosecond);
            if (haveVideo)
                benchmark::RegisterBenchmark(("Frame/" + suffix).c_str(), BM_Frame, s, sz[0], sz[1], FrameRhythm{})
                    ->Unit(benchmark::kMicrosecond);
        }
    if (!haveVideo) return;
    // The cold case, for the scenes that last: a fixed number of ticks, since each waits 30 ms.
    const int coldSizes[3][3] = {{1920, 1080, 1}, {3840, 2160, 1}, {3840, 2160, 2}};
    for (Scene s : {Scene::Normal, Scene::Fight})
        for (const auto& sz : coldSizes) {
            const std::string name = "FrameCold/" + std::string(SceneName(s)) + "/" + std::to_string(sz[0]) + "x" +
                                     std::to_string(sz[1]) + (sz[2] > 1 ? "@" + std::to_string(sz[2]) : "");
            benchmark::RegisterBenchmark(name.c_str(), BM_Frame, s, sz[0], sz[1], FrameRhythm{sz[2], true})
                ->Unit(benchmark::kMicrosecond)
                ->Iterations(300);
        }
}
}  // namespace

int main(int argc, char** argv) {
    // SDL's dummy driver gives windows a memory surface: the presentation path runs
    // without a display. SDL_VIDEODRIVER set by the caller wins.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    const bool haveVideo = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (!haveVideo) std::fprintf(stderr, "vandrel_bench: no SDL video (%s): Frame/ skipped\n", SDL_GetError());
    RegisterAll(haveVideo);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (haveVideo) SDL_Quit();
    return 0;
}
