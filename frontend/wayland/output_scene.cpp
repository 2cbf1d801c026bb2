#include "frontend/wayland/output_scene.h"

#include <algorithm>

namespace {
constexpr int kMaxFactor = 8;
constexpr int kMinSceneWidth = 320;
constexpr int kMinSceneHeight = 200;

int IntegerScale(const OutputSceneQuestion& q) {
    // Half a step rounds up: 1.5 shows as 2, 1.25 as 1.
    const int scale = q.fractional120 > 0 ? (q.fractional120 + 60) / 120 : q.outputScale;
    return std::clamp(scale, 1, kMaxFactor);
}
}  // namespace

OutputScenePlan PlanOutputScene(const OutputSceneQuestion& q) {
    OutputScenePlan p;
    p.bufferScale = IntegerScale(q);
    p.bufferWidth = std::max(1, q.surfaceWidth) * p.bufferScale;
    p.bufferHeight = std::max(1, q.surfaceHeight) * p.bufferScale;
    int factor = q.requested > 0 ? std::min(q.requested, kMaxFactor) : p.bufferScale;
    while (factor > 1 && (p.bufferWidth / factor < kMinSceneWidth || p.bufferHeight / factor < kMinSceneHeight))
        --factor;
    p.sceneScale = factor;
    p.sceneWidth = std::max(1, p.bufferWidth / factor);
    p.sceneHeight = std::max(1, p.bufferHeight / factor);
    return p;
}
