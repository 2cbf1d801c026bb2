// The saver window's procedure (shell/) seen from the Win32 host, through plain types:
// the host's own files include windows.h, whose macros (SRCCOPY, WM_CREATE, ...) would
// clash with the names the shell and the platform layer use for the same things, so
// only this bridge includes the shell.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// What the scene needs of the window.
class SceneWindowSystem {
public:
    virtual ~SceneWindowSystem() = default;
    // Timers as a window's: periodic until killed, milliseconds.
    virtual void SetTimer(int id, int64_t milliseconds) = 0;
    virtual void KillTimer(int id) = 0;
    virtual void PostQuit() = 0;
    // Makes these rectangles of the window's pixels show in the window.
    virtual void ShowInWindow(const std::vector<struct SceneCopy>& copies) = 0;
};

// A block of the window's pixels to show, right/bottom exclusive.
struct SceneCopy {
    int left, top, right, bottom;
};

// The settings the running scene took, after the preview's overrides.
struct SceneReport {
    int width = 0, height = 0;  // the scene's size
    int people = 0;             // numberOfPeople
    int sound = 0;              // soundEffects
    int blacken = 0;            // blackenScreen
    int darken = 0;             // darkenAmount
    int footprints = 0;         // footprintAmount
};

class SceneBridge {
public:
    static constexpr int kFrameTimer = 1;       // every 30 ms
    static constexpr int kArmageddonTimer = 2;  // one-shot

    // The window's pixels (width x height, rows pitch pixels apart, in the scene's own
    // layout: red in the low byte) hold the desktop picture, or anything for a black
    // start. The scene runs at the window's size divided by scale; at scale 1 it draws
    // straight into them.
    SceneBridge(SceneWindowSystem* system, uint32_t* pixels, int width, int height, int pitch, int scale, bool desktop,
                uint32_t seed);
    ~SceneBridge();

    // The window messages. Create is false when memory for the scene could not be had.
    // After each frame tick, and on Repaint (the whole frame), what changed is written
    // into the window's pixels and shown (ShowInWindow).
    bool Create();
    void Timer(int id);
    void Repaint();
    void Destroy();

    SceneReport Report() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;  // the shell's window and the host it talks to
};
