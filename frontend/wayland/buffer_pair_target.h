// The presenter target of one output's layer surface: two shared-memory buffers shown
// in turn. Each frame is written into the buffer the compositor does not hold (what
// that buffer lacks: this frame's changes and the previous frame's), through the core's
// memory target, and only this frame's changed rectangles are damaged.
#pragma once

#include <cstdint>
#include <vector>

#include "frontend/core/present_target.h"
#include "frontend/wayland/output_scene.h"
#include "frontend/wayland/shm_buffer.h"

struct wl_shm;
struct wl_surface;

class BufferPairTarget : public MemoryTarget {
public:
    // Two buffers of the plan's size for surface, in format. False when shared memory
    // cannot be had.
    bool Create(wl_shm* shm, wl_surface* surface, const OutputScenePlan& plan, uint32_t format);
    void Release();
    // A buffer the compositor does not hold is there to be written.
    bool HasFreeBuffer() const { return FreeBuffer() >= 0; }

    const char* Name() const override { return "shared-memory buffers"; }
    void Present(const PresentFrame& frame) override;
    // Attaches the buffer just written, damages what changed and commits.
    void Flush() override;

private:
    int FreeBuffer() const;
    void Owe(const DamageRect& sceneRect);
    void Damage(const DamageRect& sceneRect);

    // More changes than this owed to a buffer are cheaper copied whole.
    static constexpr size_t kMaxOwed = 4096;

    wl_surface* surface = nullptr;       // shows the buffers; not owned
    OutputScenePlan plan;                // buffer and scene sizes
    ShmBuffer buffers[2];                // shown in turn
    std::vector<DamageRect> owed[2];     // scene rectangles each buffer has not yet got
    bool owedAll[2] = {true, true};      // a buffer must be written whole
    int current = -1;                    // the buffer the last Present wrote; -1 = none
    std::vector<DamageRect> changed;     // buffer rectangles this frame changed
    bool changedAll = false;             // this frame changed everything
    PresentPlan owedPlan;                // what the current buffer lacks, as a plan
};
