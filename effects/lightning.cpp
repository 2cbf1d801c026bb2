#include "effects/lightning.h"

#include <algorithm>

#include "people/person.h"
#include "world/geometry.h"

namespace {
constexpr int kBolts = 3;                  // bolts drawn together
constexpr int kBoltPoints = 15;            // points per bolt, the two ends included
constexpr int kPointStride = 5;            // point j of bolt c is element kPointStride * j + c
constexpr float kSegment = 0.0714285746f;  // 1/14: fourteen segments from caster to target
constexpr int kLastAge = 3;                // the bolts last this many ticks
constexpr int kJag = 20;                   // inner points lie up to half this off the straight line
constexpr int kColourSpread = 100;         // each channel up to this much above its least
constexpr int kLeastRedGreen = 100, kLeastBlue = 155;
}  // namespace

CLightning::CLightning(float px, float py, float pvx, float pvy, int p, int t, WorldView* v)
    : CProjectile(px, py, pvx, pvy, p, t, v) {
    kind = kEffectLightning;
    Init();
}

void CLightning::Init() {
    CProjectile::Init();
    // A zero-size rectangle at the start point; Draw and Erase hand drawRect back as it is, not
    // the extent of the bolts.
    drawRect[0] = drawRect[2] = static_cast<int>(x);
    drawRect[1] = drawRect[3] = static_cast<int>(y);
    // Cleared points make every line empty, so an Erase before the first Draw repaints nothing.
    std::fill(boltX, boltX + 100, 0.0f);
    std::fill(boltY, boltY + 100, 0.0f);
}

void CLightning::Update() {
    if (age > kLastAge) dead = true;
    CProjectile::Update();
}

void CLightning::Draw(int rect[4]) {
    CWorld* w = World();
    const CPerson* p = w->PersonAt(target);
    if (!p) {
        dead = true;
        std::copy(drawRect, drawRect + 4, rect);
        return;
    }
    const float dx = p->x - x, dy = p->y - y;
    const int r1 = RandomInt(kColourSpread);
    const int r2 = RandomInt(kColourSpread);
    const int r3 = RandomInt(kColourSpread);
    const uint32_t colour = MakeColour(kLeastRedGreen + r3, kLeastRedGreen + r2, kLeastBlue + r1);
    for (int c = 0; c < kBolts; ++c) {
        float cx = x, cy = y;
        for (int j = 0; j < kBoltPoints; ++j) {
            const int i = kPointStride * j + c;
            if (j >= 1 && j <= kBoltPoints - 2) {
                const Scatter s = RandomScatter(kJag);
                boltX[i] = cx + static_cast<float>(s.x);
                boltY[i] = cy + static_cast<float>(s.y);
            } else {
                boltX[i] = cx;
                boltY[i] = cy;
            }
            cx += dx * kSegment;
            cy += dy * kSegment;
            if (j >= 1) {
                const int k = i - kPointStride;
                w->DrawPixelLine(static_cast<int>(boltX[i]), static_cast<int>(boltY[i]), static_cast<int>(boltX[k]),
                                 static_cast<int>(boltY[k]), colour, view->screen);
            }
        }
    }
    std::copy(drawRect, drawRect + 4, rect);
}

void CLightning::Erase(int rect[4]) {
    CWorld* w = World();
    for (int c = 0; c < kBolts; ++c)
        for (int j = 1; j < kBoltPoints; ++j) {
            const int i = kPointStride * j + c, k = i - kPointStride;
            w->RestorePixelLine(static_cast<int>(boltX[i]), static_cast<int>(boltY[i]), static_cast<int>(boltX[k]),
                                static_cast<int>(boltY[k]));
        }
    std::copy(drawRect, drawRect + 4, rect);
}
