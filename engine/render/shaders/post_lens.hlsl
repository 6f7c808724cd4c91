// The lens effects on the display image: the channels shifted apart towards the edges, and
// the vignette's gradation composited by its blend mode (MODE 0 alpha and add, 2 multiply,
// 3 screen, 4 overlay).
#include "post_common.hlsli"

#ifndef MODE
#define MODE 0
#endif

cbuffer LensPass : register(b0)
{
    float4 u_param[3];         // chromatic aberration
    float4 u_vf_param[9];      // vignette
    float4 u_vf_dof_param[2];
    float4 u_vf_switches;      // x: depth fades
    float4 u_view_param;       // n f, f, n, n - f
};

Texture2D s_source : register(t0);
SamplerState s_sourceSampler : register(s0);
Texture2D s_Depth : register(t1);
SamplerState s_DepthSampler : register(s1);

// The depth variants' fades: how far the pixel lies outside the focus band (the depth of
// field's blur, 0 in focus, 1 at its limits) picks the penumbra and opacity scales, and the
// distance between the opacity distances picks the distance scale.
void DepthFades(float2 uv, out float penumbraScale, out float opacityScale)
{
    penumbraScale = 1.0;
    opacityScale = 1.0;
    if (u_vf_switches.x == 0.0)
        return;
    float depth = s_Depth.SampleLevel(s_DepthSampler, uv, 0.0).r;
    float denominator = depth * u_view_param.w - u_view_param.z;
    float z = denominator != 0.0 ? -u_view_param.x / denominator : u_vf_dof_param[1].x;
    z = min(z, u_vf_dof_param[1].x);
    float focus = u_vf_dof_param[0].x;
    float range = max(u_vf_dof_param[0].y, 0.0);
    float limit = z < focus ? focus - u_vf_dof_param[0].z : u_vf_dof_param[0].w - focus;
    float outside = max(abs(z - focus) - range, 0.0);
    float blur = limit > range ? saturate(outside / (limit - range)) : (outside > 0.0 ? 1.0 : 0.0);
    blur = saturate(blur * u_vf_param[3].x);
    penumbraScale = lerp(u_vf_param[2].z, u_vf_param[2].w, blur);
    float span = u_vf_param[5].x - u_vf_param[4].w;
    float distance = span > 0.0 ? saturate((z - u_vf_param[4].w) / span) : 0.0;
    opacityScale = lerp(u_vf_param[5].y, u_vf_param[5].z, blur) * lerp(u_vf_param[4].y, u_vf_param[4].z, distance);
}

float4 ChromaticAberration(VertexOut input) : SV_Target
{
    float2 uv = input.uv;
    float2 f = u_param[2].xy;
    float2 p = uv * u_param[2].zw;
    float2 d = 2.0 * (p - u_param[1].zw);
    float2 shift = d * pow(dot(d, d), u_param[0].w) * u_param[1].xy;
    float r = s_source.Sample(s_sourceSampler, (p + shift * u_param[0].x) * f).r;
    float g = s_source.Sample(s_sourceSampler, (p + shift * u_param[0].y) * f).g;
    float b = s_source.Sample(s_sourceSampler, (p + shift * u_param[0].z) * f).b;
    return float4(r, g, b, s_source.Sample(s_sourceSampler, uv).a);
}

float Gradation(float2 p)
{
    int mode = int(round(u_vf_param[5].w));
    if (mode == 0)
    {
        float2 q = float2((p.x - u_vf_param[1].x) * u_vf_param[3].w, p.y - u_vf_param[1].y);
        float2 r = float2(q.x * u_vf_param[3].z + q.y * u_vf_param[3].y, -q.x * u_vf_param[3].y + q.y * u_vf_param[3].z);
        float a = 2.0 * abs(r.x) * u_vf_param[1].z;
        float b = 2.0 * abs(r.y) * u_vf_param[1].w;
        return a * a + b * b;
    }
    if (mode == 1)
    {
        float2 dir = float2(u_vf_param[6].x * u_vf_param[7].y + u_vf_param[6].y * u_vf_param[7].x,
                            -u_vf_param[6].x * u_vf_param[7].x + u_vf_param[6].y * u_vf_param[7].y);
        float2 n = dot(dir, dir) > 0.0 ? normalize(dir) : float2(0.0, 0.0);
        return 1.0 - dot(p - u_vf_param[6].zw, n);
    }
    return 0.0;
}

float4 Vignette(VertexOut input) : SV_Target
{
    float2 uv = input.uv;
    float2 p = uv * u_vf_param[8].zw;
    float v = Gradation(p);
    float penumbraScale;
    float opacityScale;
    DepthFades(uv, penumbraScale, opacityScale);
    float edge = (1.0 + u_vf_param[2].x) * penumbraScale;
    float lo = min(1.0, edge);
    float hi = max(1.0, edge);
    float t = hi > lo ? saturate((v * u_vf_param[2].y - lo) / (hi - lo)) : step(lo, v * u_vf_param[2].y);
    float a = saturate(u_vf_param[0].w * opacityScale) * t * t * (3.0 - 2.0 * t);
    float3 c = u_vf_param[0].rgb;
#if MODE == 0
    return float4(c, a);
#elif MODE == 2
    return float4(1.0 + (c - 1.0) * a, 1.0);
#else
    float4 scene = s_source.Sample(s_sourceSampler, uv);
    float3 s = scene.rgb;
#if MODE == 3
    float3 o = 1.0 - (1.0 - c) * (1.0 - s);
#else
    float3 o = float3(s.r < 0.5 ? 2.0 * c.r * s.r : 1.0 - 2.0 * (1.0 - c.r) * (1.0 - s.r),
                      s.g < 0.5 ? 2.0 * c.g * s.g : 1.0 - 2.0 * (1.0 - c.g) * (1.0 - s.g),
                      s.b < 0.5 ? 2.0 * c.b * s.b : 1.0 - 2.0 * (1.0 - c.b) * (1.0 - s.b));
#endif
    return float4(s + (o - s) * a, scene.a);
#endif
}
