#include "engine/render/fx/sun_position.h"

#include <algorithm>
#include <cmath>

namespace rk::vadrel {
namespace {

constexpr double kSunPi = 3.14159265358979323846;
constexpr double kSunRadians = kSunPi / 180.0;
constexpr double kSunCosObliquity = 0.9174792;
constexpr double kSunSinObliquity = 0.3977837;
constexpr double kSunDistanceKm = 1.49598e8;
constexpr float kSunHoursPerDay = 24.0f;
constexpr int32_t kSunMonthStart[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// Turns a direction about the vertical axis, then mirrors it front to back.
SunVector SunTurnAndMirror(double x, double y, double z, double azimuthDegrees) {
    const double a = azimuthDegrees * kSunRadians;
    const double turnedX = x * std::cos(a) + z * std::sin(a);
    const double turnedZ = -x * std::sin(a) + z * std::cos(a);
    return {static_cast<float>(turnedX), static_cast<float>(y), static_cast<float>(-turnedZ), 0.0f};
}

// Days since the reference moment, shifted into the place's zone.
double SunLocalDay(double day, float longitude) {
    return day - 0.5 - static_cast<double>(SunZoneOffset(longitude)) / 24.0;
}

}  // namespace

int32_t SunDayOfYear(int32_t month, int32_t day) {
    return kSunMonthStart[std::clamp(month - 1, 0, 11)] + std::clamp(day - 1, 0, 30);
}

int32_t SunZoneOffset(float longitude) { return static_cast<int32_t>(std::trunc(longitude / 15.0f)); }

void SunDirectionFromAngles(const FxSun& sun, SunVector* direction, SunVector* opposite) {
    const double a = sun.posTypeAngle.azimuthAngle * kSunRadians;
    const double e = sun.posTypeAngle.elevationAngle * kSunRadians;
    const SunVector d{static_cast<float>(std::sin(a) * std::cos(e)), static_cast<float>(std::sin(e)),
                      static_cast<float>(-std::cos(a) * std::cos(e)), 0.0f};
    if (direction != nullptr) *direction = d;
    if (opposite != nullptr) *opposite = {-d.x, -d.y, -d.z, -d.w};
}

void SunAndMoonFromEarth(const FxSun& sun, float* timeState, float deltaSeconds, SunVector* sunDirection,
                         SunVector* moonDirection) {
    const FxSunPosEarth& earth = sun.posTypeEarth;
    float hours = earth.enableAnimation && timeState != nullptr ? *timeState + deltaSeconds * earth.animationSpeed
                                                                : earth.time;
    if (hours > kSunHoursPerDay) hours -= kSunHoursPerDay;
    if (timeState != nullptr) *timeState = hours;
    const double n = SunDayOfYear(earth.month, earth.day);
    const double phi = earth.latitude * kSunRadians;
    const double delta = 0.4093 * std::sin(2.0 * kSunPi * (n - 81.0) / 368.0);
    const double solar = hours + 0.170 * std::sin(4.0 * kSunPi * (n - 80.0) / 373.0) -
                         0.129 * std::sin(2.0 * kSunPi * (n - 8.0) / 355.0) +
                         (earth.longitude / 15.0 - SunZoneOffset(earth.longitude));
    const double h = kSunPi * solar / 12.0;
    const double x = -std::sin(h) * std::cos(delta);
    const double y = std::sin(delta) * std::sin(phi) - std::cos(delta) * std::cos(phi) * std::cos(h);
    const double z = -(std::cos(delta) * std::sin(phi) * std::cos(h) + std::sin(delta) * std::cos(phi));
    if (sunDirection != nullptr) *sunDirection = SunTurnAndMirror(x, y, z, earth.azimuthAngle);
    if (moonDirection != nullptr) {
        const SunVector moon = MoonDirection(n + hours / 24.0, earth.latitude, earth.longitude);
        *moonDirection = SunTurnAndMirror(moon.x, moon.y, moon.z, earth.azimuthAngle);
    }
}

float GetMoonPhase(const FxSun& sun) {
    const FxSunPosEarth& earth = sun.posTypeEarth;
    return static_cast<float>(MoonIllumination(SunDayOfYear(earth.month, earth.day), earth.longitude).phase);
}

MoonEquatorial MoonCoordinates(double d) {
    const double m = 2.3555486 + 0.22802714 * d;
    const double l0 = 3.8103328 + 0.2299715 * d;
    const double f = 1.6279036 + 0.23089571 * d;
    const double l = l0 + 0.10976376 * std::sin(m);
    const double b = 0.08950048 * std::sin(f);
    MoonEquatorial moon;
    moon.rightAscension = std::atan2(std::sin(l) * kSunCosObliquity - std::tan(b) * kSunSinObliquity, std::cos(l));
    moon.declination = std::asin(std::sin(b) * kSunCosObliquity + std::cos(b) * kSunSinObliquity * std::sin(l));
    moon.distanceKm = 385001.0 - 20905.0 * std::cos(m);
    return moon;
}

SunVector MoonDirection(double day, float latitude, float longitude) {
    const double d = SunLocalDay(day, longitude);
    double theta = 280.16 + 360.98563 * d;
    // Whole turns go while the angle is above 360 degrees, so it ends in (0, 360].
    if (theta > 360.0) theta -= 360.0 * std::ceil(theta / 360.0 - 1.0);
    const MoonEquatorial moon = MoonCoordinates(d);
    const double phi = latitude * kSunRadians;
    const double hourAngle = theta * kSunRadians + longitude * kSunRadians - moon.rightAscension;
    const double delta = moon.declination;
    const double altitude =
        std::asin(std::sin(phi) * std::sin(delta) + std::cos(phi) * std::cos(delta) * std::cos(hourAngle));
    const double h0 = std::max(altitude, 0.0);
    const double refracted = altitude + 0.0002967 / std::tan(h0 + 0.00312536 / (h0 + 0.08901179));
    const double x = std::sin(hourAngle);
    const double y = std::sin(refracted);
    const double z = std::cos(hourAngle) * std::sin(phi) - std::tan(delta) * std::cos(phi);
    const double length = std::sqrt(x * x + y * y + z * z);
    return {static_cast<float>(x / length), static_cast<float>(y / length), static_cast<float>(z / length), 0.0f};
}

MoonLit MoonIllumination(double day, float longitude) {
    const double d = SunLocalDay(day, longitude);
    const double m = 6.2400603 + 0.01720197 * d;
    const double c = 0.033419564 * std::sin(m) + 0.00034906584 * std::sin(2.0 * m) + 5.235988e-6 * std::sin(3.0 * m);
    const double lambda = m + c + 4.9381857;
    const double sunDeclination = std::asin(kSunSinObliquity * std::sin(lambda));
    const double sunAscension = std::atan2(std::sin(lambda) * kSunCosObliquity, std::cos(lambda));
    const MoonEquatorial moon = MoonCoordinates(d);
    const double apart = sunAscension - moon.rightAscension;
    const double psi = std::acos(std::sin(sunDeclination) * std::sin(moon.declination) +
                                 std::cos(sunDeclination) * std::cos(moon.declination) * std::cos(apart));
    const double inc = std::atan2(kSunDistanceKm * std::sin(psi), moon.distanceKm - kSunDistanceKm * std::cos(psi));
    const double angle =
        std::atan2(std::cos(sunDeclination) * std::sin(apart),
                   std::sin(sunDeclination) * std::cos(moon.declination) -
                       std::cos(sunDeclination) * std::sin(moon.declination) * std::cos(apart));
    MoonLit lit;
    lit.fraction = (1.0 + std::cos(inc)) / 2.0;
    lit.phase = 0.5 + (angle >= 0.0 ? 1.0 : -1.0) * inc / (2.0 * kSunPi);
    lit.angle = angle;
    return lit;
}

}  // namespace rk::vadrel
