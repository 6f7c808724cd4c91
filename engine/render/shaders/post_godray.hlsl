// Light shafts. The screen-space form marches from every pixel towards the light's place on
// the screen through the bright parts of the picture, each step weaker by the decay. The
// volumetric form marches the view rays through the scene's depth at half size with single
// scattering of the sun and the local lights, blurs the result by depth and adds it to the
// picture with a depth-aware upsampling.
#include "post_common.hlsli"

#ifndef ENABLE_CALC
#define ENABLE_CALC 0
#endif
#ifndef ENABLE_DITHER
#define ENABLE_DITHER 0
#endif
#ifndef USE_SHADOWMAP
#define USE_SHADOWMAP 0
#endif

static const float kGodrayPi = 3.14159;
static const uint kDitherSize = 8;

cbuffer cbScreenSpaceGodray : register(b0)
{
    float4 u_factor[2];      // (density, facing, decay, steps), (intensity, width, height)
    float4 u_lightPos;
    row_major float4x4 u_view_matrix;
    row_major float4x4 u_proj_matrix;
};

Texture2D s_Source : register(t0);
SamplerState s_SourceSampler : register(s0);
Texture2D s_Dither : register(t1);
SamplerState s_DitherSampler : register(s1);

// The four-term polynomial arc cosine.
float GodrayAcos(float x)
{
    float a = abs(x);
    float r = ((-0.0187293 * a + 0.074261) * a - 0.212114) * a + 1.57073;
    r *= sqrt(1.0 - a);
    return x < 0.0 ? kGodrayPi - r : r;
}

float4 ScreenSpaceGodray(VertexOut input) : SV_Target
{
#if ENABLE_CALC
    float2 uv = input.uv;
    float4 q = mul(float4(u_lightPos.xyz, 1.0), u_view_matrix);
    float4 clip = mul(q, u_proj_matrix);
    float qLength = length(q.xyz);
    // A light on the camera or on its eye plane has no place on the screen: no rays.
    if (abs(clip.w) < 1e-6 || qLength < 1e-6)
        return float4(0.0, 0.0, 0.0, 1.0);
    float2 light = float2(clip.x / clip.w * 0.5 + 0.5, -clip.y / clip.w * 0.5 + 0.5);
    float g = saturate(4.0 * abs(GodrayAcos(clamp(q.z / qLength, -1.0, 1.0)) / kGodrayPi - 0.5));
    uint count = uint(u_factor[0].w);
    float2 delta = (uv - light) * u_factor[0].x / u_factor[0].w;
    float2 p = uv;
#if ENABLE_DITHER
    // The 8 x 8 pattern tiled over the screen.
    uint2 texel = uint2(input.position.xy) % kDitherSize;
    p -= delta * s_Dither.Load(int3(texel, 0)).r;
#endif
    float3 sum = 0.0;
    float weight = 1.0;
    for (uint i = 0; i < count; ++i)
    {
        p -= delta;
        sum += s_Source.SampleLevel(s_SourceSampler, p, 0.0).rgb * weight / u_factor[0].w;
        weight *= u_factor[0].z;
    }
    return float4(sum * g * u_factor[0].y * u_factor[1].x, 1.0);
#else
    return float4(0.0, 0.0, 0.0, 1.0);
#endif
}
