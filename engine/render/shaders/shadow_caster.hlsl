// The shadow casters' programs. The depth programs place a caster in the shadow camera's
// clip space (the cascade pass's view_proj_matrix) and write depth only; the punch-through
// one discards the texels its texture's alpha cuts away. The planar programs flatten the
// caster onto the projection plane away from the light and shade it with the shadow colour,
// PLANAR_SHADOW_MAP also looking the flattened point up in the fixed shadow map. Built with
// SKINNED, the vertex programs (depth and planar) move each vertex of a skinned caster by the
// instance's node palette as the model fill does, so the caster's shadow takes its pose; they
// pass its texture coordinates on, so that a skinned punch-through caster cuts its holes too.
cbuffer cbShadowCaster : register(b0)
{
    row_major float4x4 world_matrix;
    row_major float4x4 view_proj_matrix;
    float4 u_planar_projection_shadow_plane;           // the plane: n.p + d = 0
    float4 u_planar_projection_shadow_light_position;  // xyz, 1
    float4 u_planar_projection_shadow_color;
    float4 u_planar_projection_shadow_param;           // vanish start, vanish distance, bias, 1
    float4 g_alphathreshold;                           // x: the alpha below which texels drop
};

Texture2D s_Albedo : register(t0);
SamplerState s_AlbedoSampler : register(s0);
Texture2DArray s_ShadowMap : register(t1);
SamplerState s_ShadowMapSampler : register(s1);

#include "model_skinning.hlsli"

// Fed by their place in the geometry's format: a plain format holds the position, the normal
// and the texture coordinates first; a blended one the position, the normal, the blend
// weights and indices, then the texture coordinates.
struct CasterIn
{
    float3 position : POSITION;
    float3 normal : NORMAL;
#ifdef SKINNED
    float4 weights : BLENDWEIGHT;
    uint4 bones : BLENDINDICES;
#endif
    float2 uv : TEXCOORD0;
};

struct CasterOut
{
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
    float fade : TEXCOORD1;
};

// The caster's point in world space, posed by its nodes in the SKINNED build.
float4 CasterWorld(CasterIn input)
{
#ifdef SKINNED
    float3 position = SkinVector(float4(input.position, 1.0), input.bones, input.weights);
#else
    float3 position = input.position;
#endif
    return mul(float4(position, 1.0), world_matrix);
}

CasterOut DepthVs(CasterIn input)
{
    CasterOut output;
    output.uv = input.uv;
    float4 world = CasterWorld(input);
    output.position = mul(world, view_proj_matrix);
    output.fade = 1.0;
    return output;
}

void DepthPs(CasterOut input)
{
}

void PunchThroughPs(CasterOut input)
{
    clip(s_Albedo.Sample(s_AlbedoSampler, input.uv).a - g_alphathreshold.x);
}

CasterOut PlanarVs(CasterIn input)
{
    CasterOut output;
    float4 world = CasterWorld(input);
    float4 plane = u_planar_projection_shadow_plane;
    float3 light = u_planar_projection_shadow_light_position.xyz;
    float3 ray = world.xyz - light;
    float along = dot(plane.xyz, ray);
    float t = abs(along) > 1e-6 ? -(dot(plane.xyz, light) + plane.w) / along : 0.0;
    float3 flat = light + ray * t * u_planar_projection_shadow_param.z;
    float height = dot(plane.xyz, world.xyz) + plane.w;
    output.position = mul(float4(flat, 1.0), view_proj_matrix);
    output.uv = input.uv;
    float span = max(u_planar_projection_shadow_param.y, 1e-4);
    output.fade = saturate(1.0 - (height - u_planar_projection_shadow_param.x) / span);
    return output;
}

float4 PlanarPs(CasterOut input) : SV_Target
{
    float4 color = u_planar_projection_shadow_color;
#if PLANAR_SHADOW_MAP
    float depth = s_ShadowMap.Sample(s_ShadowMapSampler, float3(input.uv, 0.0)).r;
    color.a *= step(input.position.z, depth + 1e-3);
#endif
    return float4(color.rgb, color.a * input.fade);
}
