#include "effects/projectile.h"

#include <algorithm>
#include <cstdio>

#include "platform/debug_log.h"

CProjectile::CProjectile(float px, float py, float pvx, float pvy, int p, int t, WorldView* v)
    : kind(0), age(0), param(p), x(px), y(py), vx(pvx), vy(pvy), dead(false), beat(0), target(t), step(0),
      frame(0), drawRect{0, 0, 0, 0}, eraseRect{0, 0, 0, 0}, view(v) {}

void CProjectile::Init() {
    age = 0;
    dead = false;
    beat = 0;
    step = 0;
    frame = 0;
    drawRect[0] = static_cast<int>(x);
    drawRect[1] = static_cast<int>(y);
    drawRect[2] = drawRect[0] + 1;
    drawRect[3] = drawRect[1] + 1;
    std::copy(drawRect, drawRect + 4, eraseRect);
}

void CProjectile::Update() {
    age += 1;
    beat += 1;
    if (beat > 2) beat = 0;
    // This must happen before the next Draw overwrites drawRect, or the old sprite's area would be
    // lost to Erase.
    std::copy(drawRect, drawRect + 4, eraseRect);
}

void CProjectile::Draw(int rect[4]) {
    CWorld* w = World();
    if (frame > w->frameCount) DebugLog("*CProjectile: Sprite over-run error\n");
    const int px = static_cast<int>(x), py = static_cast<int>(y);
    if (frame < 0 || frame >= w->frameCount) {
        // Nothing to draw for a frame outside the table, and nothing beyond it is read.
        drawRect[0] = drawRect[2] = px;
        drawRect[1] = drawRect[3] = py;
        std::copy(drawRect, drawRect + 4, rect);
        return;
    }
    const SpriteFrame& f = w->frames[frame];
    // Halves are rounded down: a sprite 5 wide at x 10 spans 8 to 13, the right edge exclusive.
    drawRect[0] = px - f.width / 2;
    drawRect[1] = py - f.height / 2;
    drawRect[2] = drawRect[0] + f.width;
    drawRect[3] = drawRect[1] + f.height;
    if (drawRect[2] >= 0 && drawRect[0] <= view->width && drawRect[3] >= 0 && drawRect[1] <= view->height) {
        if (f.width > 640 || f.height > 240) {
            char text[128];
            std::snprintf(text, sizeof text, "*CProjectile: Projectile Draw size warning. Type %i, size %i,%i\n", kind,
                          eraseRect[2] - eraseRect[0], eraseRect[3] - eraseRect[1]);
            DebugLog(text);
        }
        BlitSprite(*view, f, drawRect[0], drawRect[1]);
    }
    // The rectangle is recorded and reported even when the sprite lay outside the view and nothing
    // was blitted.
    std::copy(drawRect, drawRect + 4, rect);
}

void CProjectile::Erase(int rect[4]) {
    RestoreFromBackground(*view, eraseRect);
    std::copy(eraseRect, eraseRect + 4, rect);
}
