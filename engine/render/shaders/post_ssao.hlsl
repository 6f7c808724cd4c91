// Ambient occlusion of the G-buffer into the red channel of the occlusion target: the plain
// screen-space form (five directions, both ways, around the view-space point), and the
// horizon-based form with the contact shadows marched towards the light.
#include "post_common.hlsli"

cbuffer cbSSAO : register(b0)
{
    float4 u_ssao_screen_info[2];
    float4 u_ssao_factor[4];
    float4 u_sampleDirections[32];
    row_major float4x4 view_matrix;
    row_major float4x4 proj_matrix;
    row_major float4x4 inv_view_proj_matrix;
    float4 u_view_param;       // n f, f, n, n - f
    float4 u_viewport_info;    // view size, texture-coordinate scale
    float4 u_lightDirection;   // towards the light, view space
    float4 u_switches;         // x: horizon, y: contact shadows
};

Texture2D s_DepthBuffer : register(t0);
SamplerState s_DepthBufferSampler : register(s0);
Texture2D s_GBuffer0 : register(t1);
SamplerState s_GBuffer0Sampler : register(s1);
Texture2D s_GBuffer1 : register(t2);
SamplerState s_GBuffer1Sampler : register(s2);

static const float2 kSsaoDirections[5] = {float2(0.156434, 0.987688), float2(0.987688, 0.156434),
                                          float2(0.45399, -0.891007), float2(-0.707107, -0.707107),
                                          float2(-0.891006, 0.453991)};

float SsaoSign(float v)
{
    return v >= 0.0 ? 1.0 : -1.0;
}

float3 ViewNormal(float2 uv)
{
    float2 e = s_GBuffer1.SampleLevel(s_GBuffer1Sampler, uv, 0.0).xy * 2.0 - 1.0;
    float ny = 1.0 - abs(e.x) - abs(e.y);
    float3 n = ny >= 0.0 ? float3(e.x, ny, e.y)
                         : float3(SsaoSign(e.x) * (1.0 - abs(e.y)), ny, SsaoSign(e.y) * (1.0 - abs(e.x)));
    return normalize(mul(float4(normalize(n), 0.0), view_matrix).xyz);
}

float StoredDepth(float2 uv)
{
    return s_DepthBuffer.SampleLevel(s_DepthBufferSampler, uv, 0.0).r;
}

float3 ViewPosition(float2 uv, float depth)
{
    float2 ndc = uv * u_viewport_info.zw * float2(2.0, -2.0) + float2(-1.0, 1.0);
    float4 world = mul(float4(ndc, depth, 1.0), inv_view_proj_matrix);
    return mul(float4(world.xyz / world.w, 1.0), view_matrix).xyz;
}

// Where a view-space point lands: its reading coordinate and its clip-space position.
float2 ScreenOf(float3 p, out float2 ndc)
{
    float4 clip = mul(float4(p, 1.0), proj_matrix);
    ndc = clip.xy / clip.w;
    return saturate(ndc * float2(0.5, -0.5) + 0.5) * u_ssao_screen_info[0].zw;
}

