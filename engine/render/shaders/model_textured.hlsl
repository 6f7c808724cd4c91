// A model's surface drawn with one texture: positions are already in clip space, the
// texture is read at the vertex's first texture coordinate.
Texture2D g_albedo : register(t0);
SamplerState g_sampler : register(s0);

struct VertexIn
{
    float3 position : POSITION;
    float2 uv : TEXCOORD0;
};

struct VertexOut
{
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
};

VertexOut VsMain(VertexIn input)
{
    VertexOut output;
    output.position = float4(input.position.xy, 0.5, 1.0);
    output.uv = input.uv;
    return output;
}

float4 PsMain(VertexOut input) : SV_Target
{
    return g_albedo.Sample(g_sampler, input.uv);
}
