#pragma once
#include <cstdint>

// Small numeric operations shared by the displays and the rules (single precision).

// Fractional part of a / b, keeping the quotient's sign.
float FracOfQuotient(float a, float b);
// The same, truncated toward zero to an integer.
int32_t TruncatedFracOfQuotient(float a, float b);
// |a - b| below the single-precision epsilon.
bool NearlyEqual(float a, float b);
bool IsNearlyZero(float value, float tolerance);
// A motion from `from` that stops exactly at `to` after `duration` (<= 0 counts as 1):
// velocity 2 * (to - from) / duration, acceleration -velocity / duration. False, with both
// outputs 0, when from equals to.
bool ComputeDecelerationMotion(float from, float to, float duration, float* velocity,
                               float* acceleration);
// v * t + a * t * t / 2.
float KinematicDistance(float t, float v, float a);
// scale * (1 - ratio^n) / (1 - ratio), or n * scale when ratio is exactly 1.
float GeometricSeriesSum(float n, float scale, float ratio);
// scale * base^exponent.
float ScaledPow(float exponent, float scale, float base);
// Unit quaternion (x, y, z, w) of the rotation whose first three 16-byte rows are given.
void MatrixToQuaternion(const float rows[3][4], float out[4]);
// (axis * sin(angle / 2), cos(angle / 2)); the axis is used as given.
void QuaternionFromAxisAngle(const float axis[3], float angle, float out[4]);
float Vec2Length(const float v[2]);
// Scales to unit length; a zero vector is left as it is.
void Vec2Normalize(float v[2]);

// Single-precision sine and cosine by reduction to +-pi/2 and Taylor polynomials, the same
// on every machine.
float PolySin(float radians);
float PolyCos(float radians);
