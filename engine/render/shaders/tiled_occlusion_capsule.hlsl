// The capsule occluders over tiles of 16 x 16 pixels: one thread group per tile first bounds
// the world positions its pixels show, keeps the capsules whose reach meets that box (a
// capsule no pixel of the tile is near can touch none of them), and then darkens each pixel
// with the kept capsules alone, in the pixel pass's order, writing the occlusion target
// through an unordered-access view. The second batch of a frame, or a second producer,
// multiplies onto what the target holds.
#define TILED_CAPSULES 1
#include "post_occlusion_capsule.hlsl"

[[spv::format_rgba8]] RWTexture2D<float4> rw_Output : register(u0);

static const uint kCapsuleTileSize = 16u;
static const uint kCapsuleMaskWords = 2u;  // one bit for each capsule of a batch

groupshared uint g_capsule_low[3];
groupshared uint g_capsule_high[3];
groupshared uint g_capsule_surfaces;
groupshared uint g_capsule_kept[kCapsuleMaskWords];

// A float's bits turned so that unsigned order is the floats' order, for the atomic bounds.
uint OrderedBits(float value)
{
    uint bits = asuint(value);
    return (bits & 0x80000000u) != 0u ? ~bits : bits | 0x80000000u;
}

float FromOrderedBits(uint bits)
{
    return asfloat((bits & 0x80000000u) != 0u ? bits & 0x7FFFFFFFu : ~bits);
}

[numthreads(16, 16, 1)]
void CsMain(uint3 dispatchId : SV_DispatchThreadID, uint threadIndex : SV_GroupIndex)
{
    uint2 size = uint2(max(u_culling_param.zw, float2(1.0, 1.0)));
    bool inside = dispatchId.x < size.x && dispatchId.y < size.y;
    float2 uv = (float2(min(dispatchId.xy, size - 1u)) + 0.5) / float2(size);
    if (threadIndex == 0u)
    {
        for (uint c = 0u; c < 3u; ++c)
        {
            g_capsule_low[c] = 0xFFFFFFFFu;
            g_capsule_high[c] = 0u;
        }
        g_capsule_surfaces = 0u;
        for (uint w = 0u; w < kCapsuleMaskWords; ++w)
            g_capsule_kept[w] = 0u;
    }
    GroupMemoryBarrierWithGroupSync();

    CapsuleSurface surface;
    bool shown = CapsuleSurfaceAt(uv, surface) && inside;
    uint ignored;
    if (shown)
    {
        for (uint c = 0u; c < 3u; ++c)
        {
            InterlockedMin(g_capsule_low[c], OrderedBits(surface.position[c]), ignored);
            InterlockedMax(g_capsule_high[c], OrderedBits(surface.position[c]), ignored);
        }
        InterlockedOr(g_capsule_surfaces, 1u, ignored);
    }
    GroupMemoryBarrierWithGroupSync();

    if (g_capsule_surfaces != 0u && int(threadIndex) < CapsuleCount())
    {
        float3 low = float3(FromOrderedBits(g_capsule_low[0]), FromOrderedBits(g_capsule_low[1]),
                            FromOrderedBits(g_capsule_low[2]));
        float3 high = float3(FromOrderedBits(g_capsule_high[0]), FromOrderedBits(g_capsule_high[1]),
                             FromOrderedBits(g_capsule_high[2]));
        float3 centre = u_capsule_data[threadIndex * 4u].xyz;
        if (length(centre - clamp(centre, low, high)) <= u_culling_param.x)
            InterlockedOr(g_capsule_kept[threadIndex / 32u], 1u << (threadIndex % 32u), ignored);
    }
    GroupMemoryBarrierWithGroupSync();

    if (!inside)
        return;
    float4 result = float4(1.0, 1.0, 1.0, 1.0);
    if (shown)
    {
        float3 terms = float3(1.0, 1.0, 1.0);
        for (uint w = 0u; w < kCapsuleMaskWords; ++w)
        {
            uint bits = g_capsule_kept[w];
            while (bits != 0u)
            {
                uint bit = firstbitlow(bits);
                bits &= bits - 1u;
                AddCapsule(int(w * 32u + bit), surface, terms);
            }
        }
        result = CapsuleResult(terms);
    }
    if (u_culling_param.y == 0.0)
        result *= rw_Output[dispatchId.xy];
    rw_Output[dispatchId.xy] = result;
}
