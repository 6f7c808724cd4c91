// The screen blurs over the display image: the afterimage of the previous frame, the radial
// zoom around a focus point, the camera and object motion blur from the velocity buffer with
// its tile maxima, and the directional radial blur.
#include "post_common.hlsli"

cbuffer BlurPass : register(b0)
{
    float4 u_blur_factor[2];
    float4 u_screen_info[2];
    float4 u_view_param;
    float4 u_center_and_direction;
    float4 u_param;             // tile passes
    float4 u_blur_switches;     // x: single direction
};

Texture2D s_Blur : register(t0);
SamplerState s_BlurSampler : register(s0);
Texture2D s_Velocity : register(t1);
SamplerState s_VelocitySampler : register(s1);
Texture2D s_TileNeighbourMaxVelocity : register(t2);
SamplerState s_TileNeighbourMaxVelocitySampler : register(s2);

static const float kRadialOffsets[10] = {-0.01, 0.01, -0.03, 0.03, -0.02, 0.02, -0.05, 0.05, -0.08, 0.08};

float FocusAlpha(float2 uv)
{
    float2 f = u_blur_factor[0].xy;
    return 2.0 * u_blur_factor[1].z * saturate(length(f - uv) - u_blur_factor[0].w);
}

float4 PrevSurfaceBlur(VertexOut input) : SV_Target
{
    float2 uv = input.uv;
    float2 f = u_blur_factor[0].xy;
    float2 at = saturate(uv + (f - uv) * 0.05 * u_blur_factor[1].x);
    return float4(s_Blur.Sample(s_BlurSampler, at).rgb, FocusAlpha(uv));
}

float4 RadialBlur(VertexOut input) : SV_Target
{
    float2 uv = input.uv;
    float2 f = u_blur_factor[0].xy;
    int taps = clamp(int(u_blur_factor[1].y), 0, 10);
    float3 sum = float3(0.0, 0.0, 0.0);
    for (int i = 0; i < taps; ++i)
    {
        float2 at = min(uv + (f - uv) * kRadialOffsets[i] * u_blur_factor[1].x, u_screen_info[1].xy);
        sum += s_Blur.Sample(s_BlurSampler, at).rgb;
    }
    return float4(taps > 0 ? sum / float(taps) : s_Blur.Sample(s_BlurSampler, uv).rgb, FocusAlpha(uv));
}

// Velocities are stored in screen units in xy; a tile keeps the longest one it holds.
float2 Longer(float2 a, float2 b)
{
    return dot(a, a) >= dot(b, b) ? a : b;
}

float4 TileMaxHorizontal(VertexOut input) : SV_Target
{
    float2 size;
    s_Velocity.GetDimensions(size.x, size.y);
    int2 tile = int2(input.position.xy);
    float2 best = float2(0.0, 0.0);
    for (int i = 0; i < int(u_param.x); ++i)
    {
        int x = tile.x * int(u_param.x) + i;
        if (x < int(u_param.z))
            best = Longer(best, s_Velocity.Load(int3(x, tile.y, 0)).xy * u_param.y);
    }
    return float4(best * 0.5 + 0.5, 0.0, 1.0);
}

float4 TileMaxVertical(VertexOut input) : SV_Target
{
    int2 tile = int2(input.position.xy);
    float2 best = float2(0.0, 0.0);
    for (int i = 0; i < int(u_param.x); ++i)
    {
        int y = tile.y * int(u_param.x) + i;
        if (y < int(u_param.w))
            best = Longer(best, s_Velocity.Load(int3(tile.x, y, 0)).xy * 2.0 - 1.0);
    }
    return float4(best * 0.5 + 0.5, 0.0, 1.0);
}

float4 TileNeighbourMax(VertexOut input) : SV_Target
{
    int2 tile = int2(input.position.xy);
    float2 best = float2(0.0, 0.0);
    for (int y = -1; y <= 1; ++y)
    {
        for (int x = -1; x <= 1; ++x)
        {
            int2 at = clamp(tile + int2(x, y), int2(0, 0), int2(u_param.xy) - 1);
            best = Longer(best, s_Velocity.Load(int3(at, 0)).xy * 2.0 - 1.0);
        }
    }
    return float4(best * 0.5 + 0.5, 0.0, 1.0);
}

float4 CameraMotionBlur(VertexOut input) : SV_Target
{
    float2 uv = input.uv;
    float2 tileVelocity = s_TileNeighbourMaxVelocity.Sample(s_TileNeighbourMaxVelocitySampler, uv).xy * 2.0 - 1.0;
    float2 own = s_Velocity.Sample(s_VelocitySampler, uv).xy * u_blur_factor[1].x;
    float2 velocity = u_blur_switches.x != 0.0 ? own : Longer(own, tileVelocity);
    int taps = clamp(int(u_blur_factor[1].y), 1, 32);
    // A per-pixel jitter keeps the taps from lining up into bands.
    float jitter = frac(sin(dot(input.position.xy, float2(3571.0, 1.0 / 4320.0))) * 43758.5453) - 0.5;
    float3 sum = float3(0.0, 0.0, 0.0);
    for (int i = 0; i < taps; ++i)
    {
        float t = (float(i) + 0.5 + jitter) / float(taps) - 0.5;
        sum += s_Blur.Sample(s_BlurSampler, saturate(uv + velocity * t)).rgb;
    }
    return float4(sum / float(taps), saturate(u_blur_factor[0].x));
}

float4 DirectionalRadialBlur(VertexOut input) : SV_Target
{
    float2 uv = input.uv;
    float2 v = u_center_and_direction.xy - uv;
    float2 n = dot(v, v) > 0.0 ? normalize(v) : float2(0.0, 0.0);
    float power = u_blur_factor[1].y + (u_blur_factor[1].x - u_blur_factor[1].y) * saturate(dot(-n, u_center_and_direction.zw));
    if (power < 0.01)
        discard;
    int taps = int(u_blur_factor[0].y);
    float3 sum = float3(0.0, 0.0, 0.0);
    for (int i = 0; i < taps; ++i)
    {
        float2 step = n * power * 0.01 * float(i);
        sum += s_Blur.SampleLevel(s_BlurSampler, uv + step, 0.0).rgb;
        sum += s_Blur.SampleLevel(s_BlurSampler, uv - step, 0.0).rgb;
    }
    float alpha = 2.0 * u_blur_factor[0].z * saturate(length(v) - u_blur_factor[0].w);
    return float4(sum / (2.0 * float(taps)), alpha);
}
