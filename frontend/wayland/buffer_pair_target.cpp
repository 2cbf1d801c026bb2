#include "frontend/wayland/buffer_pair_target.h"

#include <wayland-client.h>

#include <climits>

bool BufferPairTarget::Create(wl_shm* shm, wl_surface* s, const OutputScenePlan& p, uint32_t format) {
    Release();
    surface = s;
    plan = p;
    for (ShmBuffer& b : buffers)
        if (!b.Create(shm, plan.bufferWidth, plan.bufferHeight, format)) return false;
    owedAll[0] = owedAll[1] = true;
    return true;
}

void BufferPairTarget::Release() {
    for (ShmBuffer& b : buffers) b.Release();
    for (std::vector<DamageRect>& o : owed) o.clear();
    memory = PixelTarget{};
    current = -1;
}

int BufferPairTarget::FreeBuffer() const {
    if (!buffers[0].Buffer()) return -1;
    if (!buffers[0].busy) return 0;
    return buffers[1].busy ? -1 : 1;
}

void BufferPairTarget::Owe(const DamageRect& r) {
    for (int i = 0; i < 2; ++i) {
        if (owedAll[i]) continue;
        if (owed[i].size() >= kMaxOwed) {
            owedAll[i] = true;
            owed[i].clear();
        } else {
            owed[i].push_back(r);
        }
    }
}

void BufferPairTarget::Damage(const DamageRect& r) {
    const DamageRect w = ScaledRect(r, plan.sceneScale, plan.sceneWidth, plan.sceneHeight, plan.bufferWidth,
                                    plan.bufferHeight);
    if (w.left < w.right && w.top < w.bottom) changed.push_back(w);
}

void BufferPairTarget::Present(const PresentFrame& frame) {
    current = FreeBuffer();
    if (current < 0) return;
    changed.clear();
    changedAll = frame.full || frame.plan->full;
    if (changedAll) {
        owedAll[0] = owedAll[1] = true;
    } else {
        for (const DamageRect& r : frame.plan->rects) {
            Owe(r);
            Damage(r);
        }
        for (const DamagePoint& p : frame.plan->points) {
            Owe({p.x, p.y, p.x + 1, p.y + 1});
            Damage({p.x, p.y, p.x + 1, p.y + 1});
        }
    }
    // The buffer gets everything it lacks, which includes this frame's changes.
    owedPlan.rects = owed[current];
    owedPlan.points.clear();
    owedPlan.full = owedAll[current];
    PresentFrame lacking = frame;
    lacking.plan = &owedPlan;
    lacking.full = owedAll[current];
    memory = buffers[current].Target();
    MemoryTarget::Present(lacking);
    // The overlay (the -fps box) is laid into every frame; its place changed too.
    for (size_t i = SceneRects(); i < Written().size(); ++i) changed.push_back(Written()[i]);
    owed[current].clear();
    owedAll[current] = false;
}

void BufferPairTarget::Flush() {
    if (current < 0 || !surface) return;
    wl_surface_attach(surface, buffers[current].Buffer(), 0, 0);
    if (changedAll) {
        wl_surface_damage_buffer(surface, 0, 0, INT32_MAX, INT32_MAX);
    } else {
        for (const DamageRect& w : changed)
            wl_surface_damage_buffer(surface, w.left, w.top, w.right - w.left, w.bottom - w.top);
    }
    buffers[current].busy = true;
    wl_surface_commit(surface);
    current = -1;
}
