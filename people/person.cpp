#include "people/person.h"

#include <algorithm>

#include "platform/debug_log.h"
#include "world/geometry.h"

CPerson::CPerson(float px, float py, int t, WorldView* v)
    : kind(0), x(px), y(py), dirX(0), dirY(-1), vx(0), vy(0), turnRate(0), speed(0), wounds(0), dead(0),
      tribe(t), state(kStateIdle), subState(0), turnTicks(0), cycle(0), toggle(0), target(-1), timer(0),
      footprints(1), anim(0), frame(0), view(v), drawRect{0, 0, 0, 0}, eraseRect{0, 0, 0, 0}, footSide(-1) {}

void CPerson::Init() {
    vx = vy = 0;
    dirX = 0;
    dirY = -1;
    const float a = static_cast<float>(Rand15() * 0.000191753672);
    RotateVector(dirX, dirY, a);
    speed = 0;
    state = kStateIdle;
    subState = 0;
    turnTicks = 0;
    cycle = RandomInt(10);
    toggle = RandomInt(2);
    target = -1;
    timer = 0;
    wounds = 0;
    dead = 0;
    anim = RandomInt(4);
    frame = 0;
    footSide = -1;
    footprints = 1;
    drawRect[0] = drawRect[2] = static_cast<int>(x);
    drawRect[1] = drawRect[3] = static_cast<int>(y);
    std::copy(drawRect, drawRect + 4, eraseRect);
}

void CPerson::Update() {
    cycle += 1;
    toggle += 1;
    if (cycle > 10) cycle = 0;
    if (toggle > 1) toggle = 0;
    if (timer > 0) timer -= 1;
    std::copy(drawRect, drawRect + 4, eraseRect);
    LeaveFootprint();
}

void CPerson::LeaveFootprint() {
    const CWorld* w = World();
    const int amount = w->settings->footprintAmount;
    const int plinth = w->settings->showPlinth;
    if (!(x >= 0 && x <= view->width && y >= 0 && y <= view->height)) return;
    if (amount <= 0 || footprints != 1) return;
    if (state == kStateKnockedBack || state == kStateDying || state == kStateSpiritRising) return;
    if (!(speed > 0) || toggle != 0) return;

    const int f = footSide;
    float ax, ay;
    int n;
    if (state == kStateWalkingPath) {
        ax = dirY * f;
        ay = 10 - dirX * f;
        n = 2;
    } else {
        ax = 3 * f * dirY;
        ay = 10 - 3 * f * dirX;
        n = 1;
    }
    footSide = -f;
    const int tx = static_cast<int>(x) % 400;
    const int ty = static_cast<int>(y) % 140;
    // Computed in floating point so a huge stored amount cannot overflow.
    const float d = plinth == 0 ? static_cast<float>(amount * 0.002 + 1) : 400.0f / (static_cast<float>(amount) + 1.0f);

    Surface* bg = view->background;
    if (!bg) return;
    uint32_t goal = 0;
    const bool towardPlinth = plinth != 0 && w->round61 < 40;
    if (towardPlinth && view->plinth)
        goal = view->plinth->GetPixel(static_cast<int>(tx + ax), static_cast<int>(ty + ay));
    else if (towardPlinth)
        goal = 0xFFFFFFFFu;

    for (int i = -n; i < n; ++i) {
        for (int j = -n; j < n; ++j) {
            const int px = static_cast<int>(ax + j + x);
            const int py = static_cast<int>(ay + i + y);
            const uint32_t c = bg->GetPixel(px, py);
            const int r = RedOf(c), g = GreenOf(c), b = BlueOf(c);
            int nr, ng, nb;
            if (state == kStateWalkingPath) {
                nr = r + (255 - r) / 10;
                ng = g - g / 10;
                nb = b - b / 10;
            } else if (plinth == 0) {
                nr = static_cast<int>(r / d);
                ng = static_cast<int>(g / d);
                nb = static_cast<int>(b / d);
            } else {
                const uint32_t s = towardPlinth ? goal : (view->desktop ? view->desktop->GetPixel(px, py) : 0xFFFFFFFFu);
                nr = r + static_cast<int>((RedOf(s) - r) / d);
                ng = g + static_cast<int>((GreenOf(s) - g) / d);
                nb = b + static_cast<int>((BlueOf(s) - b) / d);
            }
            // An amount above 399 would overshoot the goal; keep the channels valid.
            nr = std::clamp(nr, 0, 255);
            ng = std::clamp(ng, 0, 255);
            nb = std::clamp(nb, 0, 255);
            bg->SetPixel(px, py, MakeColour(nr, ng, nb));
        }
    }
}

void CPerson::Draw(int rect[4]) {
    CWorld* w = World();
    if (frame >= w->frameCount || frame < 0) {
        DebugLog("Sprite Warning!\n");
        frame = 0;
    }
    const SpriteFrame& f = w->frames[frame];
    const int px = static_cast<int>(x), py = static_cast<int>(y);
    drawRect[0] = px - f.width / 2;
    drawRect[1] = py - f.height / 2;
    drawRect[2] = drawRect[0] + f.width;
    drawRect[3] = drawRect[1] + f.height;
    if (view->indexedColour == 0) {
        BitBlt(view->backBuffer, drawRect[0], drawRect[1], f.width, f.height, view->mask, f.sheetX, f.sheetY, SRCAND);
        BitBlt(view->backBuffer, drawRect[0], drawRect[1], f.width, f.height, view->sheet, f.sheetX, f.sheetY, SRCPAINT);
    } else {
        BitBlt(view->backBuffer, drawRect[0], drawRect[1], f.width, f.height, view->sheet, f.sheetX, f.sheetY, SRCCOPY);
    }
    std::copy(drawRect, drawRect + 4, rect);
}

void CPerson::Erase(int rect[4]) {
    const int* e = eraseRect;
    if (e[2] >= 0 && e[0] <= view->width && e[3] >= 0 && e[1] <= view->height && e[0] <= e[2] && e[1] <= e[3])
        BitBlt(view->backBuffer, e[0], e[1], e[2] - e[0], e[3] - e[1], view->background, e[0], e[1], SRCCOPY);
    std::copy(eraseRect, eraseRect + 4, rect);
}

void CPerson::JoinTribe(int newTribe) { tribe = newTribe; }
