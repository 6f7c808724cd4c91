// The tiled deferred lighting: one thread group of 16 x 16 threads per screen tile. The
// group first culls the local lights against its tile's frustum, bounded in depth by the
// nearest and farthest surface it sees, writes the tile's list into the light index buffer
// for the passes that follow, and then lights its pixels with the lights of the list.
#define TILED_LIGHTS 1
#include "deferred_lighting.hlsl"

RWByteAddressBuffer rw_LightIndices : register(u0);
[[spv::format_rgba16f]] RWTexture2D<float4> rw_Output : register(u1);

static const uint kTileSize = 16u;
static const uint kTileThreads = kTileSize * kTileSize;
static const uint kLargestFloatBits = 0x7F7FFFFFu;

groupshared uint g_tile_min_depth;
groupshared uint g_tile_max_depth;

// The distance in front of the camera of the surface at uv (0 for anything behind it, so
// the depth bits order as the distances do).
float LinearViewDepth(float2 uv, float depth)
{
    float4 world = mul(float4(uv.x * 2.0 - 1.0, 1.0 - uv.y * 2.0, depth, 1.0), inv_view_proj_matrix);
    float4 viewPosition = mul(float4(world.xyz / world.w, 1.0), view_matrix);
    return max(-viewPosition.z, 0.0);
}

float4 ProjectionColumn(uint c)
{
    return float4(proj_matrix[0][c], proj_matrix[1][c], proj_matrix[2][c], proj_matrix[3][c]);
}

float4 NormalisedPlane(float4 plane)
{
    return plane / max(length(plane.xyz), 0.000001);
}

// Whether a light's sphere reaches into the tile's frustum.
bool SphereInFrustum(float4 planes[6], float3 centre, float radius)
{
    [unroll]
    for (uint p = 0; p < 6u; ++p)
    {
        if (dot(planes[p], float4(centre, 1.0)) < -radius)
            return false;
    }
    return true;
}

[numthreads(16, 16, 1)]
void CsMain(uint3 groupId : SV_GroupID, uint3 dispatchId : SV_DispatchThreadID, uint threadIndex : SV_GroupIndex)
{
    uint2 viewSize = uint2(max(u_viewport_info.xy, float2(1.0, 1.0)));
    uint2 pixel = min(dispatchId.xy, viewSize - 1u);
    float2 uv = (float2(pixel) + 0.5) / max(u_screen_info.xy, float2(1.0, 1.0));
    float depth = s_DepthBuffer.SampleLevel(s_DepthBufferSampler, uv, 0.0).r;
    float viewDepth = LinearViewDepth(uv, depth);

    if (threadIndex == 0u)
    {
        g_tile_min_depth = kLargestFloatBits;
        g_tile_max_depth = 0u;
        g_tile_light_count = 0u;
    }
    GroupMemoryBarrierWithGroupSync();
    uint ignored;
    InterlockedMin(g_tile_min_depth, asuint(viewDepth), ignored);
    InterlockedMax(g_tile_max_depth, asuint(viewDepth), ignored);
    GroupMemoryBarrierWithGroupSync();

    // The tile's side planes from the projection's clip rows, bounded to the tile's span of
    // normalised device coordinates (rows from the top), then its depth range.
    float2 screen = max(u_screen_info.xy, float2(1.0, 1.0));
    float2 tileLow = float2(groupId.xy * kTileSize) / screen;
    float2 tileHigh = float2((groupId.xy + 1u) * kTileSize) / screen;
    float left = tileLow.x * 2.0 - 1.0;
    float right = tileHigh.x * 2.0 - 1.0;
    float top = 1.0 - tileLow.y * 2.0;
    float bottom = 1.0 - tileHigh.y * 2.0;
    float4 clipX = ProjectionColumn(0u);
    float4 clipY = ProjectionColumn(1u);
    float4 clipW = ProjectionColumn(3u);
    float minDepth = asfloat(g_tile_min_depth);
    float maxDepth = asfloat(g_tile_max_depth);
    float4 planes[6];
    planes[0] = NormalisedPlane(clipX - left * clipW);
    planes[1] = NormalisedPlane(right * clipW - clipX);
    planes[2] = NormalisedPlane(clipY - bottom * clipW);
    planes[3] = NormalisedPlane(top * clipW - clipY);
    planes[4] = float4(0.0, 0.0, -1.0, -minDepth);
    planes[5] = float4(0.0, 0.0, 1.0, maxDepth);

    uint lightCount = local_lights_bound.x > 0.0 ? uint(g_local_light_count.x) : 0u;
    for (uint light = threadIndex; light < lightCount && g_tile_light_count < kTileLightCapacity;
         light += kTileThreads)
    {
        row_major float4x4 record = g_local_light_data[light];
        float3 centre = mul(float4(record[1].xyz, 1.0), view_matrix).xyz;
        float radius = sqrt(max(record[1].w, 0.0));
        if (!SphereInFrustum(planes, centre, radius))
            continue;
        uint at;
        InterlockedAdd(g_tile_light_count, 1u, at);
        if (at < kTileLightCapacity)
            g_tile_lights[at] = light;
    }
    GroupMemoryBarrierWithGroupSync();

    // The tile's list and count in the light index buffer: tile t's lights from t x n on,
    // the counts after every tile's lights.
    uint2 tiles = (uint2(screen) + kTileSize - 1u) / kTileSize;
    uint tile = tiles.x * groupId.y + groupId.x;
    uint listed = min(g_tile_light_count, kTileLightCapacity);
    for (uint entry = threadIndex; entry < listed; entry += kTileThreads)
        rw_LightIndices.Store((tile * lightCount + entry) * 4u, g_tile_lights[entry]);
    if (threadIndex == 0u)
        rw_LightIndices.Store((tiles.x * tiles.y * lightCount + tile) * 4u, listed);

    if (dispatchId.x >= viewSize.x || dispatchId.y >= viewSize.y)
    {
        rw_Output[dispatchId.xy] = clear_color;
        return;
    }
    rw_Output[dispatchId.xy] = LightPixel(uv);
}
