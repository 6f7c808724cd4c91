// The light scattering images: the bright pass, the lens ghosts with their halo, one pass of
// a star line's directional filter and the merge of the star lines.
#include "post_common.hlsli"

cbuffer BloomPass : register(b0)
{
    float4 u_bloom_factor;      // bright pass: threshold, 1 / (max - threshold), luminance switch
    float4 u_ghost_factor;      // ghosts: count, ghost luminance x scale, halo scale
    float4 u_screen_info;       // ghosts: the screen's texel size in zw
    float4 u_viewport_info;     // ghosts: the view's size in xy
    float4 u_mul_color;         // star filter
    float4 u_merge_count;       // star merge: the line count
    float4 u_blur_offsets[8];   // star filter taps
    float4 u_blur_weights[8];
    float4 u_weights[8];        // star merge weights
};

Texture2D s_PostProcessInput0 : register(t0);
SamplerState s_PostProcessInput0Sampler : register(s0);
Texture2D s_PostProcessInput1 : register(t1);
SamplerState s_PostProcessInput1Sampler : register(s1);
Texture2D s_PostProcessInput2 : register(t2);
SamplerState s_PostProcessInput2Sampler : register(s2);
Texture2D s_PostProcessInput3 : register(t3);
SamplerState s_PostProcessInput3Sampler : register(s3);
Texture2D s_PostProcessInput4 : register(t4);
SamplerState s_PostProcessInput4Sampler : register(s4);
Texture2D s_PostProcessInput5 : register(t5);
SamplerState s_PostProcessInput5Sampler : register(s5);
Texture2D s_PostProcessInput6 : register(t6);
SamplerState s_PostProcessInput6Sampler : register(s6);
Texture2D s_PostProcessInput7 : register(t7);
SamplerState s_PostProcessInput7Sampler : register(s7);

float4 Input0(float2 uv)
{
    return s_PostProcessInput0.Sample(s_PostProcessInput0Sampler, uv);
}

float4 BrightPass(VertexOut input) : SV_Target
{
    float3 c = clamp(Input0(input.uv).rgb, 0.0, kHalfMax);
    float b = u_bloom_factor.z != 0.0 ? max(dot(c, kLuminanceWeights), 0.001) : max(max(max(c.r, c.g), c.b), 0.001);
    float k = clamp(max(b - u_bloom_factor.x, 0.0) * u_bloom_factor.y, 0.0, 1.0);
    return float4(c / b * k, 0.5);
}

float4 Ghost(VertexOut input) : SV_Target
{
    float2 uv = input.uv;
    float2 s = u_screen_info.zw * u_viewport_info.xy;
    float2 f = s - uv;
    int n = min(int(u_ghost_factor.x), 8);
    float2 g = (0.5 * s - f) * 0.35;
    float4 sum = float4(0.0, 0.0, 0.0, 0.0);
    for (int i = 0; i < n; ++i)
        sum += max(Input0(frac(f + float(i) * g)), 0.0);
    float2 d = 2.0 * uv - 1.0;
    float w1 = saturate(1.0 - dot(d, d));
    float2 d8 = 0.8 * d;
    float w2 = saturate(1.0 - dot(d8, d8));
    float4 ghosts = sum * (w1 * w1) * (w2 * w2) * u_ghost_factor.y;
    float2 toCentre = 0.5 * s - f;
    float2 h = (dot(toCentre, toCentre) > 0.0 ? normalize(toCentre) : float2(0.0, 0.0)) * 0.5 * s;
    float2 hf = frac(f + h);
    float haloWeight = pow(max(1.0 - length(0.5 - hf) / 0.707107, 0.0), 5.0) * u_ghost_factor.z;
    float4 halo = Input0(f + h) * haloWeight;
    return min(ghosts + halo + Input0(uv), kHalfMax);
}

float4 StarFilter(VertexOut input) : SV_Target
{
    float4 sum = float4(0.0, 0.0, 0.0, 0.0);
    for (int i = 0; i < 8; ++i)
        sum += Input0(input.uv + u_blur_offsets[i].xy) * u_blur_weights[i];
    return min(sum * u_mul_color, kHalfMax);
}

float4 StarCombine(VertexOut input) : SV_Target
{
    float2 uv = input.uv;
    int n = int(u_merge_count.x);
    float4 sum = float4(0.0, 0.0, 0.0, 0.0);
    if (n > 0) sum += Input0(uv) * u_weights[0];
    if (n > 1) sum += s_PostProcessInput1.Sample(s_PostProcessInput1Sampler, uv) * u_weights[1];
    if (n > 2) sum += s_PostProcessInput2.Sample(s_PostProcessInput2Sampler, uv) * u_weights[2];
    if (n > 3) sum += s_PostProcessInput3.Sample(s_PostProcessInput3Sampler, uv) * u_weights[3];
    if (n > 4) sum += s_PostProcessInput4.Sample(s_PostProcessInput4Sampler, uv) * u_weights[4];
    if (n > 5) sum += s_PostProcessInput5.Sample(s_PostProcessInput5Sampler, uv) * u_weights[5];
    if (n > 6) sum += s_PostProcessInput6.Sample(s_PostProcessInput6Sampler, uv) * u_weights[6];
    if (n > 7) sum += s_PostProcessInput7.Sample(s_PostProcessInput7Sampler, uv) * u_weights[7];
    return min(sum, kHalfMax);
}
