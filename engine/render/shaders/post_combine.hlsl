// The final combine: exposure, bloom, star and god rays added to the scene colour, one of
// the tone curves, the contrast curve and the colour-grading tables, into the display image.
#include "post_common.hlsli"

cbuffer CombinePass : register(b0)
{
    float4 u_tonemap_param[3];
    float4 u_combine_scale;      // bloom scale, star scale
    float4 u_switch_images;      // bloom, star, automatic exposure, screen-space god rays
    float4 u_switch_curves;      // filmic, aces, gt, colour correction
    float4 u_switch_lut;         // use lut, lut blend
    float4 u_contrast_factor[3];
    float4 u_color_grading_factor;
};

Texture2D s_HDR : register(t0);
SamplerState s_HDRSampler : register(s0);
Texture2D s_Luminance : register(t1);
SamplerState s_LuminanceSampler : register(s1);
Texture2D s_Bloom : register(t2);
SamplerState s_BloomSampler : register(s2);
Texture2D s_Star : register(t3);
SamplerState s_StarSampler : register(s3);
Texture2D s_SSGodray : register(t4);
SamplerState s_SSGodraySampler : register(s4);
Texture2D s_ColorGradingLUT_0 : register(t5);
SamplerState s_ColorGradingLUT_0Sampler : register(s5);
Texture2D s_ColorGradingLUT_1 : register(t6);
SamplerState s_ColorGradingLUT_1Sampler : register(s6);

float Exposure()
{
    if (u_switch_images.z == 0.0)
        return exp2(u_tonemap_param[0].x);
    float l = s_Luminance.SampleLevel(s_LuminanceSampler, float2(0.25, 0.5), 0.0).r;
    // A broken measure counts as the darkest luminance the measure allows.
    if (isnan(l) || isinf(l))
        l = u_tonemap_param[0].y;
    return 0.5 * u_tonemap_param[0].z / (l + 0.001);
}

float3 FilmicRational(float3 x, float a, float b, float c, float d)
{
    const float e = 0.01;
    const float f = 0.3;
    return (x * (a * x + c * b) + d * e) / (x * (a * x + b) + d * f) - e / f;
}

float3 Filmic(float3 c)
{
    float a = u_tonemap_param[2].x;
    float b = u_tonemap_param[1].w;
    float cc = u_tonemap_param[1].z;
    float d = u_tonemap_param[1].y;
    float w = u_tonemap_param[1].x;
    return FilmicRational(c, a, b, cc, d) / FilmicRational(float3(w, w, w), a, b, cc, d);
}

float3 Aces(float3 c)
{
    float3x3 input = float3x3(0.59719, 0.35458, 0.04823, 0.076, 0.90834, 0.01566, 0.0284, 0.13383, 0.83777);
    float3x3 output = float3x3(1.60475, -0.53108, -0.07367, -0.10208, 1.10813, -0.00605, -0.00327, -0.07276, 1.07602);
    float3 x = mul(input, c);
    x = (x * (x + 0.0245786) - 0.000090537) / (x * (0.983729 * x + 0.432951) + 0.238081);
    return saturate(mul(output, x)) * 1.8;
}

float3 Gt(float3 x)
{
    float p = u_tonemap_param[1].x;
    float a = u_tonemap_param[1].y;
    float m = u_tonemap_param[1].z;
    float l = u_tonemap_param[1].w;
    float c = u_tonemap_param[2].x;
    float b = 0.0;
    float l0 = ((p - m) * l) / a;
    float s0 = m + l0;
    float s1 = m + a * l0;
    float c2 = (a * p) / (p - s1);
    float cp = -c2 / p;
    float3 w0 = 1.0 - smoothstep(0.0, m, x);
    float3 w2 = step(m + l0, x);
    float3 w1 = 1.0 - w0 - w2;
    float3 t = m * pow(max(x / m, 0.0), c) + b;
    float3 s = p - (p - s1) * exp(cp * (x - s0));
    float3 lin = m + a * (x - m);
    return t * w0 + lin * w1 + s * w2;
}

float3 Srgb(float3 c)
{
    float3 low = 12.92 * c;
    float3 high = 1.055 * pow(saturate(c), 1.0 / 2.4) - 0.055;
    return float3(c.r < 0.0031308 ? low.r : high.r, c.g < 0.0031308 ? low.g : high.g, c.b < 0.0031308 ? low.b : high.b);
}

float3 Contrast(float3 c)
{
    float4 f0 = u_contrast_factor[0];
    float4 f1 = u_contrast_factor[1];
    float4 f2 = u_contrast_factor[2];
    float3 s = max(c, f1.z);
    float3 t = max(f1.x - c, 0.0);
    return clamp(c, f1.x, f1.z) * f0.z + (s * f2.x + f2.y) / (s + f1.w) + t * f0.x / (t + f1.y) + f0.y;
}

float3 LutSample(Texture2D lut, SamplerState lutSampler, float3 c)
{
    float k = floor(c.b * 14.9999) / 16.0;
    float2 uv0 = float2(c.r * 0.9375 / 16.0 + k + 1.0 / 512.0, c.g * 0.9375 + 1.0 / 32.0);
    float2 uv1 = uv0 + float2(1.0 / 16.0, 0.0);
    float t = saturate(c.b * 15.0 - 16.0 * k);
    return lerp(lut.SampleLevel(lutSampler, uv0, 0.0).rgb, lut.SampleLevel(lutSampler, uv1, 0.0).rgb, t);
}

float4 PsMain(VertexOut input) : SV_Target
{
    float4 hdr = s_HDR.Sample(s_HDRSampler, input.uv);
    float3 c = hdr.rgb;
    if (u_switch_images.x != 0.0)
        c += s_Bloom.Sample(s_BloomSampler, input.uv).rgb * u_combine_scale.x;
    if (u_switch_images.y != 0.0)
        c += s_Star.Sample(s_StarSampler, input.uv).rgb * u_combine_scale.y;
    if (u_switch_images.w != 0.0)
        c += s_SSGodray.Sample(s_SSGodraySampler, input.uv).rgb;
    c = max(c, 0.0) * Exposure();
    bool curve = u_switch_curves.x != 0.0 || u_switch_curves.y != 0.0 || u_switch_curves.z != 0.0;
    if (!curve)
    {
        if (u_switch_curves.w != 0.0)
            c = Contrast(c);
        c = pow(abs(c), 0.454545);
    }
    else
    {
        if (u_switch_curves.x != 0.0)
            c = Filmic(c);
        else if (u_switch_curves.y != 0.0)
            c = Aces(c);
        else
            c = Gt(c);
        c = Srgb(c);
        if (u_switch_curves.w != 0.0)
            c = Contrast(c);
    }
    if (u_switch_lut.x != 0.0)
    {
        c = saturate(c);
        float3 graded = LutSample(s_ColorGradingLUT_0, s_ColorGradingLUT_0Sampler, c);
        if (u_switch_lut.y != 0.0)
            graded = lerp(graded, LutSample(s_ColorGradingLUT_1, s_ColorGradingLUT_1Sampler, c), u_color_grading_factor.x);
        c = graded;
    }
    return float4(c, hdr.a);
}
