// The deferred lighting pass: rebuilds each pixel's surface from the G-buffer, looks up the
// directional light's shadow cascades with a soft 3 x 3 tent, and lights it with the sun's
// direct reflectance, the local lights listed for its screen cell, the ambient diffuse light
// of the view's light-field probes and the colour the surface adds. ENABLE_SSAO caps the direct light by the occlusion target and
// darkens the ambient light with it; ENABLE_RLR adds the screen-space reflections.
#include "post_common.hlsli"

cbuffer cbDeferredLighting : register(b0)
{
    row_major float4x4 inv_view_proj_matrix;
    row_major float4x4 shadow_view_matrix;
    float4 shadow_camera_view_matrix_third_row;
    float4 shadow_map_parameter[2];
    float4 shadow_map_size;                       // width, height, 1 / width, 1 / height
    float4 shadow_cascade_offset[4];
    float4 shadow_cascade_scale[4];
    float4 shadow_cascade_frustums_eye_space_depth;
    float4 shadow_cascade_transition_scale;
    float4 u_lightDirection;                      // towards the light
    float4 u_lightColor;
    float4 u_cameraPosition;
    float4 u_viewport_info;                       // view size, texture-coordinate scale
    float4 clear_color;
    float4 g_debug_option;                        // x: the diagnostic view
    float4 u_ssao_param;
    // The light field's block: the probe count, the two tints, then the three probe slots
    // (global, nearest, second nearest) of 10 registers each, the third cut to 7. A slot's
    // registers 1 to 4 are its box transform: rows 0 to 2 map box space to the world.
    float4 shlightfield_head;                     // w: the probe count
    float4 shlightfield_multiply_color_up;
    float4 shlightfield_multiply_color_down;
    float4 shlightfield_probe0[10];
    float4 shlightfield_probe1[10];
    float4 shlightfield_probe2[7];
    float4 shlightfield_slots;                    // 1 for each slot with a probe texture
    // 1 where bound: x the lights, y the processor's cell lists (both buffers), z the light
    // index buffer of the tiles.
    float4 local_lights_bound;
    float4 u_ibl_param;                           // x: how far the shadow dims the reflection
    float4 ibl_bound;                             // x: 1 when the environment's cube is bound
    // The camera, for the tiled variant's light culling in view space.
    row_major float4x4 view_matrix;
    row_major float4x4 proj_matrix;
    float4 u_screen_info;                         // output size
};

// The local lights: a header (count, render scale, its inverse square, culling type), then
// one record a light. Rows: colour; position and squared range; the direction a spot light
// shines; the cone's start cosine and its scale (0 for a point light).
cbuffer cb_local_light_context_data : register(b1)
{
    float4 g_local_light_count;
    row_major float4x4 g_local_light_data[1000];
};
// The lights of each screen cell as 16-bit indices, two a word (the low half first).
cbuffer cb_local_light_index_data : register(b2)
{
    uint4 g_local_light_index_data[4088];
};
// Per cell of the 16 x 8 screen grid (cell c x 8 + r, row r from the top): its first list
// position and its light count.
cbuffer cb_local_light_tile_data : register(b3)
{
    uint4 g_local_light_tile_data[128];
};

Texture2D s_GBuffer0 : register(t0);
SamplerState s_GBuffer0Sampler : register(s0);
Texture2D s_GBuffer1 : register(t1);
SamplerState s_GBuffer1Sampler : register(s1);
Texture2D s_GBuffer2 : register(t2);
SamplerState s_GBuffer2Sampler : register(s2);
Texture2D s_GBuffer3 : register(t3);
SamplerState s_GBuffer3Sampler : register(s3);
Texture2D s_DepthBuffer : register(t4);
SamplerState s_DepthBufferSampler : register(s4);
Texture2D s_SSAO : register(t5);
SamplerState s_SSAOSampler : register(s5);
Texture2DArray s_ShadowMap : register(t6);
SamplerState s_ShadowMapSampler : register(s6);
Texture2D s_RLR : register(t7);
SamplerState s_RLRSampler : register(s7);
Texture3D s_SHLightField0 : register(t8);
SamplerState s_SHLightField0Sampler : register(s8);
Texture3D s_SHLightField1 : register(t9);
SamplerState s_SHLightField1Sampler : register(s9);
Texture3D s_SHLightField2 : register(t10);
SamplerState s_SHLightField2Sampler : register(s10);
TextureCube s_IBL : register(t11);
SamplerState s_IBLSampler : register(s11);
// The tiles' light lists the tiled lighting wrote: for tile t (t = columns x row + column of
// the 16 x 16 pixel tiles of the output) its lights from t x n on and, after every tile's
// lights, its count at tiles x n + t, n being the frame's light count.
Buffer<uint> s_LocalLightIndexData : register(t12);

