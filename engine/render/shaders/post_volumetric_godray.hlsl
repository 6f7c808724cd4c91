// Volumetric light shafts at half size: the scene depth reduced to half size, the view rays
// marched through it with single scattering of the sun (a Henyey-Greenstein phase and
// energy-conserving steps), optionally shadowed by the cascades and the cloud shadow, and of
// the local lights the steps pass through, blurred by depth and added to the picture by a
// depth-aware upsampling.
#include "post_common.hlsli"

#ifndef USE_SHADOWMAP
#define USE_SHADOWMAP 0
#endif

cbuffer cbGodray : register(b0)
{
    float4 u_texture_info;
    float4 u_godray_parameter[4];
    float4 u_eye_position;
    float4 u_cloud_shadow_param;          // coverage half width, least value, on
    row_major float4x4 inv_proj_matrix;
    row_major float4x4 inv_view_matrix;
    float4 u_lightDirection;              // towards the light
    float4 u_lightColor;
    row_major float4x4 shadow_view_matrix;
    float4 shadow_camera_view_matrix_third_row;
    float4 shadow_map_parameter;          // y: the cascade count
    float4 shadow_cascade_offset[4];
    float4 shadow_cascade_scale[4];
    float4 shadow_cascade_frustums_eye_space_depth;
    float4 u_local_lights_bound;          // x: 1 when the local lights' buffer is bound
};

// The local lights: a header (x: the count), then per light its colour; position and squared
// radius; the direction a spot light shines; its cone's start cosine and scale.
cbuffer cb_local_light_context_data : register(b1)
{
    float4 g_local_light_count;
    row_major float4x4 g_local_light_data[1000];
};

Texture2D s_DepthBuffer : register(t0);
SamplerState s_DepthBufferSampler : register(s0);
Texture2D s_Second : register(t1);
SamplerState s_SecondSampler : register(s1);
Texture2D s_Third : register(t2);
SamplerState s_ThirdSampler : register(s2);
Texture2DArray s_ShadowMap : register(t3);
SamplerState s_ShadowMapSampler : register(s3);

static const float kFourPi = 12.5664;
static const float kDepthSimilarity = 512.0;
static const float kBlurWeights[5] = {0.15317, 0.144893, 0.122649, 0.092902, 0.06297};
static const float kDitherPattern[16] = {0.0, 0.5, 0.125, 0.625, 0.75, 0.25, 0.875, 0.375,
                                         0.1875, 0.6875, 0.0625, 0.5625, 0.9375, 0.4375, 0.8125, 0.3125};
static const float kCloudFade = 0.4142;

float Depth(float2 uv)
{
    return s_DepthBuffer.SampleLevel(s_DepthBufferSampler, uv, 0.0).r;
}

// The smallest of four depths half a texel apart.
float4 BilateralWeight(VertexOut input) : SV_Target
{
    float2 h = u_texture_info.xy * 0.5;
    float a = Depth(input.uv);
    float b = Depth(input.uv + float2(h.x, 0.0));
    float c = Depth(input.uv + float2(0.0, h.y));
    float d = Depth(input.uv + h);
    float lo = min(min(a, b), min(c, d));
    float hi = max(max(a, b), max(c, d));
    return float4(lo, hi, lo, hi);
}

float Visibility(float3 world)
{
#if USE_SHADOWMAP
    float v = 1.0;
    float3 q = mul(float4(world, 1.0), shadow_view_matrix).xyz;
    float z = -dot(shadow_camera_view_matrix_third_row, float4(world, 1.0));
    int count = int(min(shadow_map_parameter.y, 4.0));
    int c = int(dot(float4(shadow_cascade_frustums_eye_space_depth < z), 1.0));
    if (c < count)
    {
        float3 p = q * shadow_cascade_scale[c].xyz + shadow_cascade_offset[c].xyz;
        if (all(p >= 0.0) && all(p < 1.0))
            v = s_ShadowMap.SampleLevel(s_ShadowMapSampler, float3(p.xy, c), 0.0).r >= p.z ? 1.0 : 0.0;
    }
    if (u_cloud_shadow_param.z > 0.0)
    {
        float2 plane = world.xz / u_cloud_shadow_param.x;
        float cloud = max(s_Second.SampleLevel(s_SecondSampler, plane * 0.5 + 0.5, 0.0).r, u_cloud_shadow_param.y);
        cloud = lerp(cloud, 1.0, saturate((length(plane) - 1.0) / kCloudFade));
        v *= cloud;
    }
    return v;
#else
    return 1.0;
#endif
}

