// The temporal resolve of the jittered image against the accumulated history (reprojected
// by the velocity, clipped towards the neighbourhood in YCoCg) and the adaptive sharpening
// of the result.
#include "post_common.hlsli"

cbuffer cbTAA : register(b0)
{
    float4 u_taa_parameter[2];
    float4 u_texture_info[3];
    float4 u_gauss_kernel_2x2;
    float4 u_taa_switches;  // x: upscaling
};

Texture2D s_Scene : register(t0);
SamplerState s_SceneSampler : register(s0);
Texture2D s_Accumulate : register(t1);
SamplerState s_AccumulateSampler : register(s1);
Texture2D s_Velocity : register(t2);
SamplerState s_VelocitySampler : register(s2);

float3 ToYCoCg(float3 c)
{
    return float3(c.r * 0.25 + c.g * 0.5 + c.b * 0.25, c.r * 0.5 - c.b * 0.5, -c.r * 0.25 + c.g * 0.5 - c.b * 0.25);
}

float3 FromYCoCg(float3 c)
{
    return float3(c.x + c.y - c.z, c.x + c.z, c.x - c.y - c.z);
}

float4 Resolve(VertexOut input) : SV_Target
{
    float2 uv = input.uv * u_texture_info[0].xy;
    float2 texel = u_texture_info[0].zw;
    float3 centre = ToYCoCg(s_Scene.Sample(s_SceneSampler, uv).rgb);
    float3 mean = float3(0.0, 0.0, 0.0);
    float3 lo = centre;
    float3 hi = centre;
    for (int y = -1; y <= 1; ++y)
    {
        for (int x = -1; x <= 1; ++x)
        {
            float3 c = ToYCoCg(s_Scene.Sample(s_SceneSampler, uv + float2(x, y) * texel).rgb);
            mean += c;
            lo = min(lo, c);
            hi = max(hi, c);
        }
    }
    mean /= 9.0;
    float2 velocity = s_Velocity.Sample(s_VelocitySampler, uv).xy;
    float3 history = ToYCoCg(s_Accumulate.Sample(s_AccumulateSampler, input.uv - velocity).rgb);
    // Clipping towards the neighbourhood: a clipping scale of 0 (a camera cut) keeps the
    // history unclipped but its weight is then 1 for the current frame anyway.
    float clipScale = u_taa_parameter[0].z;
    float3 extent = (hi - lo) * 0.5 * max(clipScale, 0.0001);
    float3 centreBox = (hi + lo) * 0.5;
    float3 offset = history - centreBox;
    float3 units = abs(offset / max(extent, 0.0001));
    float outside = max(units.x, max(units.y, units.z));
    if (outside > 1.0)
        history = centreBox + offset / outside;
    float speed = length(velocity / texel);
    float range = u_taa_parameter[1].z;
    float motion = range > 0.0 ? saturate((speed - u_taa_parameter[1].x) * range) : 0.0;
    float weight = saturate(u_taa_parameter[0].x + motion * u_taa_parameter[0].y);
    float3 result = lerp(history, centre, weight);
    return float4(saturate(FromYCoCg(result)), 1.0);
}

float4 Sharpen(VertexOut input) : SV_Target
{
    float2 texel = u_texture_info[0].xy;
    float2 uv = input.uv * u_texture_info[2].xy;
    float3 c = s_Scene.Sample(s_SceneSampler, uv).rgb;
    float4 v = float4(s_Velocity.Sample(s_VelocitySampler, uv + float2(-0.5, -0.5) * texel).z,
                      s_Velocity.Sample(s_VelocitySampler, uv + float2(0.5, -0.5) * texel).z,
                      s_Velocity.Sample(s_VelocitySampler, uv + float2(-0.5, 0.5) * texel).z,
                      s_Velocity.Sample(s_VelocitySampler, uv + float2(0.5, 0.5) * texel).z);
    float m = dot(v, 0.25);
    float variance = dot((v - m) * (v - m), 0.25);
    float range = u_texture_info[1].z;
    float k = range > 0.0 ? saturate(1.0 - (variance - u_texture_info[1].x) * range) : 1.0;
    if (u_texture_info[1].w != 0.0)
        return float4(k, k, k, 1.0);
    float3 edges = s_Scene.Sample(s_SceneSampler, uv + float2(texel.x, 0.0)).rgb +
                   s_Scene.Sample(s_SceneSampler, uv - float2(texel.x, 0.0)).rgb +
                   s_Scene.Sample(s_SceneSampler, uv + float2(0.0, texel.y)).rgb +
                   s_Scene.Sample(s_SceneSampler, uv - float2(0.0, texel.y)).rgb;
    return float4(saturate(c + k * u_texture_info[2].z * (4.0 * c - edges)), 1.0);
}
