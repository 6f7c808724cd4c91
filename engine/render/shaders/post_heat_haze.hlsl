// The heat haze: a tiling value-noise texture drawn once, and the display image displaced by
// it over a depth band and below a height, the noise kept on the world by a parallax offset.
#include "post_common.hlsli"

cbuffer cbHeatHaze : register(b0)
{
    float4 u_param[3];
    float4 u_view_param;          // n f, f, n, n - f
    float4 u_viewport_info;       // zw: the view's share of the target
    float4x4 inv_view_proj_matrix;
};

Texture2D s_Src : register(t0);
SamplerState s_SrcSampler : register(s0);
Texture2D s_Depth : register(t1);
SamplerState s_DepthSampler : register(s1);
Texture2D s_Noise : register(t2);
SamplerState s_NoiseSampler : register(s2);

float LatticeValue(float2 corner)
{
    return frac(sin(dot(corner, float2(12.9898, 78.233))) * 43758.546875);
}

float4 RenderNoise(VertexOut input) : SV_Target
{
    float2 p = input.uv * float2(u_param[0].x / u_param[0].y, 1.0) * u_param[0].z;
    float period = u_param[0].z;
    float amplitude = 1.0;
    float sum = 0.0;
    for (int octave = 0; octave < 6; ++octave)
    {
        float2 cell = floor(p);
        float2 t = p - cell;
        float2 w = (3.0 - 2.0 * t) * t * t;
        float a = LatticeValue(fmod(cell, period));
        float b = LatticeValue(fmod(cell + float2(1.0, 0.0), period));
        float c = LatticeValue(fmod(cell + float2(0.0, 1.0), period));
        float d = LatticeValue(fmod(cell + float2(1.0, 1.0), period));
        float value = lerp(lerp(a, b, w.x), lerp(c, d, w.x), w.y);
        sum += amplitude * (value - 0.5);
        p *= 2.0;
        period *= 2.0;
        amplitude *= 0.5;
    }
    float n = 0.5 + sum / 2.0;
    return float4(n, n, n, 1.0);
}

float LinearDepth(float depth)
{
    return -u_view_param.x / (depth * u_view_param.w - u_view_param.z);
}

float4 HeatHaze(VertexOut input) : SV_Target
{
    float2 uv = input.uv;
    float depth = s_Depth.Sample(s_DepthSampler, uv).r;
    float z = LinearDepth(depth);
    float band = u_param[0].w - u_param[0].z;
    float a = band != 0.0 ? saturate((z - u_param[0].z) / band) : 0.0;
    float2 clipXY = uv * u_viewport_info.zw * float2(2.0, -2.0) + float2(-1.0, 1.0);
    float4 world = mul(float4(clipXY, depth, 1.0), inv_view_proj_matrix);
    float height = world.w != 0.0 ? world.y / world.w : 0.0;
    float b = u_param[1].x != 0.0 ? 1.0 - saturate(height / u_param[1].x) : 0.0;
    float n = s_Noise.Sample(s_NoiseSampler, uv * u_param[1].y + float2(0.0, u_param[0].x) + u_param[2].xy).r;
    float theta = n * 2.0 * 3.14;
    float2 displaced = uv + float2(-sin(theta), -cos(theta)) * u_param[0].y * a * b;
    if (LinearDepth(s_Depth.Sample(s_DepthSampler, displaced).r) < u_param[0].z)
        displaced = uv;
    return s_Src.Sample(s_SrcSampler, displaced);
}
