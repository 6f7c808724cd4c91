// Screen-space reflections: each half-size pixel's reflected ray marched through the depth
// pyramid (coarser levels where the ray passes far in front of the surfaces, finer where it
// nears them), then the reflected colour fetched through the hits and blended with the last
// frame's reflections.
#include "post_common.hlsli"

cbuffer cbRealtimeLocalReflection : register(b0)
{
    row_major float4x4 view_matrix;
    row_major float4x4 proj_matrix;
    row_major float4x4 inv_proj_matrix;
    row_major float4x4 inv_view_matrix;
    float4 u_screenParam[2];    // (rays / pyramid, rays size), (view / reflections, rays size)
    float4 u_rlrParam[2];       // (-2 / largest roughness, sky, thickness, steps), (0, plane normal distance, reuse)
    float4 u_jitter_offset;
    float4 u_frame_ratio;       // xy: the last frame's view over this frame's
    float4 u_pyramid_levels;    // x: the depth pyramid's level count
};

Texture2D s_HighDepth : register(t0);
SamplerState s_HighDepthSampler : register(s0);
Texture2D s_GBuffer1 : register(t1);
SamplerState s_GBuffer1Sampler : register(s1);
Texture2D s_GBuffer3 : register(t2);
SamplerState s_GBuffer3Sampler : register(s2);
Texture2D s_Hiz : register(t3);
SamplerState s_HizSampler : register(s3);
Texture2D s_Source : register(t4);
SamplerState s_SourceSampler : register(s4);
Texture2D s_PreRlr : register(t5);
SamplerState s_PreRlrSampler : register(s5);
Texture2D s_Rayuv : register(t6);
SamplerState s_RayuvSampler : register(s6);

static const uint kRlrMaxIterations = 256;
static const float kRlrStartTexels = 1.5;

float RlrSign(float v)
{
    return v >= 0.0 ? 1.0 : -1.0;
}

float3 RlrWorldNormal(float2 uv)
{
    float2 e = s_GBuffer1.SampleLevel(s_GBuffer1Sampler, uv, 0.0).xy * 2.0 - 1.0;
    float ny = 1.0 - abs(e.x) - abs(e.y);
    float3 n = ny >= 0.0 ? float3(e.x, ny, e.y)
                         : float3(RlrSign(e.x) * (1.0 - abs(e.y)), ny, RlrSign(e.y) * (1.0 - abs(e.x)));
    return normalize(n);
}

float3 RlrViewPosition(float2 uv, float depth)
{
    float4 p = mul(float4(uv.x * 2.0 - 1.0, 1.0 - uv.y * 2.0, depth, 1.0), inv_proj_matrix);
    return p.xyz / p.w;
}

float RlrStoredDepth(float viewZ)
{
    float4 clip = mul(float4(0.0, 0.0, viewZ, 1.0), proj_matrix);
    return clip.z / clip.w;
}

float PyramidDepth(float2 uv, float level)
{
    return s_Hiz.SampleLevel(s_HizSampler, uv * u_screenParam[0].xy, level).g;
}

