#include "world/geometry.h"

#include <cmath>

namespace {
uint32_t gRandomState = 1;

// atan(a / b) in double. A zero b gives +-90 degrees by the sign of a (a negative zero
// counts as zero, not as a tiny negative), and 0/0 (a zero vector) gives 0, so no
// caller ever sees NaN.
double AtanRatio(float a, float b) {
    if (b == 0.0f) {
        if (a == 0.0f) return 0.0;
        return a > 0 ? std::atan(HUGE_VAL) : -std::atan(HUGE_VAL);
    }
    return std::atan(static_cast<double>(a) / static_cast<double>(b));
}
// Radians to degrees with pi taken as 3.14159 (0.31831015504887655 is 1/3.14159),
// multiplied in this order.
double ToDegrees(double radians) { return radians * 0.31831015504887655 * 180.0; }
}  // namespace

void SeedRandom(uint32_t seed) { gRandomState = seed; }
uint32_t RandomState() { return gRandomState; }

int Rand15() {
    gRandomState = gRandomState * 214013u + 2531011u;
    return static_cast<int>((gRandomState >> 16) & 0x7FFF);
}

int RandomInt(int n) { return Rand15() * n / 32767; }

float RandomFloat(int n) { return static_cast<float>(Rand15() * n) * 3.05185094e-05f; }

void RotateVector(float& x, float& y, float a) {
    // Taken in double and rounded once: the float cosf/sinf are off by a unit in the
    // last place for some angles, which would steer people a hair differently.
    const float c = static_cast<float>(std::cos(static_cast<double>(a)));
    const float s = static_cast<float>(std::sin(static_cast<double>(a)));
    RotateVectorCosSin(x, y, c, s);
}

void RotateVectorCosSin(float& x, float& y, float c, float s) {
    const float ox = x, oy = y;
    x = ox * c - oy * s;
    y = ox * s + oy * c;
}

double HeadingDegrees(float x, float y) {
    double d = ToDegrees(AtanRatio(x, y));
    if (y < 0) d += 180.0;
    while (d > 180.0) d -= 360.0;
    while (d < -180.0) d += 360.0;
    return d;
}

double HeadingDifference(float ax, float ay, float bx, float by) {
    double h1 = ToDegrees(AtanRatio(ax, ay));
    if (ay < 0) h1 += 180.0;
    double h2 = ToDegrees(AtanRatio(bx, by));
    // A facing of exactly (+-1, 0) is reversed like one a hair below it; leaving it
    // unreversed would turn people the wrong way and can trap them turning back and forth.
    if (by >= 0) h2 -= 180.0;
    double r = h2 - h1;
    if (r > 180.0) r -= 360.0;
    if (r < -180.0) r += 360.0;
    return r;
}

int DirectionSector(double h) {
    if (h > -22.5 && h <= 22.5) return 0;
    if (h > 22.5 && h <= 67.5) return 1;
    if (h > 67.5 && h <= 112.5) return 2;
    if (h > 112.5 && h <= 157.5) return 3;
    if (h > -157.5 && h <= -112.5) return 5;
    if (h > -112.5 && h <= -67.5) return 6;
    if (h > -67.5 && h <= -22.5) return 7;
    return 4;
}