static const float kPi = 3.14159265;
static const uint kFlagKeepColour = 1;
static const uint kFlagSecondPath = 4;
static const uint kFlagShadingParameters = 8;
static const uint kFlagAnisotropic = 16;
static const uint kFlagShadowColour = 32;
static const uint kFlagSurface = 64;

// A probe texture holds four blocks side by side along x, one per irradiance coefficient.
static const float kLightFieldBlocks = 4.0;
// A local probe fades out over the outer quarter of its box.
static const float kLightFieldFade = 4.0;

static const int kViewAlbedo = 14;
static const int kViewOpacity = 16;
static const int kViewNormal = 17;
static const int kViewRoughness = 18;
static const int kViewCavity = 20;
static const int kViewReflectance = 21;
static const int kViewMetallic = 22;
static const int kViewSsao = 26;
static const int kViewRlr = 27;
static const int kViewShadingModel = 32;
static const int kViewIblSkyTerrain = 34;

float3 DecodeNormal(float2 encoded)
{
    float2 e = encoded * 2.0 - 1.0;
    float3 n = float3(e.x, 1.0 - abs(e.x) - abs(e.y), e.y);
    if (n.y < 0.0)
    {
        n.x = (1.0 - abs(e.y)) * (e.x >= 0.0 ? 1.0 : -1.0);
        n.z = (1.0 - abs(e.x)) * (e.y >= 0.0 ? 1.0 : -1.0);
    }
    return normalize(n);
}

// Visibility of cascade c at light-space point q: a 3 x 3 tent over a 4 x 4 block of texels,
// each compared softly over one depth bias.
float CascadeVisibility(float3 q, int c)
{
    float3 p = q * shadow_cascade_scale[c].xyz + shadow_cascade_offset[c].xyz;
    if (any(p < 0.0) || any(p >= 1.0))
        return 1.0;
    float2 t = p.xy * shadow_map_size.xy - 0.5;
    float2 phi = frac(t);
    float3 centre = float3((floor(t) + 0.5) * shadow_map_size.zw, c);
    float k = shadow_cascade_transition_scale[c];
    float4 g00 = s_ShadowMap.GatherRed(s_ShadowMapSampler, centre, int2(-1, -1));
    float4 g10 = s_ShadowMap.GatherRed(s_ShadowMapSampler, centre, int2(1, -1));
    float4 g01 = s_ShadowMap.GatherRed(s_ShadowMapSampler, centre, int2(-1, 1));
    float4 g11 = s_ShadowMap.GatherRed(s_ShadowMapSampler, centre, int2(1, 1));
    float bias = shadow_map_parameter[0].x;
    float4 v00 = saturate((g00 - p.z) * k + bias);
    float4 v10 = saturate((g10 - p.z) * k + bias);
    float4 v01 = saturate((g01 - p.z) * k + bias);
    float4 v11 = saturate((g11 - p.z) * k + bias);
    // Gather order: (left, lower), (right, lower), (right, upper), (left, upper).
    float4 column = float4(1.0 - phi.x, 1.0, 1.0, phi.x);
    float4 row = float4(1.0 - phi.y, 1.0, 1.0, phi.y);
    float sum = 0.0;
    sum += v00.w * column.x * row.x + v00.z * column.y * row.x + v00.x * column.x * row.y + v00.y * column.y * row.y;
    sum += v10.w * column.z * row.x + v10.z * column.w * row.x + v10.x * column.z * row.y + v10.y * column.w * row.y;
    sum += v01.w * column.x * row.z + v01.z * column.y * row.z + v01.x * column.x * row.w + v01.y * column.y * row.w;
    sum += v11.w * column.z * row.z + v11.z * column.w * row.z + v11.x * column.z * row.w + v11.y * column.w * row.w;
    return saturate(sum / 9.0);
}

