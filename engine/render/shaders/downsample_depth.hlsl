// Writes a rectangle of a depth texture, point-sampled, as the depth of the whole viewport:
// one depth texel for each destination pixel, so a half-size viewport keeps every second.
cbuffer DownsampleDepth : register(b0)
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

float PsMain(VertexOut input) : SV_Depth
{
    return s_Source.SampleLevel(s_Source_sampler, u_src_rect.xy + input.uv * u_src_rect.zw, 0.0).r;
}
