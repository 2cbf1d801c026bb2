#include "platform/sprite_runs.h"

#include <algorithm>

namespace {
constexpr uint32_t kMaskClear = 0x00FFFFFFu;  // a white mask pixel: the destination shows through
constexpr uint32_t kMaskDrawn = 0u;           // a black one: the sheet's pixel is drawn
}  // namespace

void SpriteRuns::Clear() {
    frames.clear();
    runs.clear();
    colours.clear();
    paletteCount = 0;
    paletteIndex.clear();
}

void SpriteRuns::FinishAdding() {
    frames.shrink_to_fit();
    runs.shrink_to_fit();
    colours.shrink_to_fit();
    std::unordered_map<uint32_t, uint8_t>().swap(paletteIndex);
}

int SpriteRuns::ColourIndex(uint32_t colour) {
    // Frames added after FinishAdding find the table's colours again.
    if (paletteIndex.size() != static_cast<size_t>(paletteCount))
        for (int i = 0; i < paletteCount; ++i) paletteIndex.emplace(palette[i], static_cast<uint8_t>(i));
    const auto found = paletteIndex.find(colour);
    if (found != paletteIndex.end()) return found->second;
    if (paletteCount == 256) return -1;
    palette[paletteCount] = colour;
    paletteIndex.emplace(colour, static_cast<uint8_t>(paletteCount));
    return paletteCount++;
}

int SpriteRuns::AddFrame(const Surface& mask, const Surface& sheet, int sx, int sy, int w, int h) {
    if (w <= 0 || h <= 0 || sheet.Width() == 0 || mask.Width() != sheet.Width() || mask.Height() != sheet.Height() ||
        mask.RedHigh() || sheet.RedHigh() || w > 32767 || h > 32767)
        return -1;
    Frame f{static_cast<int32_t>(runs.size()), 0, static_cast<int32_t>(colours.size()), 0, 0, 0, 0};
    const int x0 = std::max(sx, 0), y0 = std::max(sy, 0);
    const int x1 = std::min(sx + w, sheet.Width()), y1 = std::min(sy + h, sheet.Height());
    f.left = static_cast<int16_t>(x0 - sx);
    f.top = static_cast<int16_t>(y0 - sy);
    f.right = static_cast<int16_t>(std::max(x1, x0) - sx);
    f.bottom = static_cast<int16_t>(std::max(y1, y0) - sy);
    const size_t runsBefore = runs.size(), coloursBefore = colours.size();
    const int paletteBefore = paletteCount;
    // Leaves nothing of a refused frame behind, its new colours included.
    auto refuse = [&] {
        runs.resize(runsBefore);
        colours.resize(coloursBefore);
        for (int i = paletteBefore; i < paletteCount; ++i) paletteIndex.erase(palette[i]);
        paletteCount = paletteBefore;
        return -1;
    };
    for (int y = y0; y < y1; ++y) {
        const uint32_t* m = mask.Row(y);
        const uint32_t* s = sheet.Row(y);
        for (int x = x0; x < x1;) {
            if (m[x] == kMaskClear && s[x] == 0) {
                ++x;
                continue;
            }
            // Neither pure black nor white over black: only the masked blit draws it right.
            if (m[x] != kMaskDrawn) return refuse();
            const int start = x;
            for (; x < x1 && m[x] == kMaskDrawn; ++x) {
                const int index = ColourIndex(s[x]);
                if (index < 0) return refuse();
                colours.push_back(static_cast<uint8_t>(index));
            }
            runs.push_back(
                {static_cast<int16_t>(y - sy), static_cast<int16_t>(start - sx), static_cast<int16_t>(x - start)});
        }
    }
    f.runCount = static_cast<int32_t>(runs.size() - runsBefore);
    frames.push_back(f);
    return static_cast<int>(frames.size()) - 1;
}

void SpriteRuns::Draw(Surface* dst, int index, int x, int y) const {
    if (!dst || index < 0 || index >= Frames()) return;
    const Frame& f = frames[static_cast<size_t>(index)];
    const int W = dst->Width(), H = dst->Height();
    // The block the masked blit would clip to: the frame's part inside the sheet, inside dst.
    const int bx0 = std::max(x + f.left, 0), by0 = std::max(y + f.top, 0);
    const int bx1 = std::min(x + f.right, W), by1 = std::min(y + f.bottom, H);
    if (bx0 >= bx1 || by0 >= by1) return;
    const Run* run = runs.data() + f.firstRun;
    const Run* end = run + f.runCount;
    const uint8_t* s = colours.data() + f.firstColour;  // the current run's first colour
    for (; run != end; s += run->length, ++run) {
        const int dy = y + run->row;
        if (dy < by0) continue;
        if (dy >= by1) break;  // runs go down the frame
        int dx0 = x + run->column, dx1 = dx0 + run->length;
        const uint8_t* from = s;
        if (dx0 < 0) {
            from += -dx0;
            dx0 = 0;
        }
        dx1 = std::min(dx1, W);
        if (dx0 >= dx1) continue;
        uint32_t* __restrict d = dst->Row(dy) + dx0;
        const int n = dx1 - dx0;
        for (int i = 0; i < n; ++i) d[i] = palette[from[i]];
    }
    if (dst->damage) dst->damage->Add(bx0, by0, bx1, by1);
}