// The point in a probe's box space, through the inverse of the box transform's rows.
float3 ProbeBoxPosition(float4 row0, float4 row1, float4 row2, float3 position)
{
    float3 d = position - float3(row0.w, row1.w, row2.w);
    float3 c0 = cross(row1.xyz, row2.xyz);
    float3 c1 = cross(row2.xyz, row0.xyz);
    float3 c2 = cross(row0.xyz, row1.xyz);
    float det = dot(row0.xyz, c0);
    if (abs(det) < 1e-12)
        return float3(2.0, 2.0, 2.0);
    return (d.x * c0 + d.y * c1 + d.z * c2) / det;
}

// The irradiance of one probe texture at a box-space point for normal n.
float3 ProbeIrradiance(Texture3D probe, SamplerState probeSampler, float3 box, float3 n)
{
    uint width, height, depth;
    probe.GetDimensions(width, height, depth);
    float blockWidth = max(float(width) / kLightFieldBlocks, 1.0);
    float edge = 0.5 / blockWidth;
    float3 uvw = saturate(box * 0.5 + 0.5);
    uvw.x = clamp(uvw.x, edge, 1.0 - edge);
    float3 c0 = probe.SampleLevel(probeSampler, float3(uvw.x / kLightFieldBlocks, uvw.yz), 0.0).rgb;
    float3 c1 = probe.SampleLevel(probeSampler, float3((uvw.x + 1.0) / kLightFieldBlocks, uvw.yz), 0.0).rgb;
    float3 c2 = probe.SampleLevel(probeSampler, float3((uvw.x + 2.0) / kLightFieldBlocks, uvw.yz), 0.0).rgb;
    float3 c3 = probe.SampleLevel(probeSampler, float3((uvw.x + 3.0) / kLightFieldBlocks, uvw.yz), 0.0).rgb;
    return c0 + c1 * n.y + c2 * n.z + c3 * n.x;
}

// How much a local probe counts at a box-space point: all inside, fading to none at its faces.
float ProbeWeight(float3 box)
{
    float outer = max(abs(box.x), max(abs(box.y), abs(box.z)));
    return saturate((1.0 - outer) * kLightFieldFade);
}

// The light field's irradiance at a point: the global probe everywhere (held at its box's
// faces beyond it), with the second nearest and then the nearest probe laid over it inside
// their boxes.
float3 LightFieldIrradiance(float3 position, float3 n)
{
    float3 irradiance = float3(0.0, 0.0, 0.0);
    if (shlightfield_head.w <= 0.0)
        return irradiance;
    if (shlightfield_slots.x > 0.0)
    {
        float3 box = ProbeBoxPosition(shlightfield_probe0[1], shlightfield_probe0[2], shlightfield_probe0[3], position);
        irradiance = ProbeIrradiance(s_SHLightField0, s_SHLightField0Sampler, box, n);
    }
    if (shlightfield_slots.z > 0.0)
    {
        float3 box = ProbeBoxPosition(shlightfield_probe2[1], shlightfield_probe2[2], shlightfield_probe2[3], position);
        float3 local = ProbeIrradiance(s_SHLightField2, s_SHLightField2Sampler, box, n);
        irradiance = lerp(irradiance, local, ProbeWeight(box));
    }
    if (shlightfield_slots.y > 0.0)
    {
        float3 box = ProbeBoxPosition(shlightfield_probe1[1], shlightfield_probe1[2], shlightfield_probe1[3], position);
        float3 local = ProbeIrradiance(s_SHLightField1, s_SHLightField1Sampler, box, n);
        irradiance = lerp(irradiance, local, ProbeWeight(box));
    }
    return irradiance;
}

