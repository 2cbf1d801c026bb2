// The union of a set of rectangles as disjoint rectangles, so that what many overlapping
// rectangles cover can be written once a pixel. The pieces come out in horizontal bands:
// a piece grows downward for as long as its columns stay the same, so a lone rectangle
// stays one piece and a pile of overlapping sprites a handful.
#pragma once

#include <cstddef>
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
    std::vector<const DamageRect*> byTop;   // the input, in order of top
    std::vector<int> rows;                  // every top and bottom, in order, once each
    std::vector<const DamageRect*> active;  // the rectangles crossing the current band, by left
    std::vector<Span> spans;                // the band's covered columns, left to right
    std::vector<OpenPiece> open;            // the pieces growing, left to right
    std::vector<OpenPiece> nextOpen;        // the same for the band being built
};
