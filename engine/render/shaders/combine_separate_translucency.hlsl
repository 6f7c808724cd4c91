// The separately rendered translucent objects as they were stored; the blending set by the
// job composites them over the frame.
Texture2D s_SRC : register(t0);
SamplerState s_SRC_sampler : register(s0);

struct VertexOut
{
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
};

float4 PsMain(VertexOut input) : SV_Target
{
    return s_SRC.Sample(s_SRC_sampler, input.uv);
}
