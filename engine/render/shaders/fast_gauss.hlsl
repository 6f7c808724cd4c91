// One pass of a separable Gaussian blur of KERNEL x KERNEL taps (KERNEL from 2 to 9): the
// binomial weights of KERNEL taps, one source texel apart along the pass's direction.
#ifndef KERNEL
#define KERNEL 3
#endif

cbuffer BlurPass : register(b0)
{
    // One source texel along the pass's direction: (1 / width, 0) or (0, 1 / height).
    float4 u_gauss_factor;
    // x: enable_weighted_alpha, y: sampler_state_clamp.
    uint4 u_flags;
};

Texture2D s_source_clamp : register(t0);
SamplerState s_source_clamp_sampler : register(s0);
Texture2D s_source_border : register(t1);
SamplerState s_source_border_sampler : register(s1);

struct VertexOut
{
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
};

float4 Tap(float2 uv)
{
    if (u_flags.y != 0)
        return s_source_clamp.Sample(s_source_clamp_sampler, uv);
    return s_source_border.Sample(s_source_border_sampler, uv);
}

float4 PsMain(VertexOut input) : SV_Target
{
    float4 sum = float4(0.0, 0.0, 0.0, 0.0);
    float alphaWeight = 0.0;
    float coefficient = 1.0;
    float total = 0.0;
    [unroll]
    for (int i = 0; i < KERNEL; ++i)
    {
        float offset = float(i) - float(KERNEL - 1) * 0.5;
        float4 texel = Tap(input.uv + u_gauss_factor.xy * offset);
        if (u_flags.x != 0)
        {
            sum.rgb += texel.rgb * texel.a * coefficient;
            alphaWeight += texel.a * coefficient;
        }
        else
        {
            sum.rgb += texel.rgb * coefficient;
        }
        sum.a += texel.a * coefficient;
        total += coefficient;
        coefficient = coefficient * float(KERNEL - 1 - i) / float(i + 1);
    }
    float4 result = sum / total;
    if (u_flags.x != 0 && alphaWeight > 0.0)
        result.rgb = sum.rgb / alphaWeight;
    return result;
}
