// Prefilters an environment cube for one face and mip of the image-based lighting cube: the
// colour seen around the face direction N by a surface of GGX roughness alpha (taking the
// view direction equal to N), by importance sampling of the distribution. Each sample reads
// the source level whose texels cover the sample's solid angle, so that few samples give a
// smooth result.
cbuffer cbIblGgxSampling : register(b0)
{
    float4 u_sampling_info;    // face, alpha, readable source levels, source width
    float4 u_sampling_option;
    uint enable_performance_mode;
};

TextureCube<float4> s_EnvCube : register(t0);
SamplerState s_EnvCube_sampler : register(s0);

struct VertexOut
{
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
};

static const float kPi = 3.14159265;

float3 FaceDirection(uint face, float s, float t)
{
    if (face == 0) return float3(1.0, -t, -s);
    if (face == 1) return float3(-1.0, -t, s);
    if (face == 2) return float3(s, 1.0, t);
    if (face == 3) return float3(s, -1.0, -t);
    if (face == 4) return float3(s, -t, 1.0);
    return float3(-s, -t, -1.0);
}

// The i-th of n points of a low-discrepancy set in the unit square.
float2 SamplePoint(uint i, uint n)
{
    uint bits = i;
    bits = (bits << 16u) | (bits >> 16u);
    bits = ((bits & 0x55555555u) << 1u) | ((bits & 0xAAAAAAAAu) >> 1u);
    bits = ((bits & 0x33333333u) << 2u) | ((bits & 0xCCCCCCCCu) >> 2u);
    bits = ((bits & 0x0F0F0F0Fu) << 4u) | ((bits & 0xF0F0F0F0u) >> 4u);
    bits = ((bits & 0x00FF00FFu) << 8u) | ((bits & 0xFF00FF00u) >> 8u);
    return float2(float(i) / float(n), float(bits) * 2.3283064365386963e-10);
}

// A half vector of the GGX distribution of alpha around N for the point xi.
float3 SampleHalfVector(float2 xi, float alpha, float3 n)
{
    const float phi = 2.0 * kPi * xi.x;
    const float cosTheta = sqrt((1.0 - xi.y) / (1.0 + (alpha * alpha - 1.0) * xi.y));
    const float sinTheta = sqrt(1.0 - cosTheta * cosTheta);
    const float3 up = abs(n.z) < 0.999 ? float3(0.0, 0.0, 1.0) : float3(1.0, 0.0, 0.0);
    const float3 tangentX = normalize(cross(up, n));
    const float3 tangentY = cross(n, tangentX);
    return tangentX * (sinTheta * cos(phi)) + tangentY * (sinTheta * sin(phi)) + n * cosTheta;
}

float Distribution(float nDotH, float alpha)
{
    const float a2 = alpha * alpha;
    const float d = nDotH * nDotH * (a2 - 1.0) + 1.0;
    return a2 / (kPi * d * d);
}

VertexOut VsMain(uint vertexId : SV_VertexID)
{
    VertexOut output;
    output.uv = float2((vertexId << 1) & 2, vertexId & 2);
    output.position = float4(output.uv * float2(2.0, -2.0) + float2(-1.0, 1.0), 0.0, 1.0);
    return output;
}

float4 PsMain(VertexOut input) : SV_Target
{
    const uint face = uint(u_sampling_info.x + 0.5);
    const float alpha = u_sampling_info.y;
    const float levels = u_sampling_info.z;
    const float width = max(u_sampling_info.w, 1.0);
    const float3 n = normalize(FaceDirection(face, input.uv.x * 2.0 - 1.0, input.uv.y * 2.0 - 1.0));
    const uint count = enable_performance_mode != 0 ? 16u : 64u;
    const float texelAngle = 4.0 * kPi / (6.0 * width * width);
    float3 sum = float3(0.0, 0.0, 0.0);
    float weight = 0.0;
    for (uint i = 0; i < count; ++i)
    {
        const float3 h = SampleHalfVector(SamplePoint(i, count), alpha, n);
        const float3 l = 2.0 * dot(n, h) * h - n;
        const float nDotL = dot(n, l);
        if (nDotL <= 0.0) continue;
        const float nDotH = saturate(dot(n, h));
        // With the view along N the pdf of l is D / 4.
        const float sampleAngle = 4.0 / (float(count) * Distribution(nDotH, alpha) + 0.0001);
        const float level = clamp(0.5 * log2(sampleAngle / texelAngle) + 1.0, 0.0, levels);
        sum += s_EnvCube.SampleLevel(s_EnvCube_sampler, l, level).rgb * nDotL;
        weight += nDotL;
    }
    return float4(sum / max(weight, 0.0001), 1.0);
}
