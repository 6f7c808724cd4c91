// What every full-screen post pass shares: the vertex output of "simple_vs".
struct VertexOut
{
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
};

static const float3 kLuminanceWeights = float3(0.2125, 0.7154, 0.0721);
static const float kHalfMax = 65504.0;
