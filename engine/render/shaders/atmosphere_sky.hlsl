// The sky drawn from the precomputed scattering tables: into the latitude-longitude map, at
// screen resolution behind the scene, the sun's irradiance at the ground, and the pass that
// spreads the latitude-longitude map over the view.

cbuffer cSky : register(b0)
{
    float4 cAtmosphere[14];
    float4 sky_k;
    float4 sun_k;
    float4 camera;
    float4 earth_center;
    float4 sun_direction;
    float4 sun_size;
    float4 screen_size;
    float4 white_point;
    float4 moon_direction;
    float4 moon_size;
    float4 night_param;
    // The switches as bits of lane 0: 1 clouds, 2 animated clouds, 4 scattering, 8 light
    // shafts, 16 atmospheric height fog, 32 screen resolution, 64 post effects, 128 limit y.
    float4 sky_switches;
    float4 u_cameraPosition;
    row_major float4x4 inv_view_proj_matrix;
    float4 u_viewport_info;
};

#include "atmosphere_common.hlsli"

Texture2D<float4> tex_sam_transmittance : register(t0);
Texture3D<float4> tex_sam_scattering : register(t1);
Texture2D<float4> tex_sam_hdr : register(t2);
Texture2D<float4> tex_sam_depth : register(t3);
Texture2D<float4> tex_sam_cloud : register(t4);
Texture2D<float4> tex_sam_fog_noise : register(t5);
Texture2D<float4> tex_sam_irradiance : register(t6);
Texture2D<float4> tex_sam_moon : register(t7);
SamplerState sam_transmittance : register(s0);
SamplerState sam_scattering : register(s1);
SamplerState sam_cloud : register(s4);

static const uint kSwitchCloud = 1;
static const uint kSwitchScreen = 32;
static const uint kSwitchLimitY = 128;
static const float kLimitedCameraHeight = 1000.0;

struct VertexOut
{
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
};

bool SkySwitch(uint bit) { return (uint(sky_switches.x + 0.5) & bit) != 0; }

// The full-screen triangle at depth 0: with the reversed depth buffer cleared to 0 and a
// greater-or-equal test, the sky covers exactly the pixels no geometry wrote.
VertexOut SkyVs(uint vertexId : SV_VertexID)
{
    VertexOut output;
    output.uv = float2((vertexId << 1) & 2, vertexId & 2);
    output.position = float4(output.uv * float2(2.0, -2.0) + float2(-1.0, 1.0), 0.0, 1.0);
    return output;
}

// The scattered light along `view` from `position` (relative to the planet's centre), with
// the ray treated as never meeting the ground, and its transmittance.
float3 SkyRadiance(Atmosphere a, float3 position, float3 view, float3 light, out float3 transmittance)
{
    float r = length(position);
    float rMu = dot(position, view);
    float distanceToTop = -rMu - sqrt(rMu * rMu - r * r + a.topRadius * a.topRadius);
    if (distanceToTop > 0.0)
    {
        position = position + view * distanceToTop;
        r = a.topRadius;
        rMu += distanceToTop;
    }
    else if (r > a.topRadius)
    {
        transmittance = float3(1.0, 1.0, 1.0);
        return float3(0.0, 0.0, 0.0);
    }
    float mu = rMu / r;
    float muS = dot(position, light) / r;
    float nu = dot(view, light);
    transmittance = TransmittanceToTop(tex_sam_transmittance, sam_transmittance, a, r, mu);
    float4 combined = SampleScatteringTable(tex_sam_scattering, sam_scattering, a, r, mu, muS, nu, false);
    // The single Mie term, kept as its red channel in alpha, rebuilt for all three.
    float3 singleMie = float3(0.0, 0.0, 0.0);
    if (combined.r > 0.0)
    {
        singleMie = combined.rgb * combined.a / combined.r * (a.rayleighScattering.r / a.mieScattering.r) *
                    (a.mieScattering / a.rayleighScattering);
    }
    return combined.rgb * RayleighPhase(nu) + singleMie * MiePhase(a.miePhaseG, nu);
}

float3 SunLimbDarkening(float mu)
{
    const float3 a0 = float3(0.34685, 0.26073, 0.15248);
    const float3 a1 = float3(1.37539, 1.27428, 1.38517);
    const float3 a2 = float3(-2.04425, -1.30352, -1.49615);
    const float3 a3 = float3(2.70493, 1.47085, 1.99886);
    const float3 a4 = float3(-1.94290, -0.96618, -1.48155);
    const float3 a5 = float3(0.55999, 0.26384, 0.44119);
    float mu2 = mu * mu;
    float mu3 = mu2 * mu;
    return a0 + a1 * mu + a2 * mu2 + a3 * mu3 + a4 * mu2 * mu2 + a5 * mu2 * mu3;
}

