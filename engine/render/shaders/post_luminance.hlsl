// The scene's exposure: the quarter-size copy, the log-luminance reduction to one texel and
// its adaptation over time into the two texels the tone mapping reads (adapted luminance,
// exposure scale).
#include "post_common.hlsli"

cbuffer LuminancePass : register(b0)
{
    float4 u_texture_info;   // xy: the source texel size
    float4 u_tonemap_param;  // lumMax, lumMin, middleGray, manual exposure scale (0: automatic)
    float4 u_pane_param;     // xy: the sub-view's share of the scene colour
    float4 u_adapted_param;  // x: the share of the previous value kept
};

Texture2D s_Source : register(t0);
SamplerState s_SourceSampler : register(s0);
Texture2D s_Previous : register(t1);
SamplerState s_PreviousSampler : register(s1);

float4 Downsample4(VertexOut input) : SV_Target
{
    float2 t = u_texture_info.xy;
    float4 sum = s_Source.Sample(s_SourceSampler, input.uv + float2(-t.x, -t.y));
    sum += s_Source.Sample(s_SourceSampler, input.uv + float2(t.x, -t.y));
    sum += s_Source.Sample(s_SourceSampler, input.uv + float2(-t.x, t.y));
    sum += s_Source.Sample(s_SourceSampler, input.uv + float2(t.x, t.y));
    return sum * 0.25;
}

float4 LuminanceInit(VertexOut input) : SV_Target
{
    float sum = 0.0;
    for (int i = -1; i <= 1; ++i)
    {
        for (int j = -1; j <= 1; ++j)
        {
            float2 uv = (input.uv + float2(i, j) / 3.0 * u_texture_info.xy) * u_pane_param.xy;
            float l = dot(s_Source.Sample(s_SourceSampler, uv).rgb, kLuminanceWeights);
            // A broken texel counts as the darkest the measure allows, never as NaN.
            if (isnan(l) || isinf(l))
                l = u_tonemap_param.y;
            l = clamp(l, u_tonemap_param.y, u_tonemap_param.x);
            sum += log(l + 0.0001);
        }
    }
    float m = sum / 9.0;
    return float4(m, m, m, 1.0);
}

float4 LuminanceFinal(VertexOut input) : SV_Target
{
    float m = s_Source.Sample(s_SourceSampler, float2(0.25, 0.25)).r;
    m += s_Source.Sample(s_SourceSampler, float2(0.75, 0.25)).r;
    m += s_Source.Sample(s_SourceSampler, float2(0.25, 0.75)).r;
    m += s_Source.Sample(s_SourceSampler, float2(0.75, 0.75)).r;
    float l = exp2(m * 0.25 * 1.4427);
    return float4(l, l, l, 1.0);
}

float ExposureScale(float adapted)
{
    if (u_tonemap_param.w > 0.0)
        return u_tonemap_param.w;
    return 2.0 * adapted / (u_tonemap_param.z + 0.000001);
}

float4 Adapted(float2 uv, float adapted)
{
    float v = uv.x < 0.5 ? adapted : ExposureScale(adapted);
    return float4(v, v, v, 1.0);
}

float4 AdaptedLuminance(VertexOut input) : SV_Target
{
    float previous = s_Previous.Sample(s_PreviousSampler, float2(0.25, 0.5)).r;
    float current = s_Source.Sample(s_SourceSampler, float2(0.5, 0.5)).r;
    if (isnan(previous) || isinf(previous))
        previous = current;
    return Adapted(input.uv, previous + (current - previous) * (1.0 - u_adapted_param.x));
}

float4 CopyLuminance(VertexOut input) : SV_Target
{
    return Adapted(input.uv, s_Source.Sample(s_SourceSampler, input.uv).r);
}
