// The G-buffer fill of a plain opaque model: the surface the deferred lighting rebuilds.
// Built with SKINNED, the vertex program first moves each vertex by the nodes its blend
// indices name, in the shares its blend weights give, from the instance's node palette.
//   target 0: base colour, flags / 255 in alpha (the surface flag set, nothing else)
//   target 1: the world normal folded onto the octahedron around +y, no motion in zw
//   target 2: the colour the surface adds, and in alpha the packed shading word: positive
//             for a shadow receiver (base colour alpha set), tens the shading model (0:
//             plain), units the share of the direct light
//   target 3: reflectance, roughness, cavity, metallic
cbuffer cbModelGBuffer : register(b0)
{
    row_major float4x4 world_matrix;
    row_major float4x4 view_proj_matrix;
    float4 u_base_color;        // rgb; a: 1 for a shadow receiver, 0 for a surface no shadow falls on
    float4 u_emission_color;    // rgb the surface adds
    float4 u_surface_param;     // reflectance, roughness, cavity, metallic
};

#include "model_skinning.hlsli"

static const float kGBufferSurfaceFlags = 64.0;  // the deferred lighting's surface flag
static const float kGBufferPlainReceiver = 1.0;  // receiver, plain model, full direct light
static const float kGBufferReceiverThreshold = 0.5;

struct GBufferIn
{
    float3 position : POSITION;
    float3 normal : NORMAL;
#ifdef SKINNED
    // The inputs are fed by their place in the geometry's format: the skinned fill draws
    // only geometries whose third and fourth elements are these.
    float4 weights : BLENDWEIGHT;
    uint4 bones : BLENDINDICES;
#endif
};

struct GBufferVaryings
{
    float4 position : SV_Position;
    float3 normal : NORMAL;
};

struct GBufferOut
{
    float4 target0 : SV_Target0;
    float4 target1 : SV_Target1;
    float4 target2 : SV_Target2;
    float4 target3 : SV_Target3;
};

// The inverse of the lighting's DecodeNormal: y is the fold axis, x and z the plane.
float2 EncodeGBufferNormal(float3 n)
{
    n /= max(abs(n.x) + abs(n.y) + abs(n.z), 1e-6);
    float2 e = float2(n.x, n.z);
    if (n.y < 0.0)
    {
        e = float2((1.0 - abs(n.z)) * (n.x >= 0.0 ? 1.0 : -1.0),
                   (1.0 - abs(n.x)) * (n.z >= 0.0 ? 1.0 : -1.0));
    }
    return e * 0.5 + 0.5;
}


GBufferVaryings VsMain(GBufferIn input)
{
    GBufferVaryings output;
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

GBufferOut PsMain(GBufferVaryings input)
{
    GBufferOut output;
    output.target0 = float4(u_base_color.rgb, kGBufferSurfaceFlags / 255.0);
    output.target1 = float4(EncodeGBufferNormal(normalize(input.normal)), 0.0, 0.0);
    // The sign of the packed word says whether the lighting looks the surface up in the
    // shadow maps.
    float receiver = u_base_color.a >= kGBufferReceiverThreshold ? 1.0 : -1.0;
    output.target2 = float4(u_emission_color.rgb, receiver * kGBufferPlainReceiver);
    output.target3 = u_surface_param;
    return output;
}