static const float kLocalLightMinRadius = 0.001;
static const float kLocalLightMinStep = 0.0001;
static const float kLocalLightMinDistanceSquared = 0.1;
static const float kLocalLightMinSpot = 1e-6;
static const float kLocalLightCapacity = 1000.0;

float HenyeyGreenstein(float g, float cosTheta)
{
    return (1.0 - g * g) / max(kFourPi * pow(max(1.0 + g * g - 2.0 * g * cosTheta, 0.0), 1.5), 1e-8);
}

// The light the local lights scatter into one step: for each light whose sphere the step
// crosses, its colour over the squared distance, by the share of the step inside the sphere,
// fading to nothing at its radius, times the phase at the crossing and a spot light's cone.
float3 LocalLightsAlong(float3 start, float3 stepVector, float3 ray, float g)
{
    float3 sum = 0.0;
    float a = dot(stepVector, stepVector);
    if (u_local_lights_bound.x <= 0.0 || a <= kLocalLightMinStep)
        return sum;
    float count = min(g_local_light_count.x, kLocalLightCapacity);
    for (float k = 0.0; k < count; k += 1.0)
    {
        row_major float4x4 light = g_local_light_data[uint(k)];
        float radius = max(sqrt(max(light[1].w, 0.0)), kLocalLightMinRadius);
        float3 o = start - light[1].xyz;
        float b = dot(o, stepVector);
        float c = dot(o, o) - radius * radius;
        float discriminant = b * b - a * c;
        if (discriminant < 0.0)
            continue;
        float root = sqrt(discriminant);
        float t0 = saturate((-b - root) / a);
        float t1 = saturate((-b + root) / a);
        if (t1 <= t0)
            continue;
        float distance = length(o);
        float3 middle = o + stepVector * ((t0 + t1) * 0.5);
        float cosTheta = dot(ray, normalize(-middle));
        float spot = 1.0;
        if (light[3].x > 0.0)
        {
            spot = saturate((dot(light[2].xyz, normalize(o)) - light[3].x) * light[3].y);
            spot = spot * spot;
            if (spot < kLocalLightMinSpot)
                spot = 0.0;
        }
        sum += light[0].rgb / kFourPi * (t1 - t0) / max(dot(o, o), kLocalLightMinDistanceSquared) *
               saturate(1.0 - distance / radius) * HenyeyGreenstein(g, cosTheta) * spot;
    }
    return sum;
}