float ShadowFactor(float3 position)
{
    float3 q = mul(float4(position, 1.0), shadow_view_matrix).xyz;
    float z = -dot(shadow_camera_view_matrix_third_row, float4(position, 1.0));
    float count = shadow_map_parameter[0].y;
    float4 far = shadow_cascade_frustums_eye_space_depth;
    int i = int(dot(float4(far < z), 1.0));
    if (count <= 0.0)
        i += 4;
    int n = int(min(count, 4.0));
    if (i >= n)
        return 1.0;
    int j = min(i + 1, n - 1);
    float w = shadow_map_parameter[1].z == 0.0 ? 0.0 : 1.0 - saturate((far[i] - z) * shadow_map_parameter[1].z);
    float si = CascadeVisibility(q, i);
    float sj = j == i ? 1.0 : CascadeVisibility(q, j);
    float s = si + (sj - si) * w;
    float f = saturate((far[n - 1] - z) * shadow_map_parameter[1].x);
    return 1.0 + (s - 1.0) * f;
}

static const float kLocalLightGridColumns = 16.0;
static const float kLocalLightGridRows = 8.0;
static const float kLocalLightCellLists = 1.0;  // the culling type whose lists the processor made
static const float kLocalLightNoLists = 0.0;    // the culling type that lists no light
static const uint kLocalLightTileSize = 16u;
static const uint kLocalLightsPerTile = 1000u;
static const float kLocalLightMinDistanceSquared = 0.0001;
static const uint kLocalLightsPerCell = 255u;
static const uint kLocalLightListPositions = 4088u * 8u;

// The isotropic reflectance of a light of unit strength from direction l: diffuse plus GGX.
float3 Reflectance(float3 n, float3 v, float3 l, float3 baseColour, float3 f0, float roughness, float metallic)
{
    float3 h = normalize(v + l);
    float nl = saturate(dot(n, l));
    float nv = saturate(dot(n, v));
    float nh = saturate(dot(n, h));
    float vh = saturate(dot(v, h));
    float3 fresnel = f0 + (1.0 - f0) * exp2((-5.55473 * vh - 6.98316) * vh);
    float alpha = roughness * roughness;
    float a2 = alpha * alpha;
    float denominator = (a2 - 1.0) * nh * nh + 1.0;
    float d = a2 / (kPi * denominator * denominator);
    float k = (roughness + 1.0) * (roughness + 1.0) / 8.0;
    float visibility = 0.25 / ((nl * (1.0 - k) + k) * (nv * (1.0 - k) + k));
    float3 specular = saturate(d * visibility * fresnel) * nl;
    float3 diffuse = (1.0 - fresnel.r) * (1.0 - metallic) * nl * baseColour / kPi;
    return diffuse + specular;
}

// One local light at a point: inverse-square falloff windowed to nothing at its range, and
// a spot light's cone.
float3 LocalLight(row_major float4x4 light, float3 position, float3 n, float3 v, float3 baseColour, float3 f0,
                  float roughness, float metallic)
{
    float3 toLight = light[1].xyz - position;
    float distanceSquared = max(dot(toLight, toLight), kLocalLightMinDistanceSquared);
    float rangeSquared = light[1].w;
    if (rangeSquared <= 0.0 || distanceSquared >= rangeSquared)
        return float3(0.0, 0.0, 0.0);
    float3 l = toLight * rsqrt(distanceSquared);
    float ratio = distanceSquared / rangeSquared;
    float window = saturate(1.0 - ratio * ratio);
    float falloff = window * window / distanceSquared;
    if (light[3].y > 0.0)
        falloff *= saturate((dot(-l, normalize(light[2].xyz)) - light[3].x) * light[3].y);
    return light[0].rgb * falloff * Reflectance(n, v, l, baseColour, f0, roughness, metallic);
}

