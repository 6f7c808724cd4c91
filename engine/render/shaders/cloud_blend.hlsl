// The cross-fade between two complete cloud textures.

cbuffer cBlend : register(b0)
{
    float4 u_blendrate;
};

Texture2D<float4> s_LHSTexture : register(t0);
Texture2D<float4> s_RHSTexture : register(t1);
SamplerState sam_lhs : register(s0);
SamplerState sam_rhs : register(s1);

struct VertexOut
{
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
};

float4 CloudBlend(VertexOut input) : SV_Target
{
    int2 texel = int2(input.position.xy);
    float4 l = s_LHSTexture.Load(int3(texel, 0));
    float4 r = s_RHSTexture.Load(int3(texel, 0));
    return l + (r - l) * saturate(u_blendrate.x);
}