// Polar projection of the upper half of the sky: the zenith at the centre, the horizon on
// the inscribed circle.
float2 CloudCoordinate(float3 v)
{
    float phi = atan2(v.x, v.z);
    float elevation = atan2(v.y, sqrt(v.x * v.x + v.z * v.z));
    float rho = 0.5 * (1.0 - elevation / (kAtmospherePi / 2.0));
    return saturate(float2(0.5 + rho * sin(phi), 0.5 - rho * cos(phi)));
}

float4 SkyColor(float3 v)
{
    Atmosphere a = LoadAtmosphere();
    float3 light = sun_direction.xyz;
    float k = 1.0;
    if (light.y < 0.0)
    {
        // At night the same scattering lit from the moon, scaled down.
        light = moon_direction.xyz;
        k = night_param.y;
    }
    bool clouds = SkySwitch(kSwitchCloud);
    float3 c = clouds ? camera.xyz : u_cameraPosition.xyz;
    if (!clouds && SkySwitch(kSwitchLimitY)) c.y = min(c.y, kLimitedCameraHeight);
    float3 transmittance;
    float3 radiance = SkyRadiance(a, c - earth_center.xyz, v, light, transmittance);
    float3 color = k * radiance * sky_k.rgb * sky_k.w;
    float sunDot = dot(v, sun_direction.xyz);
    if (sunDot > sun_size.y && v.y >= 0.0)
    {
        float x = min(sqrt(max(1.0 - sunDot * sunDot, 0.0)), sun_size.z) / sun_size.z;
        float mu = sqrt(max(1.0 - x * x, 0.0));
        float alpha = a.sunAngularRadius;
        color += SunLimbDarkening(mu) * a.solarIrradiance / (kAtmospherePi * alpha * alpha) * sun_k.rgb * sun_k.w *
                 transmittance;
    }
    float cover = 0.0;
    if (clouds)
    {
        float4 cloud = tex_sam_cloud.SampleLevel(sam_cloud, CloudCoordinate(v), 0);
        float3 cloudColor = cloud.rgb * sky_k.w * sun_k.rgb * (0.9 - 0.6 * cloud.a);
        float w = pow(1.0 - saturate(exp(-8.0 * saturate(v.y + 0.1))), 3.0) * cloud.a;
        color += w * (cloudColor - color);
        cover = cloud.a;
    }
    return float4(color / white_point.rgb, cover);
}

float3 ViewRayOfPixel(float2 uv)
{
    float2 scaled = uv * u_viewport_info.zw;
    float4 ndc = float4(2.0 * scaled.x - 1.0, 1.0 - 2.0 * scaled.y, 1.0, 1.0);
    float4 world = mul(ndc, inv_view_proj_matrix);
    return normalize(world.xyz / world.w - u_cameraPosition.xyz);
}

float4 SkyPs(VertexOut input) : SV_Target
{
    if (SkySwitch(kSwitchScreen)) return float4(SkyColor(ViewRayOfPixel(input.uv)).rgb, 1.0);
    float2 ab = input.position.xy / screen_size.xy;
    float phi = (2.0 * ab.x - 1.0) * kAtmospherePi;
    float elevation = (0.5 - ab.y) * kAtmospherePi;
    float3 v = normalize(float3(sin(phi) * cos(elevation), sin(elevation), cos(phi) * cos(elevation)));
    return float4(SkyColor(v).rgb, 1.0);
}

// The unnormalised direction of cube face `face` at face coordinates s, t in [-1, 1].
float3 SkyCubeDirection(uint face, float s, float t)
{
    if (face == 0) return float3(1.0, -t, -s);
    if (face == 1) return float3(-1.0, -t, s);
    if (face == 2) return float3(s, 1.0, t);
    if (face == 3) return float3(s, -1.0, -t);
    if (face == 4) return float3(s, -t, 1.0);
    return float3(-s, -t, -1.0);
}

// One face of the sky cube (the face in lane 1 of the switches): no sun disc, and with
// clouds an alpha of one minus their cover.
float4 SkyCubePs(VertexOut input) : SV_Target
{
    float2 st = 2.0 * input.position.xy / screen_size.xy - 1.0;
    float3 n = normalize(SkyCubeDirection(uint(sky_switches.y + 0.5), st.x, st.y));
    float4 color = SkyColor(float3(n.x, n.y, -n.z));
    return float4(color.rgb, SkySwitch(kSwitchCloud) ? 1.0 - saturate(color.a) : 1.0);
}

// The sun's irradiance at the ground under the scene origin, read back for the light colour.
float4 SunIrradiance(VertexOut input) : SV_Target
{
    Atmosphere a = LoadAtmosphere();
    float3 p = -earth_center.xyz;
    float r = length(p);
    float muS = dot(p, sun_direction.xyz) / r;
    float3 transmittance = TransmittanceToTop(tex_sam_transmittance, sam_transmittance, a, r, muS);
    float s = a.bottomRadius / r;
    float horizon = -sqrt(max(1.0 - s * s, 0.0));
    float alpha = a.sunAngularRadius;
    return float4(transmittance * smoothstep(-s * alpha, s * alpha, muS - horizon) * a.solarIrradiance, 1.0);
}
