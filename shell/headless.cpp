#include "shell/headless.h"

#include <algorithm>

#include "effects/projectile.h"
#include "people/person.h"

HeadlessHost::HeadlessHost(int w, int h, uint32_t s) : width(w), height(h), seed(s) {
    screen.TryResize(w, h);  // left empty when memory runs out: the driver says so
}

void HeadlessHost::SetTimer(int id, int64_t milliseconds) { timers.Set(id, now, milliseconds); }

void HeadlessHost::Step(SaverWindow& window) {
    now += kFrameMilliseconds;
    while (const int id = timers.TakeDue(now)) window.ScreenSaverProc(WM_TIMER, static_cast<uintptr_t>(id), 0);
}

// People and effects are counted from their lists, skipping null slots; the other values are
// copied from the world unchanged.
void WriteTraceLine(std::FILE* out, long long tick, const CWorld& world) {
    int people = 0, effects = 0;
    for (const CPerson* p : world.people) people += p != nullptr;
    for (const CProjectile* e : world.effects) effects += e != nullptr;
    std::fprintf(out,
                 "{\"tick\":%lld,\"armageddonState\":%d,\"armageddonCounter\":%d,\"people\":%d,\"effects\":%d,"
                 "\"tribeCounts\":[%d,%d,%d,%d,%d],\"tribeMembers\":%d,\"dirtyCount\":%d,\"round11\":%d}\n",
                 tick, world.armageddonState, world.armageddonCounter, people, effects, world.tribeCounts[0],
                 world.tribeCounts[1], world.tribeCounts[2], world.tribeCounts[3], world.tribeCounts[4],
                 world.tribeMembers, world.dirtyCount, world.round11);
}

namespace {
void FillRect(Surface* s, int x0, int y0, int x1, int y1, uint32_t c) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, s->Width());
    y1 = std::min(y1, s->Height());
    // After clipping, x1 can lie left of x0: on a surface 100 wide, 120 to 150 becomes 120 to 100.
    // Taking the larger as the end makes the fill empty instead of running backwards.
    for (int y = y0; y < y1; ++y) std::fill(s->Row(y) + x0, s->Row(y) + std::max(x0, x1), c);
}

// A window: title bar, frame and a page of grey "text" lines.
void DrawWindow(Surface* s, int x, int y, int w, int h, uint32_t title) {
    FillRect(s, x + 4, y + 4, x + w + 4, y + h + 4, MakeColour(20, 30, 40));     // shadow
    FillRect(s, x, y, x + w, y + h, MakeColour(236, 236, 232));                  // page
    FillRect(s, x, y, x + w, y + 22, title);                                     // title bar
    FillRect(s, x + w - 18, y + 5, x + w - 6, y + 17, MakeColour(220, 90, 80));  // close box
    for (int line = y + 36; line + 6 < y + h - 10; line += 14) {
        const int len = (w - 40) * (60 + (line * 37 % 40)) / 100;
        FillRect(s, x + 16, line, x + 16 + len, line + 5, MakeColour(150, 150, 156));
    }
}
}  // namespace

void DrawTestDesktop(Surface* s) {
    const int W = s->Width(), H = s->Height();
    // t runs from 0 at the top to 255 at the bottom; a surface one row high uses 0, avoiding a
    // division by zero.
    for (int y = 0; y < H; ++y) {
        // A calm blue-green gradient wallpaper.
        const int t = H > 1 ? y * 255 / (H - 1) : 0;
        const uint32_t c = MakeColour(40 + t / 6, 90 + t / 5, 130 + t / 4);
        std::fill(s->Row(y), s->Row(y) + W, c);
    }
    // Desktop icons down the left edge.
    for (int i = 0; i < 6; ++i) {
        const int y = 20 + i * 80;
        // Icons stop before one would cross the lower edge: at height 300 those at 20, 100 and 180
        // fit, but 260 + 60 does not.
        if (y + 60 > H) break;
        FillRect(s, 24, y, 64, y + 40, MakeColour(230, 200, 90 + i * 20));
        FillRect(s, 28, y + 4, 60, y + 12, MakeColour(250, 240, 200));
        FillRect(s, 18, y + 48, 70, y + 54, MakeColour(235, 235, 235));
    }
    DrawWindow(s, W / 5, H / 8, W / 2, H / 2, MakeColour(60, 90, 160));
    DrawWindow(s, W / 2, H / 3, W * 2 / 5, H / 2, MakeColour(90, 130, 80));
    // A panel along the bottom.
    FillRect(s, 0, H - 28, W, H, MakeColour(32, 34, 40));
    FillRect(s, 6, H - 22, 70, H - 6, MakeColour(70, 110, 170));
    for (int i = 0; i < 4; ++i) FillRect(s, 90 + i * 130, H - 22, 210 + i * 130, H - 6, MakeColour(58, 62, 72));
    // The fills write rows directly, so the whole surface is marked once here if damage is being
    // tracked.
    if (s->damage) s->damage->MarkEverything();
}

// Needs a window that already has its world; otherwise nothing happens. Everyone but the shamans
// joins tribe 1 before the timer message is sent, so its handler meets the changed tribes. The
// message goes out directly, without waiting for the simulated clock.
void StartDemoFinale(SaverWindow& window) {
    CWorld* world = window.World();
    if (!world) return;
    world->round11 = 0;
    for (CPerson* p : world->people)
        if (p && p->kind != kKindShaman) p->tribe = 1;
    window.ScreenSaverProc(WM_TIMER, kArmageddonTimerId, 0);
}
