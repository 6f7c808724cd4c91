// The clouds' shadow on the ground into the alpha channel of the occlusion target: the
// cloud-shadow texture over the covered square around the world's origin, fading to none
// beyond it.
#include "post_common.hlsli"

cbuffer cbCloudShadow : register(b0)
{
    float4 u_cloud_shadow_param;   // coverage half width, least value, texture bound
    row_major float4x4 inv_view_proj_matrix;
    float4 u_viewport_info;        // view size, texture-coordinate scale
};

Texture2D s_DepthBuffer : register(t0);
SamplerState s_DepthBufferSampler : register(s0);
Texture2D s_CloudShadow : register(t1);
SamplerState s_CloudShadowSampler : register(s1);

static const float kCloudFadeWidth = 0.4142;

float4 CloudShadow(VertexOut input) : SV_Target
{
    float2 uv = input.uv;
    float d = s_DepthBuffer.SampleLevel(s_DepthBufferSampler, uv, 0.0).r;
    // Nothing drawn there, or no shadow to read: unshadowed.
    if (d <= 0.0 || u_cloud_shadow_param.z == 0.0)
        return float4(1.0, 1.0, 1.0, 1.0);
    float2 ndc = uv * u_viewport_info.zw * float2(2.0, -2.0) + float2(-1.0, 1.0);
    float4 world = mul(float4(ndc, d, 1.0), inv_view_proj_matrix);
    float2 q = world.xz / world.w / u_cloud_shadow_param.x;
    float c = max(s_CloudShadow.SampleLevel(s_CloudShadowSampler, q * 0.5 + 0.5, 0.0).r, u_cloud_shadow_param.y);
    float f = saturate((length(q) - 1.0) / kCloudFadeWidth);
    return float4(1.0, 1.0, 1.0, c + (1.0 - c) * f);
}
