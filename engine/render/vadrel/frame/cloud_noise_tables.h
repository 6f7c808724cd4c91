#pragma once
#include <cstdint>
#include <vector>

namespace rk::vadrel {

namespace ImplGpu {
class RenderingDeviceGpu;
}
class SCAtmosphere;

// A square (or cubic) RGBA 8-bit table, rows of x first, then y, then z.
struct CloudNoiseTable {
    uint32_t size = 0;
    bool volume = false;
    std::vector<uint8_t> rgba;
};

// The cloud programs' noise and weather, made here rather than loaded: every table tiles
// seamlessly (its lattice wraps at the table's edge) and is the same on every run.
// Low frequency: red the base shape (value noise carved by cell noise), green, blue and
// alpha cell noise of rising frequency, the erosion thresholds.
[[nodiscard]] CloudNoiseTable MakeLowFrequencyCloudNoise(uint32_t size);
// High frequency: three octaves of cell noise for the finer erosion; alpha 255.
[[nodiscard]] CloudNoiseTable MakeHighFrequencyCloudNoise(uint32_t size);
// Curl: the divergence-free turn of a 2D noise, offsets 2k - 1 in red and green.
[[nodiscard]] CloudNoiseTable MakeCurlCloudNoise(uint32_t size);
// Weather: coverage (red), cloud type (green) and wetness (blue) as slow 2D noise.
[[nodiscard]] CloudNoiseTable MakeDefaultCloudWeather(uint32_t size);

// Fills the atmosphere component's empty noise and default-weather slots with textures of
// the tables above; slots that hold a texture are left alone. False when a texture could
// not be made.
bool InstallCloudNoise(ImplGpu::RenderingDeviceGpu& device, SCAtmosphere& atmosphere);

}  // namespace rk::vadrel
