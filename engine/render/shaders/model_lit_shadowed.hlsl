// A model's surface drawn with one texture under the directional light, darkened where the
// light's shadow map holds a nearer caster: for the shadow pictures.
cbuffer cbLitShadowed : register(b0)
{
    row_major float4x4 view_proj_matrix;
    row_major float4x4 shadow_view_proj_matrix;
    float4 u_lightDirection;  // towards the light
    float4 u_shadow_param;    // x: depth bias, y: ambient share
};

Texture2D g_albedo : register(t0);
SamplerState g_albedoSampler : register(s0);
Texture2D s_ShadowMap : register(t1);
SamplerState s_ShadowMapSampler : register(s1);

struct VertexIn
{
    float3 position : POSITION;
    float3 normal : NORMAL;
    float2 uv : TEXCOORD0;
};

struct VertexOut
{
    float4 position : SV_Position;
    float3 normal : NORMAL;
    float2 uv : TEXCOORD0;
    float4 light : TEXCOORD1;
};

VertexOut VsMain(VertexIn input)
{
    VertexOut output;
    float4 world = float4(input.position, 1.0);
    output.position = mul(world, view_proj_matrix);
    output.normal = input.normal;
    output.uv = input.uv;
    output.light = mul(world, shadow_view_proj_matrix);
    return output;
}

float4 PsMain(VertexOut input) : SV_Target
{
    float3 albedo = g_albedo.Sample(g_albedoSampler, input.uv).rgb;
    float3 lightClip = input.light.xyz / input.light.w;
    float2 texel = float2(lightClip.x * 0.5 + 0.5, 0.5 - lightClip.y * 0.5);
    float caster = s_ShadowMap.Sample(s_ShadowMapSampler, texel).r;
    float lit = lightClip.z - u_shadow_param.x <= caster ? 1.0 : 0.0;
    float diffuse = saturate(dot(normalize(input.normal), u_lightDirection.xyz)) * lit;
    float share = u_shadow_param.y;
    return float4(albedo * (share + (1.0 - share) * diffuse), 1.0);
}
