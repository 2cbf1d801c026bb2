#include "platform/rect_union.h"

#include <algorithm>
#include <cstdint>

void RectUnion::Build(const DamageRect* rects, size_t count, std::vector<DamageRect>* out) {
    out->clear();
    byTop.clear();
    for (size_t i = 0; i < count; ++i) {
        const DamageRect& r = rects[i];
        if (r.right > r.left && r.bottom > r.top) byTop.push_back(&r);
    }
    if (byTop.empty()) return;
    // Sorted as 64-bit keys, top above and input position below: equal tops keep the
    // input's order, and the sort moves plain numbers instead of following pointers.
    keys.clear();
    for (size_t i = 0; i < byTop.size(); ++i)
        keys.push_back(static_cast<uint64_t>(static_cast<uint32_t>(byTop[i]->top) ^ 0x80000000u) << 32 | i);
    std::sort(keys.begin(), keys.end());
    sortedTops.resize(byTop.size());
    for (size_t i = 0; i < keys.size(); ++i) sortedTops[i] = byTop[keys[i] & 0xFFFFFFFFu];
    byTop.swap(sortedTops);
    FindGroups();

    // Most rectangles of a tick overlap nothing or only their own sprite's other image:
    // a lone one is copied as it is, and only the groups are cut, each on its own, so the
    // cutting's cost follows the size of the groups, not of the whole list.
    const int n = static_cast<int>(byTop.size());
    groupStart.assign(static_cast<size_t>(n) + 1, 0);
    for (int i = 0; i < n; ++i) ++groupStart[static_cast<size_t>(parent[i]) + 1];
    for (int i = 0; i < n; ++i) groupStart[i + 1] += groupStart[i];
    grouped.resize(byTop.size());
    fill.assign(groupStart.begin(), groupStart.end() - 1);
    for (int i = 0; i < n; ++i) grouped[static_cast<size_t>(fill[parent[i]]++)] = byTop[i];
    for (int root = 0; root < n; ++root) {
        const int first = groupStart[root], size = groupStart[root + 1] - first;
        if (size == 1)
            out->push_back(*grouped[static_cast<size_t>(first)]);
        else if (size > 1)
            SweepBands(grouped.data() + first, static_cast<size_t>(size), out);
    }
}

void RectUnion::FindGroups() {
    const int n = static_cast<int>(byTop.size());
    parent.resize(byTop.size());
    for (int i = 0; i < n; ++i) parent[i] = i;
    // Walking down by top, the rectangles above still reaching below this top are the only
    // ones that can overlap it; they do where their columns meet.
    reaching.clear();
    for (int i = 0; i < n; ++i) {
        const DamageRect& r = *byTop[i];
        size_t kept = 0;
        for (size_t k = 0; k < reaching.size(); ++k) {
            const Reach above = reaching[k];
            if (above.bottom <= r.top) continue;
            reaching[kept++] = above;
            if (above.left < r.right && r.left < above.right) {
                const int a = GroupOf(i), b = GroupOf(above.index);
                // The smaller index is the root: members then keep byTop order within a group.
                if (a != b) parent[std::max(a, b)] = std::min(a, b);
            }
        }
        reaching.resize(kept);
        reaching.push_back({r.left, r.right, r.bottom, i});
    }
    for (int i = 0; i < n; ++i) parent[i] = GroupOf(i);
}

int RectUnion::GroupOf(int i) {
    while (parent[i] != i) {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

void RectUnion::SweepBands(const DamageRect* const* group, size_t count, std::vector<DamageRect>* out) {
    rows.clear();
    for (size_t i = 0; i < count; ++i) {
        rows.push_back(group[i]->top);
        rows.push_back(group[i]->bottom);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

    active.clear();
    open.clear();
    size_t next = 0;
    // Between two neighbouring entries of rows the same rectangles cross every row: one band.
    for (const int y : rows) {
        active.erase(std::remove_if(active.begin(), active.end(), [y](const DamageRect* r) { return r->bottom <= y; }),
                     active.end());
        for (; next < count && group[next]->top == y; ++next) {
            const DamageRect* r = group[next];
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
