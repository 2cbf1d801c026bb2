// The headless driver: runs the window procedure on memory surfaces and delivers its
// two timers as 30 ms steps of simulated time would.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>

#include "frontend/core/host_timers.h"
#include "shell/saver_window.h"

class HeadlessHost : public SaverHost {
public:
    HeadlessHost(int width, int height, uint32_t seed);

    int ClientWidth() override { return width; }
    int ClientHeight() override { return height; }
    Surface* ScreenSurface() override { return &screen; }
    void SetTimer(int id, int64_t milliseconds) override;
    void KillTimer(int id) override { timers.Kill(id); }
    uint32_t RandomSeed() override { return seed; }

    // Advances simulated time by one 30 ms step, delivering the timers that fall due
    // (the Armageddon timer first when both do), as the real window's timers would.
    void Step(SaverWindow& window);

    Surface screen;   // the window's surface; fill it with the desktop picture before creation
    int64_t now = 0;  // simulated milliseconds since creation

private:
    int width, height;  // client size
    uint32_t seed;      // the random seed handed to the window
    HostTimers timers;  // the window's timers, on simulated time
};

// Writes one trace line (a JSON object) describing the world after a tick.
void WriteTraceLine(std::FILE* out, long long tick, const CWorld& world);

// Begins a finale round in which every newcomer sides with tribe 1: the other tribes are
// left with their Shamans alone, lose them, and tribe 1 walks the word (--demo-finale).
void StartDemoFinale(SaverWindow& window);

// Fills a surface with the built-in test picture: a tidy desktop of windows and icons.
void DrawTestDesktop(Surface* surface);
