#include "frontend/core/present_plan.h"

#include <algorithm>

namespace {
// One more copy to the window costs about as much as this many pixels of data (request
// header, shared-memory set-up, a clip): a merge may copy up to this many unchanged pixels.
constexpr long long kCopyCostPixels = 32;
// Past this many copies a tick the single bounding box is cheaper to reason about.
constexpr size_t kMaxRects = 8192;
// Rectangles compared with each new one, nearest tops first.
constexpr size_t kLookBack = 24;
// Changes covering this share of the surface are sent as one whole copy.
constexpr long long kFullSharePercent = 60;

long long Area(const DamageRect& r) { return static_cast<long long>(r.right - r.left) * (r.bottom - r.top); }

DamageRect Union(const DamageRect& a, const DamageRect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// A rectangle to copy and the changed pixels it was made from, so a box that grew by
// merging is judged by what changed in it, not by its size (chains would grow unchecked).
struct Box {
    DamageRect rect;   // what is copied
    long long useful;  // pixels of the changes inside it (overlaps counted each time)
};

bool Mergeable(const Box& a, const Box& b) {
    return Area(Union(a.rect, b.rect)) <= a.useful + b.useful + kCopyCostPixels;
}

// Orders boxes by top, then left. The tops lie in 0..height-1, so a counting pass by top
// does most of it; the few boxes sharing a top are then put in order by left.
void SortByTop(std::vector<Box>* boxes, int height, std::vector<Box>* scratch, std::vector<int>* starts) {
    std::vector<Box>& in = *boxes;
    std::vector<int>& at = *starts;
    at.assign(static_cast<size_t>(height) + 1, 0);
    for (const Box& b : in) ++at[static_cast<size_t>(b.rect.top) + 1];
    for (int y = 0; y < height; ++y) at[y + 1] += at[y];
    scratch->resize(in.size());
    for (const Box& b : in) (*scratch)[static_cast<size_t>(at[b.rect.top]++)] = b;
    in.swap(*scratch);
    // Within each top, insertion by left: the runs are short.
    for (size_t i = 1; i < in.size(); ++i) {
        const Box b = in[i];
        size_t j = i;
        while (j > 0 && in[j - 1].rect.top == b.rect.top && in[j - 1].rect.left > b.rect.left) {
            in[j] = in[j - 1];
            --j;
        }
        in[j] = b;
    }
}

// One merging sweep over boxes sorted by top; returns whether anything merged.
bool MergeSweep(std::vector<Box>* boxes, int height, std::vector<Box>* scratch, std::vector<int>* starts) {
    std::vector<Box>& in = *boxes;
    SortByTop(boxes, height, scratch, starts);
    std::vector<Box>& out = *scratch;
    out.clear();
    bool merged = false;
    for (const Box& b : in) {
        bool absorbed = false;
        const size_t stop = out.size() > kLookBack ? out.size() - kLookBack : 0;
        for (size_t k = out.size(); k-- > stop;) {
            if (Mergeable(out[k], b)) {
                out[k].rect = Union(out[k].rect, b.rect);
                out[k].useful += b.useful;
                absorbed = true;
                break;
            }
        }
        if (absorbed) {
            merged = true;
        } else {
            out.push_back(b);
        }
    }
    in.swap(out);
    return merged;
}
}  // namespace

bool WorthMerging(const DamageRect& a, const DamageRect& b) { return Mergeable({a, Area(a)}, {b, Area(b)}); }

void PlanPresentation(const SurfaceDamage& damage, int width, int height, PresentPlan* plan) {
    plan->rects.clear();
    plan->points.clear();
    plan->full = false;
    plan->pixels = 0;
    plan->changed = 0;
    if (width <= 0 || height <= 0) return;
    const DamageRect whole{0, 0, width, height};
    auto makeFull = [&] {
        plan->rects.assign(1, whole);
        plan->points.clear();
        plan->full = true;
        plan->pixels = Area(whole);
    };
    if (damage.everything) {
        makeFull();
        plan->changed = plan->pixels;
        return;
    }

    DamageRect bounds{width, height, 0, 0};
    // Working lists kept from call to call: a tick's plan then allocates nothing.
    thread_local std::vector<Box> boxes;
    boxes.clear();
    boxes.reserve(damage.rects.size());
    for (const DamageRect& d : damage.rects) {
        const DamageRect r{std::max(d.left, 0), std::max(d.top, 0), std::min(d.right, width),
                           std::min(d.bottom, height)};
        if (r.left >= r.right || r.top >= r.bottom) continue;
        boxes.push_back({r, Area(r)});
        plan->changed += Area(r);
        bounds = Union(bounds, r);
    }
    // Single pixels skip the merging: they are scattered, and each is a copy of its own anyway.
    for (const DamagePoint& p : damage.points) {
        if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height) continue;
        plan->points.push_back(p);
    }
    plan->changed += static_cast<long long>(plan->points.size());
    plan->pixels += static_cast<long long>(plan->points.size());
    if (boxes.empty()) return;
    if (boxes.size() > kMaxRects) boxes.assign(1, {bounds, Area(bounds)});

    // A merged box can reach neighbours it did not touch before: sweep until stable
    // (two or three sweeps in practice; the cap keeps a pathological tick bounded).
    thread_local std::vector<Box> scratch;
    thread_local std::vector<int> starts;
    scratch.clear();
    scratch.reserve(boxes.size());
    for (int sweep = 0; sweep < 4 && MergeSweep(&boxes, height, &scratch, &starts); ++sweep) {
    }
    for (const Box& b : boxes) {
        plan->rects.push_back(b.rect);
        plan->pixels += Area(b.rect);
    }
    if (plan->pixels * 100 >= Area(whole) * kFullSharePercent) makeFull();
}