float4 ScreenSpaceReflection(VertexOut input) : SV_Target
{
    float2 size = u_screenParam[0].zw;
    float2 uv = input.uv;
    float roughness = max(s_GBuffer3.SampleLevel(s_GBuffer3Sampler, uv, 0.0).x, 0.001);
    float k = saturate(2.0 + u_rlrParam[0].x * roughness);
    float steps = u_rlrParam[0].w;
    if (!(k > 0.0) || !(s_HighDepth.SampleLevel(s_HighDepthSampler, uv, 0.0).r > 0.0) || !(steps >= 1.0))
        return float4(0.0, 0.0, 0.0, 0.0);

    float2 uv0 = uv + 1.5 * u_jitter_offset.xy / size;
    float d0 = PyramidDepth(uv0, 0.0);
    float3 P = RlrViewPosition(uv0, d0);
    float3 W = mul(float4(P, 1.0), inv_view_matrix).xyz;
    float3 Ng = RlrWorldNormal(uv);
    float3 Nf = normalize(cross(ddy_coarse(W), ddx_coarse(W)));
    float planeDistance = u_rlrParam[1].y;
    float t = planeDistance > 0.0 ? smoothstep(0.0, 1.0, saturate(-P.z / planeDistance)) : 1.0;
    float3 Nw = normalize(Ng + (Nf - Ng) * t);
    float3 N = normalize(mul(float4(Nw, 0.0), view_matrix).xyz);

    float3 V = normalize(P);
    float3 R = V - 2.0 * dot(V, N) * N;
    // A ray towards the camera is cut before it reaches the eye plane.
    float reach = R.z > 0.0 ? min(1.0, -P.z * 0.9 / R.z) : 1.0;
    float4 clip = mul(float4(P + R * reach, 1.0), proj_matrix);
    float2 uv1 = (clip.xy / clip.w * float2(0.5, -0.5) + 0.5) * u_screenParam[1].xy;
    float d1 = clip.z / clip.w;
    float3 dir = float3(uv1 - uv0 + 0.0000001, d1 - d0);

    // The march leaves the pixel's own block first: the pyramid keeps the nearest depth of
    // each block, which the ray, starting on the surface, would meet at once.
    float3 pos = float3(uv0, d0) + dir * (kRlrStartTexels / max(max(abs(dir.x) * size.x, abs(dir.y) * size.y), 1e-6));
    int level = 0;
    int topLevel = max(int(u_pyramid_levels.x) - 1, 0);
    bool hit = false;
    bool sky = false;
    uint count = min(uint(steps), kRlrMaxIterations);
    for (uint i = 0; i < count; ++i)
    {
        float2 cells = size / exp2(float(level));
        float2 cell = floor(pos.xy * cells);
        float2 boundary = (cell + step(0.0, dir.xy)) / cells + sign(dir.xy) * (0.5 / size);
        float2 across = (boundary - pos.xy) / dir.xy;
        float3 next = pos + dir * max(min(across.x, across.y), 0.0);
        // The cell the ray crosses now: its nearest stored depth against the ray's farthest
        // point in it.
        float stored = PyramidDepth((cell + 0.5) / cells, float(level));
        float rayFar = min(pos.z, next.z);
        if (stored >= rayFar || stored <= 0.0)
        {
            if (level > 0)
            {
                --level;
                continue;
            }
            if (stored <= 0.0)
            {
                hit = true;
                sky = true;
                pos = float3(pos.xy, 0.0);
                break;
            }
            // The pyramid holds the block's nearest depth: the scene's own depth at the texel
            // tells whether the ray really goes behind the surface here.
            float actual = s_HighDepth.SampleLevel(s_HighDepthSampler, (cell + 0.5) / cells, 0.0).r;
            if (actual < rayFar)
            {
                if (any(next.xy < 0.0) || any(next.xy > 1.0))
                    break;
                pos = next;
                level = min(level + 1, topLevel);
                continue;
            }
            stored = actual;
            // Behind a surface in this texel: where the ray meets its depth. A hit unless the
            // ray passed behind a thin object (beyond its depth grown by the thickness).
            float meet = abs(dir.z) > 1e-8 ? saturate((stored - pos.z) / (next.z - pos.z)) : 0.0;
            float3 at = pos + (next - pos) * meet;
            float thick = RlrStoredDepth(RlrViewPosition(at.xy, stored).z * (1.0 + u_rlrParam[0].z));
            if (max(pos.z, next.z) < thick)
            {
                pos = next;
                continue;
            }
            hit = true;
            pos = at;
            break;
        }
        if (any(next.xy < 0.0) || any(next.xy > 1.0))
            break;
        pos = next;
        level = min(level + 1, topLevel);
    }
    if (!hit)
        return float4(0.0, 0.0, 0.0, 0.0);
    float2 edge = abs(pos.xy * 2.0 - 1.0);
    float m = max(edge.x, edge.y);
    float confidence = smoothstep(0.0, 1.0, saturate((m - 1.0) / (0.9 - 1.0)));
    if (sky && u_rlrParam[0].y < 0.5)
        confidence = 0.0;
    return float4(pos.xy - uv0, pos.z, confidence);
}

float3 RlrSceneAt(float2 p)
{
    float2 motion = s_GBuffer1.SampleLevel(s_GBuffer1Sampler, p, 0.0).zw * 0.25 * 2.0 / u_screenParam[0].zw;
    return s_Source.SampleLevel(s_SourceSampler, (p - motion) * u_frame_ratio.xy, 0.0).rgb;
}

float4 SsrResolve(VertexOut input) : SV_Target
{
    float2 uv = input.uv;
    float4 ray = s_Rayuv.SampleLevel(s_RayuvSampler, uv, 0.0);
    float2 hitUv = uv + ray.xy;
    float w = saturate(1.0 / (abs(s_HighDepth.SampleLevel(s_HighDepthSampler, hitUv, 0.0).r - ray.z) + 0.00001)) * ray.w;
    float2 q = uv * u_screenParam[0].zw;
    float2 e = 2.0 * floor(q) + 1.0 - 2.0 * u_jitter_offset.xy - 2.0 * q;
    w *= smoothstep(0.0, 1.0, saturate((length(e) - 2.8) / (1.4 - 2.8)));
    float3 here = RlrSceneAt(uv);
    float4 current = float4(here + (RlrSceneAt(hitUv) - here) * w, w);
    float4 previous = s_PreRlr.SampleLevel(s_PreRlrSampler, uv * u_frame_ratio.xy, 0.0);
    return clamp(current + (previous - current) * u_rlrParam[1].z, 0.0, 1024.0);
}
