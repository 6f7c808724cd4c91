// The capsule occluders' darkening of the occlusion target: each capsule, a unit sphere in
// its own space stretched by its sizes, takes away the ambient light its solid angle covers
// over the surface's hemisphere, the specular light along the reflection's cone and the
// light from the sun's (or the manual lights') cone, the cones' shares read from the
// look-up volume. Red holds the ambient term, green the specular one, blue the shadow. The
// tiled variant (TILED_CAPSULES, tiled_occlusion_capsule.hlsl) shares the surface and capsule
// routines.
#include "post_common.hlsli"

cbuffer cbOcclusionCapsule : register(b0)
{
    float4 u_capsule_param[2];     // (count, occlusion power, shadow power, shadow cone), (specular power, cone)
    float4 u_culling_param;        // culling distance, first producer, target size
    float4 u_manual_light_pos[4];
    float4 u_capsule_data[208];
    row_major float4x4 inv_view_proj_matrix;
    float4 u_viewport_info;        // view size, render size over view size
    float4 u_lightDirection;       // towards the light
    float4 u_switches;             // occlusion, shadow, specular occlusion, manual light count
    float4 u_gather_depth;         // x: the target is smaller than the depth
};

Texture2D s_DepthBuffer : register(t0);
SamplerState s_DepthBufferSampler : register(s0);
Texture2D s_GBuffer0 : register(t1);
SamplerState s_GBuffer0Sampler : register(s1);
Texture2D s_GBuffer1 : register(t2);
SamplerState s_GBuffer1Sampler : register(s2);
Texture2D s_GBuffer3 : register(t3);
SamplerState s_GBuffer3Sampler : register(s3);
// How much of a cone a sphere hides: x the angle from the cone's axis to the sphere's centre
// (0 to pi), y the sphere's angular radius and z the cone's half angle (0 to pi / 2 each).
Texture3D s_OcclusionLUT : register(t4);
SamplerState s_OcclusionLUTSampler : register(s4);

static const float kCapsuleConeUnit = 2.0943951;  // the cone values count 120 degrees as 1
static const float kCapsulePi = 3.14159265;
static const float kCapsuleHalfPi = 1.57079633;
static const float kCapsuleLookupSize = 32.0;
static const int kCapsuleBatch = 52;

float CapsuleSign(float v)
{
    return v >= 0.0 ? 1.0 : -1.0;
}

float3 CapsuleNormal(float2 uv)
{
    float2 e = s_GBuffer1.SampleLevel(s_GBuffer1Sampler, uv, 0.0).xy * 2.0 - 1.0;
    float ny = 1.0 - abs(e.x) - abs(e.y);
    float3 n = ny >= 0.0 ? float3(e.x, ny, e.y)
                         : float3(CapsuleSign(e.x) * (1.0 - abs(e.y)), ny, CapsuleSign(e.y) * (1.0 - abs(e.x)));
    return normalize(n);
}

float CapsuleDepth(float2 uv)
{
    float d = s_DepthBuffer.SampleLevel(s_DepthBufferSampler, uv, 0.0).r;
    if (u_gather_depth.x != 0.0)
    {
        float4 g = s_DepthBuffer.GatherRed(s_DepthBufferSampler, uv);
        d = max(max(g.x, g.y), max(g.z, g.w));
    }
    return d;
}

// Where a value of 0 to `range` lies in the look-up volume: on the texel centres from the
// first to the last.
float CapsuleLookupCoordinate(float value, float range)
{
    return (saturate(value / range) * (kCapsuleLookupSize - 1.0) + 0.5) / kCapsuleLookupSize;
}

// How much of a cone around `axis` with full angle `cone` the capsule hides, seen from the
// surface point: its angular radius against the angle between the axis and its centre.
float ConeCover(float3 toCentre, float distance, float3 axis, float cone)
{
    float radius = asin(saturate(1.0 / max(distance, 1.0)));
    float angle = acos(clamp(dot(normalize(toCentre), axis), -1.0, 1.0));
    float halfCone = max(cone * 0.5, 0.01);
    float3 uvw = float3(CapsuleLookupCoordinate(angle, kCapsulePi), CapsuleLookupCoordinate(radius, kCapsuleHalfPi),
                        CapsuleLookupCoordinate(halfCone, kCapsuleHalfPi));
    return saturate(s_OcclusionLUT.SampleLevel(s_OcclusionLUTSampler, uvw, 0.0).r);
}

