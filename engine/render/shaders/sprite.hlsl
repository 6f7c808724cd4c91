// Textured, tinted quads in pixel coordinates: the vertex colour scales the texel.
cbuffer SpriteFrame : register(b0)
{
    // Pixel position to clip space: clip.xy = position * scale + offset.
    float4 g_scaleOffset;
};

Texture2D g_texture : register(t0);
SamplerState g_sampler : register(s0);

struct VertexIn
{
    float2 position : POSITION;
    float2 uv : TEXCOORD0;
    float4 color : COLOR0;
};

struct VertexOut
{
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
    float4 color : COLOR0;
};

VertexOut VsMain(VertexIn input)
{
    VertexOut output;
    output.position = float4(input.position * g_scaleOffset.xy + g_scaleOffset.zw, 0.0, 1.0);
    output.uv = input.uv;
    output.color = input.color;
    return output;
}

float4 PsMain(VertexOut input) : SV_Target
{
    return g_texture.Sample(g_sampler, input.uv) * input.color;
}
