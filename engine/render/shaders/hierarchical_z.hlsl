// One level of the depth pyramid: each texel keeps the smallest (red) and largest (green)
// depth of the pixels it covers. The first level reads the depth target over the used part
// of the pyramid; the others fold four texels of the level above.
#include "post_common.hlsli"

cbuffer cbHiz : register(b0)
{
    float4 u_texture_info;
    float4 u_offset;
    float4 u_first_hiz;  // x: 1 on the first level
};

Texture2D s_DepthBuffer : register(t0);
SamplerState s_DepthBufferSampler : register(s0);

float4 PsMain(VertexOut input) : SV_Target
{
    float2 t = u_texture_info.xy;
    float2 o = u_offset.xy;
    float2 range;
    if (u_first_hiz.x != 0.0)
    {
        float2 b = input.uv * u_texture_info.zw;
        float d0 = s_DepthBuffer.SampleLevel(s_DepthBufferSampler, b, 0.0).r;
        float d1 = s_DepthBuffer.SampleLevel(s_DepthBufferSampler, b + float2(0.0, o.y) * t, 0.0).r;
        float d2 = s_DepthBuffer.SampleLevel(s_DepthBufferSampler, b + float2(o.x, 0.0) * t, 0.0).r;
        float d3 = s_DepthBuffer.SampleLevel(s_DepthBufferSampler, b + o * t, 0.0).r;
        range = float2(min(min(d0, d1), min(d2, d3)), max(max(d0, d1), max(d2, d3)));
    }
    else
    {
        float2 s0 = s_DepthBuffer.SampleLevel(s_DepthBufferSampler, input.uv + float2(0.5, 0.5) * t, 0.0).rg;
        float2 s1 = s_DepthBuffer.SampleLevel(s_DepthBufferSampler, input.uv + float2(0.5, 0.5 - o.y) * t, 0.0).rg;
        float2 s2 = s_DepthBuffer.SampleLevel(s_DepthBufferSampler, input.uv + float2(0.5 - o.x, 0.5) * t, 0.0).rg;
        float2 s3 = s_DepthBuffer.SampleLevel(s_DepthBufferSampler, input.uv + (float2(0.5, 0.5) - o) * t, 0.0).rg;
        range = float2(min(min(s0.x, s1.x), min(s2.x, s3.x)), max(max(s0.y, s1.y), max(s2.y, s3.y)));
    }
    return float4(range.x, range.y, range.x, range.y);
}
