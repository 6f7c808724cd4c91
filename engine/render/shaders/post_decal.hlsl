// Box decals projected onto the G-buffer: the box is drawn as a cube, and each covered
// pixel's scene point is taken into the box; inside it the decal's maps replace or blend
// into the surface's base colour, normal, emission and parameters. The box projects along
// its y axis.
#include "post_common.hlsli"

cbuffer cbDeferredDecal : register(b0)
{
    float4 decal_info;                 // 1 / G-buffer width, 1 / height
    row_major float4x4 obb_matrix;
    row_major float4x4 inv_obb_matrix;
    float4 u_maps;                     // albedo, normal, parameter, emission maps present
    float4 u_decal_switches;           // x: the alpha-only pass, y: luminance correction
    row_major float4x4 view_proj_matrix;
    row_major float4x4 inv_view_proj_matrix;
};

Texture2D s_Diffuse : register(t0);
SamplerState s_DiffuseSampler : register(s0);
Texture2D s_Normal : register(t1);
SamplerState s_NormalSampler : register(s1);
Texture2D s_Specular : register(t2);
SamplerState s_SpecularSampler : register(s2);
Texture2D s_Emission : register(t3);
SamplerState s_EmissionSampler : register(s3);
Texture2D s_DepthBuffer : register(t4);
SamplerState s_DepthBufferSampler : register(s4);

struct DecalVertexOut
{
    float4 position : SV_Position;
};

DecalVertexOut DecalVs(float3 position : POSITION, float3 normal : NORMAL)
{
    DecalVertexOut output;
    float4 world = mul(float4(position, 1.0), obb_matrix);
    output.position = mul(world, view_proj_matrix);
    return output;
}

struct DecalTargets
{
    float4 baseColour : SV_Target0;
    float4 normal : SV_Target1;
    float4 emission : SV_Target2;
    float4 parameters : SV_Target3;
};

float DecalSign(float v)
{
    return v >= 0.0 ? 1.0 : -1.0;
}

// The G-buffer's octahedral normal around the y axis.
float2 EncodeDecalNormal(float3 n)
{
    n /= abs(n.x) + abs(n.y) + abs(n.z);
    float2 e = n.y >= 0.0 ? n.xz : float2((1.0 - abs(n.z)) * DecalSign(n.x), (1.0 - abs(n.x)) * DecalSign(n.z));
    return e * 0.5 + 0.5;
}

DecalTargets DecalPs(DecalVertexOut input)
{
    float2 uv = input.position.xy * decal_info.xy;
    float depth = s_DepthBuffer.SampleLevel(s_DepthBufferSampler, uv, 0.0).r;
    float4 world = mul(float4(uv.x * 2.0 - 1.0, 1.0 - uv.y * 2.0, depth, 1.0), inv_view_proj_matrix);
    float3 local = mul(float4(world.xyz / world.w, 1.0), inv_obb_matrix).xyz;
    if (any(abs(local) > 1.0))
        discard;
    float2 t = float2(local.x * 0.5 + 0.5, 0.5 - local.z * 0.5);
    float4 albedo = u_maps.x != 0.0 ? s_Diffuse.Sample(s_DiffuseSampler, t) : float4(1.0, 1.0, 1.0, 1.0);
    if (u_decal_switches.y != 0.0)
    {
        // Luminance correction: the decal's colour keeps its hue at the surface's usual
        // brightness.
        float luminance = max(dot(albedo.rgb, kLuminanceWeights), 1e-4);
        albedo.rgb = saturate(albedo.rgb * (0.5 / luminance));
    }
    float coverage = albedo.a;
    DecalTargets o;
    o.baseColour = float4(albedo.rgb, coverage);
    float3 n = float3(0.0, 1.0, 0.0);
    if (u_maps.y != 0.0)
    {
        float3 m = s_Normal.Sample(s_NormalSampler, t).xyz * 2.0 - 1.0;
        n = normalize(mul(float4(m.x, m.z, -m.y, 0.0), obb_matrix).xyz);
    }
    o.normal = float4(EncodeDecalNormal(n), 0.0, coverage);
    o.emission = u_maps.w != 0.0 ? float4(s_Emission.Sample(s_EmissionSampler, t).rgb, coverage)
                                 : float4(0.0, 0.0, 0.0, coverage);
    float4 parameters = u_maps.z != 0.0 ? s_Specular.Sample(s_SpecularSampler, t) : float4(0.0, 0.5, 1.0, 0.0);
    // The alpha-only pass carries the parameter map's fourth channel (metalness).
    o.parameters = float4(parameters.rgb, u_decal_switches.x != 0.0 ? parameters.a : coverage);
    return o;
}
