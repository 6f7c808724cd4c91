// The weather map of the cloud layer: coverage (red), cloud type (green) and wetness (blue)
// read from the weather texture in a square window that scrolls along its width; with
// blending a second weather texture sweeps in across the window after the switch time and
// out again later.

cbuffer cWeather : register(b0)
{
    float4 cloud_global;  // x: cloud time
    float4 cloud_common[3];
    float4 weather[2];    // speeds (coverage, type, wetness) and the switch time; the end time
    float4 screen_info;   // the weather texture's width and height
    float4 weather_switches;  // x: blending
};

Texture2D<float4> clouds_weather_map : register(t0);
Texture2D<float4> clouds_weather_map_2 : register(t1);
SamplerState sam_weather : register(s0);
SamplerState sam_weather_2 : register(s1);

struct VertexOut
{
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
};

float WeatherScroll(float t) { return cloud_common[0].y + cloud_common[0].z * 1.3e-5 * 500.0 * t; }

float WeatherRamp(float a, float x)
{
    float lo = saturate(1.0 - a);
    float hi = saturate(2.0 - a);
    return saturate(saturate(1.0 - hi) + saturate(x - lo) / saturate(max(hi - lo, 1e-5)) *
                                             saturate(saturate(1.0 - lo) - saturate(1.0 - hi)));
}

float WeatherChannel(float2 base, int channel)
{
    float k = 0.5 * cloud_common[0].z;
    float speed = weather[0][channel];
    float now = WeatherScroll(cloud_global.x);
    float2 at = base + float2(k * speed * now, 0.0);
    float p = clouds_weather_map.SampleLevel(sam_weather, at, 0)[channel];
    if (weather_switches.x < 0.5) return p;
    float q = clouds_weather_map_2.SampleLevel(sam_weather_2, at, 0)[channel];
    float aS = 0.32 + k * speed * (now - WeatherScroll(weather[0].w));
    float aE = 0.32 + k * speed * (now - WeatherScroll(weather[1].x));
    float weight = min(WeatherRamp(aS, base.x), 1.0 - WeatherRamp(aE, base.x));
    return p + weight * (q - p);
}

float4 GenWeatherMap(VertexOut input) : SV_Target
{
    float2 base = float2(input.uv.x * screen_info.y / screen_info.x, input.uv.y);
    return float4(WeatherChannel(base, 0), WeatherChannel(base, 1), WeatherChannel(base, 2), 1.0);
}
