// Copies a texture to the whole target with one triangle that covers it.
Texture2D g_source : register(t0);
SamplerState g_sampler : register(s0);

struct VertexOut
{
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
};

VertexOut VsMain(uint vertexId : SV_VertexID)
{
    VertexOut output;
    output.uv = float2((vertexId << 1) & 2, vertexId & 2);
    output.position = float4(output.uv * float2(2.0, -2.0) + float2(-1.0, 1.0), 0.0, 1.0);
    return output;
}

float4 PsMain(VertexOut input) : SV_Target
{
    return g_source.Sample(g_sampler, input.uv);
}