float4 SsaoPs(VertexOut input) : SV_Target
{
    float2 uv = input.uv;
    float d = StoredDepth(uv);
    // Nothing drawn there, no camera depth or no radius to search: no occlusion.
    if (d <= 0.0 || u_view_param.x <= 0.0 || u_ssao_factor[1].x <= 0.0 || proj_matrix[0].x == 0.0 ||
        u_ssao_screen_info[1].x == 0.0)
        return float4(1.0, 1.0, 1.0, 1.0);
    float z = -u_view_param.x / (d * u_view_param.w - u_view_param.z);
    float3 n = ViewNormal(uv);
    float3 P = ViewPosition(uv, d) + n * (u_ssao_factor[0].y * z);
    float s = u_ssao_factor[1].x;
    float p = proj_matrix[0].x;
    float a = u_ssao_screen_info[1].x;
    float sum = 0.0001;
    float weights = 0.0001;
    for (int i = 0; i < 5; ++i)
    {
        float3 offset = float3(s * kSsaoDirections[i].y / p, s * kSsaoDirections[i].x / (a * p), 0.0);
        for (int side = -1; side <= 1; side += 2)
        {
            float2 ndc;
            float2 q = ScreenOf(P + offset * float(side), ndc);
            float3 S = ViewPosition(q, StoredDepth(q));
            float3 v = S - P;
            float c = saturate(dot(v, n) / max(length(v), 1e-6));
            float o = (1.0 - c) * (1.0 - c);
            o = o + (1.0 - o) * saturate(abs(S.z - P.z) * u_ssao_factor[0].z);
            float w = saturate(1.0 + (S.z - P.z) * p / (2.0 * s));
            if (abs(ndc.x) >= 1.0 || abs(ndc.y) >= 1.0)
                w = 0.0;
            sum += w * o;
            weights += w;
        }
    }
    float ao = saturate(sum / weights);
    float f = saturate(z * u_ssao_factor[1].y + u_ssao_factor[1].z);
    ao = ao + (1.0 - ao) * f;
    float result = 1.0 - u_ssao_factor[0].w * (1.0 - pow(abs(ao), u_ssao_factor[0].x));
    return float4(result, 1.0, 1.0, 1.0);
}

// The horizon search: along each direction the highest rise of the surface over the tangent
// plane within the radius darkens the pixel by the falloff; the contact shadow marches a
// short ray towards the light and darkens where the depth passes in front of it.
float4 HbaoSssPs(VertexOut input) : SV_Target
{
    float2 uv = input.uv;
    float d = StoredDepth(uv);
    if (d <= 0.0 || u_view_param.x <= 0.0)
        return float4(1.0, 1.0, 1.0, 1.0);
    float3 n = ViewNormal(uv);
    float3 P = ViewPosition(uv, d);
    float result = 1.0;
    if (u_switches.x != 0.0)
    {
        int rays = int(u_ssao_factor[0].w);
        int steps = clamp(int(u_ssao_factor[1].x), 1, 16);
        float radius = max(u_ssao_factor[1].y, 1e-4);
        float occlusion = 0.0;
        for (int r = 0; r < rays; ++r)
        {
            float horizon = 0.0;
            for (int k = 1; k <= steps; ++k)
            {
                float3 along = float3(u_sampleDirections[r].xy, 0.0) * (radius * float(k) / float(steps));
                float2 ndc;
                float2 q = ScreenOf(P + along, ndc);
                float3 v = ViewPosition(q, StoredDepth(q)) - P;
                float distance = length(v);
                if (distance <= 1e-4)
                    continue;
                float rise = dot(v, n) / distance - u_ssao_factor[0].y;
                float falloff = saturate(1.0 - distance * u_ssao_factor[0].z / radius);
                horizon = max(horizon, saturate(rise) * falloff);
            }
            occlusion += horizon;
        }
        float ao = rays > 0 ? 1.0 - occlusion / float(rays) : 1.0;
        result *= pow(saturate(ao), max(u_ssao_factor[0].x, 0.0));
    }
    if (u_switches.y != 0.0)
    {
        int count = clamp(int(u_ssao_factor[2].z), 0, 32);
        float3 toward = normalize(u_lightDirection.xyz) * (u_ssao_factor[2].y / max(float(count), 1.0));
        float shadow = 0.0;
        for (int k = 1; k <= count; ++k)
        {
            float3 marchPoint = P + toward * float(k);
            float2 ndc;
            float2 q = ScreenOf(marchPoint, ndc);
            float depthThere = ViewPosition(q, StoredDepth(q)).z;
            float gap = depthThere - marchPoint.z - u_ssao_factor[2].w;
            if (gap > 0.0 && gap < u_ssao_factor[3].w)
                shadow = 1.0;
        }
        float fade = saturate((-P.z - u_ssao_factor[3].x) / max(u_ssao_factor[3].z - u_ssao_factor[3].x, 1e-4));
        result *= 1.0 - shadow * u_ssao_factor[3].y * (1.0 - fade);
    }
    return float4(result, 1.0, 1.0, 1.0);
}
