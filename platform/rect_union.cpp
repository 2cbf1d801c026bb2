#include "platform/rect_union.h"

#include <algorithm>

void RectUnion::Build(const DamageRect* rects, size_t count, std::vector<DamageRect>* out) {
    out->clear();
    byTop.clear();
    rows.clear();
    for (size_t i = 0; i < count; ++i) {
        const DamageRect& r = rects[i];
        if (r.right <= r.left || r.bottom <= r.top) continue;
        byTop.push_back(&r);
        rows.push_back(r.top);
        rows.push_back(r.bottom);
    }
    if (byTop.empty()) return;
    std::sort(byTop.begin(), byTop.end(), [](const DamageRect* a, const DamageRect* b) { return a->top < b->top; });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

    active.clear();
    open.clear();
    size_t next = 0;
    // Between two neighbouring entries of rows the same rectangles cross every row: one band.
    for (const int y : rows) {
        active.erase(std::remove_if(active.begin(), active.end(), [y](const DamageRect* r) { return r->bottom <= y; }),
                     active.end());
        for (; next < byTop.size() && byTop[next]->top == y; ++next) {
            const DamageRect* r = byTop[next];
            const auto at = std::upper_bound(active.begin(), active.end(), r->left,
                                             [](int left, const DamageRect* a) { return left < a->left; });
            active.insert(at, r);
        }
        spans.clear();
        for (const DamageRect* r : active) {
            if (!spans.empty() && r->left <= spans.back().right)
                spans.back().right = std::max(spans.back().right, r->right);
            else
                spans.push_back({r->left, r->right});
        }
        // A piece whose columns the new band covers just the same grows on; any other
        // piece ends above this band, and the band's other spans start pieces of their own.
        nextOpen.clear();
        size_t i = 0, j = 0;
        while (i < open.size() || j < spans.size()) {
            if (j == spans.size() || (i < open.size() && open[i].left < spans[j].left)) {
                out->push_back({open[i].left, open[i].top, open[i].right, y});
                ++i;
            } else if (i == open.size() || spans[j].left < open[i].left) {
                nextOpen.push_back({spans[j].left, spans[j].right, y});
                ++j;
            } else {
                if (open[i].right == spans[j].right) {
                    nextOpen.push_back(open[i]);
                } else {
                    out->push_back({open[i].left, open[i].top, open[i].right, y});
                    nextOpen.push_back({spans[j].left, spans[j].right, y});
                }
                ++i;
                ++j;
            }
        }
        open.swap(nextOpen);
    }
}
