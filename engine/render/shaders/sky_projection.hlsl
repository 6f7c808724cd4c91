// Projects the sky cube onto the nine real spherical-harmonic basis functions: the first
// pass sums each row of a 32 x 32 level of every face per coefficient, the second adds the
// rows and faces. The coefficients are the plain projection, with no cosine convolution.

cbuffer cProjection : register(b0)
{
    float4 projection_info;  // x: the cube's mip level of size 32
};

TextureCube<float4> g_SrcTexture : register(t0);
Texture2D<float4> g_InputBuffer : register(t1);
SamplerState sam_source : register(s0);

static const int kProjectionSize = 32;
static const int kCoefficients = 9;
static const int kFaces = 6;

struct VertexOut
{
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
};

float3 ProjectionDirection(int face, float s, float t)
{
    if (face == 0) return float3(1.0, -t, -s);
    if (face == 1) return float3(-1.0, -t, s);
    if (face == 2) return float3(s, 1.0, t);
    if (face == 3) return float3(s, -1.0, -t);
    if (face == 4) return float3(s, -t, 1.0);
    return float3(-s, -t, -1.0);
}

float ShBasis(int i, float3 n)
{
    if (i == 0) return 0.282095;
    if (i == 1) return -0.488603 * n.y;
    if (i == 2) return 0.488603 * n.z;
    if (i == 3) return -0.488603 * n.x;
    if (i == 4) return 1.092548 * n.x * n.y;
    if (i == 5) return -1.092548 * n.y * n.z;
    if (i == 6) return 0.315392 * (3.0 * n.z * n.z - 1.0);
    if (i == 7) return -1.092548 * n.x * n.z;
    return 0.546274 * (n.x * n.x - n.y * n.y);
}

// Texel (coefficient + 9 x face, row): the row's 32 texels, each weighted by its solid angle.
float4 ProjectRows(VertexOut input) : SV_Target
{
    int column = int(input.position.x);
    int face = column / kCoefficients;
    int coefficient = column % kCoefficients;
    float t = 2.0 * (floor(input.position.y) + 0.5) / kProjectionSize - 1.0;
    float3 sum = 0.0;
    for (int x = 0; x < kProjectionSize; ++x)
    {
        float s = 2.0 * (x + 0.5) / kProjectionSize - 1.0;
        float3 d = ProjectionDirection(face, s, t);
        float len = length(d);
        float3 n = d / len;
        float weight = (4.0 / (kProjectionSize * kProjectionSize)) / (len * len * len);
        float3 color = g_SrcTexture.SampleLevel(sam_source, n, projection_info.x).rgb;
        sum += weight * ShBasis(coefficient, n) * color;
    }
    return float4(sum, 0.0);
}

// Texel (coefficient, 0): the 32 rows of all six faces added.
float4 AddRows(VertexOut input) : SV_Target
{
    int coefficient = int(input.position.x);
    float3 sum = 0.0;
    for (int face = 0; face < kFaces; ++face)
    {
        for (int y = 0; y < kProjectionSize; ++y)
        {
            sum += g_InputBuffer.Load(int3(coefficient + kCoefficients * face, y, 0)).rgb;
        }
    }
    return float4(sum, 0.0);
}