// The local lights the tiled lighting listed for the pixel's tile in the light index buffer.
float3 TileListedLights(float2 uv, float3 position, float3 n, float3 v, float3 baseColour, float3 f0,
                        float roughness, float metallic)
{
    float3 sum = float3(0.0, 0.0, 0.0);
    if (local_lights_bound.z <= 0.0)
        return sum;
    uint2 screen = uint2(max(u_screen_info.xy, float2(1.0, 1.0)));
    uint2 tiles = (screen + kLocalLightTileSize - 1u) / kLocalLightTileSize;
    uint2 pixel = min(uint2(uv * float2(screen)), screen - 1u);
    uint tile = tiles.x * (pixel.y / kLocalLightTileSize) + pixel.x / kLocalLightTileSize;
    uint lightCount = uint(g_local_light_count.x);
    uint slots;
    s_LocalLightIndexData.GetDimensions(slots);
    uint countAt = tiles.x * tiles.y * lightCount + tile;
    if (countAt >= slots)
        return sum;
    uint listed = min(min(s_LocalLightIndexData.Load(int(countAt)), lightCount), kLocalLightsPerTile);
    for (uint i = 0; i < listed; ++i)
    {
        uint index = s_LocalLightIndexData.Load(int(tile * lightCount + i));
        if (index < lightCount)
            sum += LocalLight(g_local_light_data[index], position, n, v, baseColour, f0, roughness, metallic);
    }
    return sum;
}

// The local lights listed for the pixel: by the culling type in the lights' header, none
// (type 0), those the processor listed for its screen cell (type 1), or those the tiled
// lighting listed for its tile (any other type).
float3 LocalLights(float2 uv, float3 position, float3 n, float3 v, float3 baseColour, float3 f0, float roughness,
                   float metallic)
{
    float3 sum = float3(0.0, 0.0, 0.0);
    if (local_lights_bound.x <= 0.0 || g_local_light_count.w == kLocalLightNoLists)
        return sum;
    if (g_local_light_count.w != kLocalLightCellLists)
        return TileListedLights(uv, position, n, v, baseColour, f0, roughness, metallic);
    if (local_lights_bound.y <= 0.0)
        return sum;
    uint column = uint(clamp(uv.x * kLocalLightGridColumns, 0.0, kLocalLightGridColumns - 1.0));
    uint row = uint(clamp(uv.y * kLocalLightGridRows, 0.0, kLocalLightGridRows - 1.0));
    uint4 cell = g_local_light_tile_data[column * uint(kLocalLightGridRows) + row];
    uint lightCount = uint(g_local_light_count.x);
    uint listed = min(cell.y, kLocalLightsPerCell);
    for (uint i = 0; i < listed; ++i)
    {
        uint at = cell.x + i;
        if (at >= kLocalLightListPositions)
            break;
        uint word = g_local_light_index_data[at / 8u][(at / 2u) % 4u];
        uint index = (at % 2u) == 0u ? (word & 0xFFFFu) : (word >> 16);
        if (index < lightCount)
            sum += LocalLight(g_local_light_data[index], position, n, v, baseColour, f0, roughness, metallic);
    }
    return sum;
}

#ifdef TILED_LIGHTS
// The lights of the pixel's tile, culled by its thread group into group memory.
static const uint kTileLightCapacity = 1000u;
groupshared uint g_tile_light_count;
groupshared uint g_tile_lights[kTileLightCapacity];

float3 TileLights(float3 position, float3 n, float3 v, float3 baseColour, float3 f0, float roughness, float metallic)
{
    float3 sum = float3(0.0, 0.0, 0.0);
    if (local_lights_bound.x <= 0.0)
        return sum;
    uint listed = min(g_tile_light_count, kTileLightCapacity);
    for (uint i = 0; i < listed; ++i)
        sum += LocalLight(g_local_light_data[g_tile_lights[i]], position, n, v, baseColour, f0, roughness, metallic);
    return sum;
}
#endif

