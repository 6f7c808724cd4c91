// A see-through surface of a model, drawn over the lit world and blended by its opacity: the
// directional light's diffuse share, as the deferred lighting gives an opaque surface, plus
// the colour the surface adds.
cbuffer cbModelTransparent : register(b0)
{
    row_major float4x4 world_matrix;
    row_major float4x4 view_proj_matrix;
    float4 u_base_color;       // rgb; a: the surface's opacity
    float4 u_emission_color;   // rgb the surface adds
    float4 u_light_direction;  // xyz towards the light
    float4 u_light_color;      // rgb the light's colour times its intensity
};

#include "model_skinning.hlsli"

static const float kTransparentInversePi = 0.31830988618;

struct TransparentIn
{
    float3 position : POSITION;
    float3 normal : NORMAL;
#ifdef SKINNED
    // Fed by their place in the geometry's format, as the G-buffer fill's.
    float4 weights : BLENDWEIGHT;
    uint4 bones : BLENDINDICES;
#endif
};

struct TransparentVaryings
{
    float4 position : SV_Position;
    float3 normal : NORMAL;
};

TransparentVaryings VsMain(TransparentIn input)
{
    TransparentVaryings output;
    float3 position = input.position;
    float3 normal = input.normal;
#ifdef SKINNED
    position = SkinVector(float4(position, 1.0), input.bones, input.weights);
    normal = SkinVector(float4(normal, 0.0), input.bones, input.weights);
#endif
    float4 world = mul(float4(position, 1.0), world_matrix);
    output.position = mul(world, view_proj_matrix);
    output.normal = mul(float4(normal, 0.0), world_matrix).xyz;
    return output;
}

float4 PsMain(TransparentVaryings input) : SV_Target
{
    float3 n = normalize(input.normal);
    float3 towards = u_light_direction.xyz;
    float facing = dot(towards, towards) > 0.0 ? saturate(dot(n, normalize(towards))) : 0.0;
    float3 lit = u_base_color.rgb * kTransparentInversePi * u_light_color.rgb * facing;
    return float4(lit + u_emission_color.rgb, u_base_color.a);
}
