// Copies a rectangle of a texture onto the whole viewport with one triangle that covers it.
cbuffer CopyRect : register(b0)
{
    // Left, top, width and height of the source rectangle in texture coordinates.
    float4 u_src_rect;
};

Texture2D s_Source : register(t0);
SamplerState s_Source_sampler : register(s0);

struct VertexOut
{
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
};

float4 PsMain(VertexOut input) : SV_Target
{
    return s_Source.Sample(s_Source_sampler, u_src_rect.xy + input.uv * u_src_rect.zw);
}