// The environment's reflection: its prefiltered cube along the mirrored view, at the level
// of the surface's roughness, weighed by the split-sum reflectance (an analytic fit of its
// table).
float3 EnvironmentReflection(float3 n, float3 v, float3 f0, float roughness)
{
    if (ibl_bound.x <= 0.0)
        return float3(0.0, 0.0, 0.0);
    uint width, height, levels;
    s_IBL.GetDimensions(0, width, height, levels);
    float3 r = reflect(-v, n);
    float level = roughness * float(max(levels, 1u) - 1u);
    float3 prefiltered = s_IBL.SampleLevel(s_IBLSampler, r, level).rgb;
    float nv = saturate(dot(n, v));
    float4 c0 = float4(-1.0, -0.0275, -0.572, 0.022);
    float4 c1 = float4(1.0, 0.0425, 1.04, -0.04);
    float4 k = roughness * c0 + c1;
    float a004 = min(k.x * k.x, exp2(-9.28 * nv)) * k.x + k.y;
    float2 ab = float2(-1.04, 1.04) * a004 + k.zw;
    return prefiltered * (f0 * ab.x + ab.y);
}

// The lit colour of the pixel at texture coordinate uv.
float4 LightPixel(float2 uv)
{
    float4 g0 = s_GBuffer0.SampleLevel(s_GBuffer0Sampler, uv, 0.0);
    float4 g1 = s_GBuffer1.SampleLevel(s_GBuffer1Sampler, uv, 0.0);
    float4 g2 = s_GBuffer2.SampleLevel(s_GBuffer2Sampler, uv, 0.0);
    float4 g3 = s_GBuffer3.SampleLevel(s_GBuffer3Sampler, uv, 0.0);
    uint flags = uint(saturate(g0.a) * 255.0 + 0.001);
    if ((flags & kFlagSurface) == 0)
        return clear_color;

    float3 baseColour = g0.rgb;
    float3 n = DecodeNormal(g1.rg);
    float depth = s_DepthBuffer.SampleLevel(s_DepthBufferSampler, uv, 0.0).r;
    float4 world = mul(float4(uv.x * 2.0 - 1.0, 1.0 - uv.y * 2.0, depth, 1.0), inv_view_proj_matrix);
    float3 position = world.xyz / world.w;
    float3 v = normalize(u_cameraPosition.xyz - position);
    float reflectance = g3.r;
    float roughness = g3.g;
    float cavity = g3.b;
    float metallic = g3.a;
    float3 f0 = reflectance + (baseColour - reflectance) * metallic;

    float packed = g2.a;
    float magnitude = abs(packed);
    float tens = trunc(magnitude / 10.0);
    float lightFactor = magnitude - 10.0 * tens;
    int modelDigit = int(tens);
    bool receiver = packed > 0.0;
    bool plainModel = modelDigit == 0 && (flags & kFlagKeepColour) == 0;
    bool shadingParameters = plainModel && (flags & kFlagShadingParameters) != 0;
    bool anisotropic = plainModel && !shadingParameters && (flags & kFlagAnisotropic) != 0;
    float3 addedColour = (shadingParameters || anisotropic) ? float3(0.0, 0.0, 0.0) : g2.rgb;

    float shadow = receiver && lightFactor > 0.0 ? ShadowFactor(position) : 1.0;
    float directFactor = lightFactor * shadow;
    float4 ssao = float4(1.0, 1.0, 1.0, 1.0);
#ifdef ENABLE_SSAO
    ssao = s_SSAO.SampleLevel(s_SSAOSampler, uv, 0.0);
    directFactor = min(saturate(ssao.a), directFactor);
#endif
    if ((flags & kFlagShadowColour) != 0)
        addedColour *= directFactor;
    if (plainModel)
    {
        float3 tint = shlightfield_multiply_color_down.rgb +
                      (shlightfield_multiply_color_up.rgb - shlightfield_multiply_color_down.rgb) * (n.y + 1.0) * 0.5;
        float3 ambient = max(LightFieldIrradiance(position, n) / kPi, 0.0) * tint * baseColour * cavity *
                         (1.0 - metallic) * (1.0 - f0);
#ifdef ENABLE_SSAO
        ambient *= saturate(ssao.r + u_ssao_param.x);
#endif
        addedColour += ambient;
        float3 reflection = EnvironmentReflection(n, v, f0, roughness) * cavity *
                            lerp(1.0, shadow, saturate(u_ibl_param.x));
#ifdef ENABLE_SSAO
        reflection *= saturate(ssao.r + u_ssao_param.x);
#endif
        addedColour += reflection;
    }

    float3 l = normalize(u_lightDirection.xyz);
    float3 h = normalize(v + l);
    float alpha = roughness * roughness;
    float nl = dot(n, l);
    float nlc = saturate(nl);
    float nv = saturate(dot(n, v));
    float nh = saturate(dot(n, h));
    float vh = saturate(dot(v, h));
    float3 fresnel = f0 + (1.0 - f0) * exp2((-5.55473 * vh - 6.98316) * vh);
    float d;
    if (anisotropic)
    {
        float3 t = float3(g2.r, g2.g, sign(g2.b) * sqrt(saturate(1.0 - g2.r * g2.r - g2.g * g2.g)));
        float3 b = normalize(cross(t, n));
        float at = 2.0 * floor(abs(g2.b)) * alpha;
        float ab = 10.0 * frac(abs(g2.b)) * alpha;
        float th = dot(t, h) / (at + 0.000001);
        float bh = dot(b, h) / (ab + 0.000001);
        float sum = th * th + bh * bh + nh * nh;
        d = 1.0 / (kPi * at * ab * sum * sum + 0.000001);
    }
    else
    {
        float a2 = alpha * alpha;
        float denominator = (a2 - 1.0) * nh * nh + 1.0;
        d = a2 / (kPi * denominator * denominator);
    }
    float k = (roughness + 1.0) * (roughness + 1.0) / 8.0;
    float visibility = 0.25 / ((nlc * (1.0 - k) + k) * (nv * (1.0 - k) + k));
    float3 specular = saturate(d * visibility * fresnel) * nlc * u_lightColor.rgb * directFactor;
    float3 diffuse = u_lightColor.rgb * (1.0 - fresnel.r) * (1.0 - metallic) * nlc * directFactor;

    float3 colour = diffuse * baseColour / kPi + specular + addedColour;
#ifdef TILED_LIGHTS
    colour += TileLights(position, n, v, baseColour, f0, roughness, metallic);
#else
    colour += LocalLights(uv, position, n, v, baseColour, f0, roughness, metallic);
#endif
#ifdef ENABLE_RLR
    float4 rlr = s_RLR.SampleLevel(s_RLRSampler, uv, 0.0);
    colour += rlr.rgb * rlr.a * f0 * ssao.r;
#endif

    float4 result = float4(colour, 1.0);
    int view = int(g_debug_option.x);
    if (view == kViewAlbedo) result.rgb = baseColour;
    else if (view == kViewOpacity) result.rgb = float3(1.0, 1.0, 1.0);
    else if (view == kViewNormal) result.rgb = saturate(n * 0.5 + 0.5);
    else if (view == kViewRoughness) result.rgb = roughness;
    else if (view == kViewCavity) result.rgb = cavity;
    else if (view == kViewReflectance) result.rgb = f0;
    else if (view == kViewMetallic) result.rgb = metallic;
#ifndef ENABLE_SSAO
    else if (view == kViewSsao) result.rgb = float3(1.0, 1.0, 1.0);
#endif
#ifndef ENABLE_RLR
    else if (view == kViewRlr) result.rgb = float3(0.0, 0.0, 0.0);
#endif
    else if (view == kViewShadingModel)
        result.rgb = float3((flags & 1) != 0 ? 1.0 : 0.0, (flags & 2) != 0 ? 1.0 : 0.0, (flags & 4) != 0 ? 1.0 : 0.0);
    else if (view == kViewIblSkyTerrain) result.a = 1.0;
    return result;
}

#ifndef TILED_LIGHTS
float4 PsMain(VertexOut input) : SV_Target
{
    return LightPixel(input.uv * u_viewport_info.zw);
}
#endif
