// The one random source and the geometry helpers shared by the whole scene.
#pragma once

#include <cstdint>

// Seeds the process's random source (the saver seeds it once, from the time of day).
void SeedRandom(uint32_t seed);
uint32_t RandomState();

// 0..32767 from a linear congruential generator.
int Rand15();
// 0..n; n itself only when Rand15() returns 32767.
int RandomInt(int n);
// 0..n inclusive as a float.
float RandomFloat(int n);

// A burst's random offset: two draws, x first, each spread evenly over -spread/2 ..
// spread/2 - 1 (and spread/2 on the draw's rare top value).
struct Scatter {
    int x, y;
};
inline Scatter RandomScatter(int spread) {
    const int x = RandomInt(spread) - spread / 2;
    const int y = RandomInt(spread) - spread / 2;
    return {x, y};
}
// The same as floats, for bursts that place their pieces between pixels.
struct ScatterF {
    float x, y;
};
inline ScatterF RandomScatterF(int spread) {
    const float x = RandomFloat(spread) - static_cast<float>(spread / 2);
    const float y = RandomFloat(spread) - static_cast<float>(spread / 2);
    return {x, y};
}

// Squared distance from (ax, ay) to (bx, by): distances are compared squared.
inline float DistanceSquared(float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    return dx * dx + dy * dy;
}

// Turns (x, y) by a radians; positive is clockwise on a y-down screen.
void RotateVector(float& x, float& y, float a);
void RotateVectorCosSin(float& x, float& y, float c, float s);

// Heading in degrees: 0 down the screen, +90 right, folded into [-180, 180].
// A zero vector has heading 0.
double HeadingDegrees(float x, float y);
// Heading of (bx, by) reversed, minus the heading of (ax, ay), folded once each way.
double HeadingDifference(float ax, float ay, float bx, float by);
// Which of eight 45-degree sectors a heading lies in: 0 down, 2 right, 4 up, 6 left.
int DirectionSector(double h);