// The surface a pixel shows: its world position, normal and mirrored view direction.
struct CapsuleSurface
{
    float3 position;
    float3 normal;
    float3 reflected;
};

// False where the pixel shows no surface (the sky): nothing darkens it.
bool CapsuleSurfaceAt(float2 uv, out CapsuleSurface surface)
{
    surface.position = float3(0.0, 0.0, 0.0);
    surface.normal = float3(0.0, 1.0, 0.0);
    surface.reflected = float3(0.0, 1.0, 0.0);
    float d = CapsuleDepth(uv);
    if (d <= 0.0)
        return false;
    float2 ndc = uv * u_viewport_info.zw * float2(2.0, -2.0) + float2(-1.0, 1.0);
    float4 world = mul(float4(ndc, d, 1.0), inv_view_proj_matrix);
    surface.position = world.xyz / world.w;
    surface.normal = CapsuleNormal(uv);
    float4 nearPoint = mul(float4(ndc, 1.0, 1.0), inv_view_proj_matrix);
    float3 v = normalize(surface.position - nearPoint.xyz / nearPoint.w);
    surface.reflected = v - 2.0 * dot(v, surface.normal) * surface.normal;
    return true;
}

int CapsuleCount()
{
    return int(min(u_capsule_param[0].x, float(kCapsuleBatch)));
}

// Capsule i's share multiplied into the ambient, specular and shadow terms; none beyond the
// culling distance.
void AddCapsule(int i, CapsuleSurface surface, inout float3 terms)
{
    float3 W = surface.position;
    float3 centre = u_capsule_data[i * 4].xyz;
    float3 toCentre = centre - W;
    if (length(toCentre) > u_culling_param.x)
        return;
    float4 p = float4(W, 1.0);
    float3 q = float3(dot(u_capsule_data[i * 4 + 1], p), dot(u_capsule_data[i * 4 + 2], p),
                      dot(u_capsule_data[i * 4 + 3], p));
    float distance = max(length(q), 1.0);
    if (u_switches.x != 0.0)
        terms.x *= 1.0 - saturate(dot(surface.normal, normalize(toCentre))) / (distance * distance);
    if (u_switches.z != 0.0)
        terms.y *= 1.0 - ConeCover(toCentre, distance, surface.reflected, u_capsule_param[1].y * kCapsuleConeUnit);
    if (u_switches.y != 0.0)
    {
        int lights = int(u_switches.w);
        if (lights <= 0)
        {
            terms.z *= 1.0 - ConeCover(toCentre, distance, normalize(u_lightDirection.xyz),
                                       u_capsule_param[0].w * kCapsuleConeUnit);
        }
        for (int l = 0; l < lights; ++l)
        {
            float3 toLight = normalize(u_manual_light_pos[l].xyz - W);
            terms.z *= 1.0 - ConeCover(toCentre, distance, toLight, u_capsule_param[0].w * kCapsuleConeUnit);
        }
    }
}

float4 CapsuleResult(float3 terms)
{
    return float4(pow(saturate(terms.x), max(u_capsule_param[0].y, 0.0)),
                  pow(saturate(terms.y), max(u_capsule_param[1].x, 0.0)),
                  pow(saturate(terms.z), max(u_capsule_param[0].z, 0.0)), 1.0);
}

#ifndef TILED_CAPSULES
float4 OcclusionCapsule(VertexOut input) : SV_Target
{
    CapsuleSurface surface;
    if (!CapsuleSurfaceAt(input.uv, surface))
        return float4(1.0, 1.0, 1.0, 1.0);
    float3 terms = float3(1.0, 1.0, 1.0);
    int count = CapsuleCount();
    for (int i = 0; i < count; ++i)
        AddCapsule(i, surface, terms);
    return CapsuleResult(terms);
}
#endif
