/*
 * Computes a colour cube for the low palette entries, then writes fixed colours over its start and
 * past its end, so the cube has to come first.
 */
#include "world/sprite_atlas.h"

void BuildPalette(unsigned char palette[256][3]) {
    // A 6 x 6 x 6 cube in which green changes slowest and blue fastest.
    static const unsigned char kLevels[6] = {0, 51, 103, 155, 207, 255};
    // Entry 100, for example, takes red level 16 % 6 = 4, green level 2 and blue level 4, giving
    // (207, 103, 207).
    for (int i = 0; i < 216; ++i) {
        palette[i][0] = kLevels[(i / 6) % 6];
        palette[i][1] = kLevels[i / 36];
        palette[i][2] = kLevels[i % 6];
    }
    // Both ends are inclusive; the calls below replace cube entries 0 to 12 and fill 216 to 255,
    // which the loop never reaches.
    auto set = [&](int first, int last, unsigned char r, unsigned char g, unsigned char b) {
        for (int i = first; i <= last; ++i) {
            palette[i][0] = r;
            palette[i][1] = g;
            palette[i][2] = b;
        }
    };
    set(0, 0, 0, 0, 0);
    set(2, 11, 0, 0, 0);
    set(1, 1, 255, 255, 255);
    set(12, 12, 255, 255, 255);
    set(216, 245, 0, 0, 0);
    set(246, 253, 99, 255, 99);
    set(254, 254, 99, 255, 71);
    set(255, 255, 0, 0, 0);
}
