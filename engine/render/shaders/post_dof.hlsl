// The depth of field: each pixel's blur amount from its distance to the focus range (kept in
// alpha: 0 the nearest blur, 0.5 in focus, 1 the farthest), the image reduced and blurred into
// a bokeh image, and the sharp and blurred images mixed by the blur amount.
#include "post_common.hlsli"

cbuffer cbDoF : register(b0)
{
    float4 u_dof_param[2];              // (centre, half width, foreground limit, background limit), (sky distance)
    float4 u_view_param;                // n f, f, n, n - f
    row_major float4x4 inv_view_proj_matrix;
    float4 u_texture_info;              // texel steps of the pass's inputs
    float4 u_dof_blur_param[2];         // (largest radius, fore bokeh scale, texel x, texel y), (largest luminance)
    float4 u_poisson_dof_filter_param[2];  // (largest radius, radius scale, sky distance), (bias)
    float4 u_switches;                  // x: enhanced fore bokeh, y: weighted downsample
};

Texture2D s_Source : register(t0);
SamplerState s_SourceSampler : register(s0);
Texture2D s_Second : register(t1);
SamplerState s_SecondSampler : register(s1);
Texture2D s_Third : register(t2);
SamplerState s_ThirdSampler : register(s2);

static const float kSkyHeightSpan = 30.0;
static const int kDofDiscTaps = 16;
static const float kGoldenAngle = 2.39996323;

float LinearDepth(float depth)
{
    return -u_view_param.x / (depth * u_view_param.w - u_view_param.z);
}

// Signed blur of a stored amount: -1 the nearest, 0 in focus, 1 the farthest.
float SignedBlur(float stored)
{
    return stored * 2.0 - 1.0;
}

float4 ComputeDepthBlur(VertexOut input) : SV_Target
{
    float2 uv = input.uv;
    float3 colour = clamp(s_Source.SampleLevel(s_SourceSampler, uv, 0.0).rgb, 0.0, kHalfMax);
    float depth = s_Second.SampleLevel(s_SecondSampler, uv, 0.0).r;
    float z = LinearDepth(depth);
    float4 world = mul(float4(uv.x * 2.0 - 1.0, 1.0 - uv.y * 2.0, depth, 1.0), inv_view_proj_matrix);
    float y = world.w != 0.0 ? world.y / world.w : 0.0;
    float h = saturate(y / kSkyHeightSpan);
    float a = u_dof_param[0].x - u_dof_param[0].y;
    float b = u_dof_param[0].x + u_dof_param[0].y;
    float k = z < a ? -saturate((a - z) / (a - u_dof_param[0].z)) : saturate((z - b) / (u_dof_param[0].w - b));
    if (z > u_dof_param[1].x)
        k *= 1.0 - h;
    float t = k * 0.5 + 0.5;
    float w1 = saturate(2.0 - 3.003 * t);
    float w2 = saturate(2.99401 - 2.99401 * t);
    float w3 = saturate(2.99401 * t - 1.99401);
    return float4(colour, w3 + min(1.0 - w1, w2));
}

// A 4 x 4 block as four filtered taps; the weighted form lets blurred texels outweigh sharp
// ones so that focused edges do not bleed into the bokeh, and the enhanced foreground keeps
// the block's nearest blur so that near objects spread over what lies behind them.
float4 Downsample4Dof(VertexOut input) : SV_Target
{
    float2 step = u_texture_info.xy;
    float4 taps[4];
    taps[0] = s_Source.SampleLevel(s_SourceSampler, input.uv + step * float2(-1.0, -1.0), 0.0);
    taps[1] = s_Source.SampleLevel(s_SourceSampler, input.uv + step * float2(1.0, -1.0), 0.0);
    taps[2] = s_Source.SampleLevel(s_SourceSampler, input.uv + step * float2(-1.0, 1.0), 0.0);
    taps[3] = s_Source.SampleLevel(s_SourceSampler, input.uv + step * float2(1.0, 1.0), 0.0);
    float3 sum = 0.0;
    float weights = 0.0;
    float blur = 0.0;
    float nearest = 1.0;
    for (int i = 0; i < 4; ++i)
    {
        float w = u_switches.y != 0.0 ? abs(SignedBlur(taps[i].a)) + 0.001 : 1.0;
        sum += taps[i].rgb * w;
        weights += w;
        blur += taps[i].a * 0.25;
        nearest = min(nearest, taps[i].a);
    }
    return float4(sum / weights, u_switches.x != 0.0 ? nearest : blur);
}

// The circular bokeh: taps spread over a disc as wide as the pixel's blur, bright taps held
// below the largest luminance so single highlights do not flood the disc.
float4 DofBlur(VertexOut input) : SV_Target
{
    float4 centre = s_Source.SampleLevel(s_SourceSampler, input.uv, 0.0);
    float signedBlur = SignedBlur(centre.a);
    float scale = signedBlur < 0.0 && u_switches.x != 0.0 ? u_dof_blur_param[0].y : 1.0;
    float radius = abs(signedBlur) * u_dof_blur_param[0].x * scale;
    float limit = max(u_dof_blur_param[1].x, 0.0);
    float3 sum = 0.0;
    for (int i = 0; i < kDofDiscTaps; ++i)
    {
        float r = sqrt((float(i) + 0.5) / float(kDofDiscTaps)) * radius;
        float angle = float(i) * kGoldenAngle;
        float2 offset = float2(cos(angle), sin(angle)) * r * u_dof_blur_param[0].zw;
        float3 tap = s_Source.SampleLevel(s_SourceSampler, input.uv + offset, 0.0).rgb;
        float luminance = dot(tap, kLuminanceWeights);
        sum += luminance > limit && luminance > 0.0 ? tap * (limit / luminance) : tap;
    }
    return float4(sum / float(kDofDiscTaps), centre.a);
}

static const float2 kPoissonTaps[8] = {
    float2(0.0, 0.0), float2(0.527, -0.085), float2(-0.040, 0.536), float2(-0.670, -0.179),
    float2(0.420, 0.643), float2(-0.203, -0.870), float2(0.962, -0.194), float2(-0.472, 0.898)};

// The sharp image and the bokeh image mixed: a pixel takes the bokeh by its own blur, and by
// the bokeh's foreground blur that spreads over it from near objects.
float4 CombineDof(VertexOut input) : SV_Target
{
    float2 uv = input.uv;
    float4 sharp = s_Source.SampleLevel(s_SourceSampler, uv, 0.0);
    float own = SignedBlur(sharp.a);
    float spread = saturate(-SignedBlur(s_Second.SampleLevel(s_SecondSampler, uv, 0.0).a));
    float amount = max(abs(own), spread);
    float radius = amount * u_poisson_dof_filter_param[0].x * u_poisson_dof_filter_param[0].y;
    float3 bokeh = 0.0;
    for (int i = 0; i < 8; ++i)
        bokeh += s_Second.SampleLevel(s_SecondSampler, uv + kPoissonTaps[i] * radius * u_texture_info.zw, 0.0).rgb;
    bokeh *= 0.125;
    float mixing = saturate(amount * u_poisson_dof_filter_param[1].x);
    return float4(lerp(sharp.rgb, bokeh, mixing), 1.0);
}