float4 GodrayPs(VertexOut input) : SV_Target
{
    uint2 pixel = uint2(input.uv * u_godray_parameter[1].zw);
    float t = kDitherPattern[(pixel.x % 4) * 4 + (pixel.y % 4)];
    float depth = Depth(input.uv);
    float4 clip = float4(input.uv.x * 2.0 - 1.0, 1.0 - input.uv.y * 2.0, depth, 1.0);
    float4 view = mul(clip, inv_proj_matrix);
    float3 P = view.xyz / view.w;
    float d = -P.z;
    float N = trunc(u_godray_parameter[1].x);
    float R = u_godray_parameter[3].z;
    // A point behind the camera or no march at all: nothing scattered, nothing absorbed.
    if (!(d > 0.0) || !(N >= 1.0) || !(R > 0.0))
        return float4(0.0, 0.0, 0.0, 1.0);
    float3 E;
    float D;
    float stepLength;
    float steps;
    if (u_godray_parameter[2].w == 0.0)
    {
        D = min(d, R);
        E = P * (D / d);
        stepLength = D / N;
        steps = N;
    }
    else
    {
        E = P * (R / d);
        D = d;
        stepLength = R / N;
        steps = min(N, trunc(N * d / R) + 1.0);
    }
    float3 stepVector = mul(float4(E / N, 0.0), inv_view_matrix).xyz;
    float3 camera = inv_view_matrix[3].xyz;
    float3 position = camera + stepVector * t;
    float span = D - stepLength * t;

    float3 ray = normalize(stepVector);
    float g = u_godray_parameter[3].y;
    float cosTheta = dot(ray, normalize(u_lightDirection.xyz));
    float phase = HenyeyGreenstein(g, cosTheta);
    float3 colour = u_godray_parameter[0].rgb * u_lightColor.rgb * phase;
    float density = u_godray_parameter[3].x;

    float3 sum = 0.0;
    float3 transmittance = 1.0;
    for (float i = 0.0; i < steps; i += 1.0)
    {
        if (span <= 0.0)
            break;
        float stepSpan = stepLength;
        if (span < stepLength)
        {
            stepSpan = span;
            span = 0.0;
        }
        else
        {
            span -= stepLength;
        }
        float fraction = stepSpan / stepLength;
        float3 S = colour * Visibility(position + stepVector * (0.5 * fraction)) +
                   LocalLightsAlong(position, stepVector * fraction, ray, g);
        float3 sigma = float3(S.r >= 1e-5 ? max(density, 1e-7) : density, S.g >= 1e-5 ? max(density, 1e-7) : density,
                              S.b >= 1e-5 ? max(density, 1e-7) : density);
        float3 extinction = exp(-sigma * stepSpan);
        sum += transmittance * (S - S * extinction) / max(sigma, 1e-8);
        transmittance *= extinction;
        position += stepVector * fraction;
    }
    return float4(sum, dot(transmittance, kLuminanceWeights));
}

// Nine taps along one axis, those at other depths weighed down.
float4 BilateralBlur(VertexOut input) : SV_Target
{
    float centreDepth = Depth(input.uv);
    float4 sum = s_Second.SampleLevel(s_SecondSampler, input.uv, 0.0) * kBlurWeights[0];
    float weights = kBlurWeights[0];
    for (int i = 1; i <= 4; ++i)
    {
        for (int side = -1; side <= 1; side += 2)
        {
            float2 uv = input.uv + u_texture_info.xy * float(i * side);
            float w = kBlurWeights[i] * saturate(1.0 - kDepthSimilarity * abs(Depth(uv) - centreDepth));
            sum += s_Second.SampleLevel(s_SecondSampler, uv, 0.0) * w;
            weights += w;
        }
    }
    return sum / weights;
}

// The four nearest half-size texels, bilinearly and by how near their depth lies to the
// pixel's; the rays only add light, the picture's alpha stays.
float4 BilateralUpsampling(VertexOut input) : SV_Target
{
    int2 pixel = int2(input.position.xy);
    int2 halfPixel = pixel / 2;
    int2 toward = int2((pixel.x & 1) != 0 ? 1 : -1, (pixel.y & 1) != 0 ? 1 : -1);
    float fullDepth = s_DepthBuffer.Load(int3(pixel, 0)).r;
    int2 size = int2(u_texture_info.zw) / 2;
    const int2 offsets[4] = {int2(0, 0), int2(toward.x, 0), int2(0, toward.y), toward};
    const float bilinear[4] = {9.0 / 16.0, 3.0 / 16.0, 3.0 / 16.0, 1.0 / 16.0};
    float3 sum = 0.0;
    float weights = 0.0;
    for (int i = 0; i < 4; ++i)
    {
        int2 texel = clamp(halfPixel + offsets[i], int2(0, 0), max(size - 1, int2(0, 0)));
        float halfDepth = s_Second.Load(int3(texel, 0)).r;
        float w = bilinear[i] / (abs(fullDepth - halfDepth) + 1e-05);
        sum += s_Third.Load(int3(texel, 0)).rgb * w;
        weights += w;
    }
    return float4(min(sum / weights, kHalfMax), 0.0);
}
