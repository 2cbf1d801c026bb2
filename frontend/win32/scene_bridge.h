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
};

// A block of the screen surface to copy to the window, right/bottom exclusive.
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

    // The scene draws straight into pixels (width x height, rows pitch pixels apart, in
    // the scene's own layout: red in the low byte), which hold the desktop picture.
    SceneBridge(SceneWindowSystem* system, uint32_t* pixels, int width, int height, int pitch, uint32_t seed);
    ~SceneBridge();

    // The window messages. Create is false when memory for the scene could not be had.
    bool Create();
    void Timer(int id);
    void Repaint();  // a message that repaints: the whole frame onto the screen surface
    void Destroy();

    // What changed on the screen surface since the last call, merged into few copies.
    // True when the whole surface is to be copied (copies then holds just that).
    bool TakeChanges(std::vector<SceneCopy>* copies);

    SceneReport Report() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;  // the shell's window and the host it talks to
};
