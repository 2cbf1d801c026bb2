// The union of a set of rectangles as disjoint rectangles, so that what many overlapping
// rectangles cover can be written once a pixel. A rectangle that overlaps no other is its
// own piece. Each group of overlapping rectangles is cut into horizontal bands: a piece
// grows downward for as long as its columns stay the same, so a pile of overlapping
// sprites becomes a handful of pieces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/surface.h"

class RectUnion {
public:
    // Replaces *out with disjoint rectangles covering exactly the pixels of rects[0..count).
    // Empty rectangles are ignored; touching ones may share a piece.
    void Build(const DamageRect* rects, size_t count, std::vector<DamageRect>* out);

private:
    // A piece still growing downward: its columns and its first row.
    struct OpenPiece {
        int left;   // first column
        int right;  // first column past it
        int top;    // first row
    };
    // A stretch of columns covered in the current band.
    struct Span {
        int left;   // first column
        int right;  // first column past it
    };
    // A rectangle above the current top that still reaches below it.
    struct Reach {
        int left;    // first column
        int right;   // first column past it
        int bottom;  // first row past it
        int index;   // its place in byTop
    };
    // Groups the rectangles of byTop that overlap, directly or through others.
    void FindGroups();
    // The root of the group of byTop[i], shortening the path on the way.
    int GroupOf(int i);
    // Cuts one group (byTop order) into banded pieces, appended to *out.
    void SweepBands(const DamageRect* const* group, size_t count, std::vector<DamageRect>* out);

    std::vector<const DamageRect*> byTop;       // the input, in order of top
    std::vector<uint64_t> keys;                 // top and input position, for sorting byTop
    std::vector<const DamageRect*> sortedTops;  // byTop being put in order
    std::vector<int> parent;                    // per entry of byTop: a link to its group's root, then the root
    std::vector<Reach> reaching;                // rectangles still reaching down to the current top
    std::vector<int> groupStart;                // per group root: where its members start in grouped
    std::vector<int> fill;                      // per group root: the next free place in grouped
    std::vector<const DamageRect*> grouped;     // byTop reordered group by group, each in order of top
    std::vector<int> rows;                      // the group's tops and bottoms, in order, once each
    std::vector<const DamageRect*> active;      // the rectangles crossing the current band, by left
    std::vector<Span> spans;                    // the band's covered columns, left to right
    std::vector<OpenPiece> open;                // the pieces growing, left to right
    std::vector<OpenPiece> nextOpen;            // the same for the band being built
};
