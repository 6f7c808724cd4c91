// The atmosphere's lookup tables, one full-screen pass per table (and per altitude slice of
// the 3D tables): transmittance, direct and indirect ground irradiance, single scattering,
// the scattering density of each order and the multiple scattering it adds.

cbuffer cPrecompute : register(b0)
{
    float4 cAtmosphere[14];
    float4 luminance_from_radiance[3];
    float4 layer;             // slice, accumulate flag
    float4 scattering_order;  // order, accumulate flag
};

#include "atmosphere_common.hlsli"

Texture2D<float4> tex_sam_transmittance : register(t0);
Texture3D<float4> tex_sam_single_rayleigh_scattering : register(t1);
Texture3D<float4> tex_sam_single_mie_scattering : register(t2);
Texture3D<float4> tex_sam_multiple_scattering : register(t3);
Texture2D<float4> tex_sam_irradiance : register(t4);
Texture3D<float4> tex_sam_scattering_density : register(t5);
SamplerState sam_transmittance : register(s0);
SamplerState sam_single_rayleigh : register(s1);
SamplerState sam_single_mie : register(s2);
SamplerState sam_multiple : register(s3);
SamplerState sam_irradiance : register(s4);
SamplerState sam_density : register(s5);

struct PixelIn
{
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
};

float3 RadianceToLuminance(float3 radiance)
{
    return float3(dot(luminance_from_radiance[0].xyz, radiance), dot(luminance_from_radiance[1].xyz, radiance),
                  dot(luminance_from_radiance[2].xyz, radiance));
}

float3 SliceFragCoord(PixelIn input) { return float3(input.position.xy, layer.x + 0.5); }
bool Accumulating(float4 flags) { return flags.y > 0.5; }

float OpticalLengthToTop(Atmosphere a, DensityProfile profile, float r, float mu)
{
    const int kSamples = 500;
    float dx = DistanceToTopBoundary(a, r, mu) / kSamples;
    float result = 0.0;
    for (int i = 0; i <= kSamples; ++i)
    {
        float dI = i * dx;
        float rI = sqrt(dI * dI + 2.0 * r * mu * dI + r * r);
        float weight = (i == 0 || i == kSamples) ? 0.5 : 1.0;
        result += ProfileDensity(profile, rI - a.bottomRadius) * weight * dx;
    }
    return result;
}

float4 ComputeTransmittance(PixelIn input) : SV_Target
{
    Atmosphere a = LoadAtmosphere();
    float r;
    float mu;
    RMuFromTransmittanceUv(a, input.position.xy / float2(kTransmittanceWidth, kTransmittanceHeight), r, mu);
    float3 depth = a.rayleighScattering * OpticalLengthToTop(a, a.rayleighDensity, r, mu) +
                   a.mieExtinction * OpticalLengthToTop(a, a.mieDensity, r, mu) +
                   a.absorptionExtinction * OpticalLengthToTop(a, a.absorptionDensity, r, mu);
    return float4(exp(-depth), 1.0);
}

struct IrradianceOut
{
    float4 delta : SV_Target0;
    float4 irradiance : SV_Target1;
};

IrradianceOut ComputeDirectIrradiance(PixelIn input)
{
    Atmosphere a = LoadAtmosphere();
    float r;
    float muS;
    RMuSFromIrradianceUv(a, input.position.xy / float2(kIrradianceWidth, kIrradianceHeight), r, muS);
    float alpha = a.sunAngularRadius;
    // The part of the sun's disc above the horizon, weighted by its cosine.
    float cosineFactor = muS < -alpha ? 0.0 : (muS > alpha ? muS : (muS + alpha) * (muS + alpha) / (4.0 * alpha));
    IrradianceOut output;
    output.delta = float4(a.solarIrradiance * TransmittanceToTop(tex_sam_transmittance, sam_transmittance, a, r, muS) *
                              cosineFactor,
                          1.0);
    output.irradiance = float4(0.0, 0.0, 0.0, 0.0);
    return output;
}

struct SingleScatteringOut
{
    float4 rayleigh : SV_Target0;
    float4 mie : SV_Target1;
    float4 scattering : SV_Target2;
};

SingleScatteringOut ComputeSingleScattering(PixelIn input)
{
    Atmosphere a = LoadAtmosphere();
    float r, mu, muS, nu;
    bool hitsGround;
    RMuMuSNuFromScatteringFragCoord(a, SliceFragCoord(input), r, mu, muS, nu, hitsGround);
    const int kSamples = 50;
    float dx = DistanceToNearestBoundary(a, r, mu, hitsGround) / kSamples;
    float3 rayleighSum = 0.0;
    float3 mieSum = 0.0;
    for (int i = 0; i <= kSamples; ++i)
    {
        float d = i * dx;
        float rD = ClampRadius(a, sqrt(d * d + 2.0 * r * mu * d + r * r));
        float muSD = ClampCosine((r * muS + d * nu) / rD);
        float3 transmittance = TransmittanceAlong(tex_sam_transmittance, sam_transmittance, a, r, mu, d, hitsGround) *
                               TransmittanceToSun(tex_sam_transmittance, sam_transmittance, a, rD, muSD);
        float weight = (i == 0 || i == kSamples) ? 0.5 : 1.0;
        rayleighSum += transmittance * ProfileDensity(a.rayleighDensity, rD - a.bottomRadius) * weight;
        mieSum += transmittance * ProfileDensity(a.mieDensity, rD - a.bottomRadius) * weight;
    }
    float3 rayleigh = rayleighSum * dx * a.solarIrradiance * a.rayleighScattering;
    float3 mie = mieSum * dx * a.solarIrradiance * a.mieScattering;
    SingleScatteringOut output;
    output.rayleigh = float4(rayleigh, 1.0);
    output.mie = float4(mie, 1.0);
    output.scattering = float4(RadianceToLuminance(rayleigh), RadianceToLuminance(mie).r);
    return output;
}

// The light of the previous order arriving at a point: the single scattering tables with
// their phase functions for order 1, the multiple scattering table above it.
float3 PreviousOrderScattering(Atmosphere a, float r, float mu, float muS, float nu, bool hitsGround, int order)
{
    if (order == 1)
    {
        float3 rayleigh = SampleScatteringTable(tex_sam_single_rayleigh_scattering, sam_single_rayleigh, a, r, mu, muS,
                                                nu, hitsGround).rgb;
        float3 mie =
            SampleScatteringTable(tex_sam_single_mie_scattering, sam_single_mie, a, r, mu, muS, nu, hitsGround).rgb;
        return rayleigh * RayleighPhase(nu) + mie * MiePhase(a.miePhaseG, nu);
    }
    return SampleScatteringTable(tex_sam_multiple_scattering, sam_multiple, a, r, mu, muS, nu, hitsGround).rgb;
}

float3 GroundIrradiance(Atmosphere a, float r, float muS)
{
    return tex_sam_irradiance.SampleLevel(sam_irradiance, IrradianceUvFromRMuS(a, r, muS), 0).rgb;
}

float4 ComputeScatteringDensity(PixelIn input) : SV_Target
{
    Atmosphere a = LoadAtmosphere();
    float r, mu, muS, nu;
    bool hitsGround;
    RMuMuSNuFromScatteringFragCoord(a, SliceFragCoord(input), r, mu, muS, nu, hitsGround);
    int order = int(scattering_order.x + 0.5);
    float3 zenith = float3(0.0, 0.0, 1.0);
    float3 omega = float3(sqrt(1.0 - mu * mu), 0.0, mu);
    float sunX = omega.x == 0.0 ? 0.0 : (nu - mu * muS) / omega.x;
    float sunY = sqrt(max(1.0 - sunX * sunX - muS * muS, 0.0));
    float3 omegaS = float3(sunX, sunY, muS);
    const int kSamples = 16;
    const float dPhi = kAtmospherePi / kSamples;
    const float dTheta = kAtmospherePi / kSamples;
    float rayleighDensity = ProfileDensity(a.rayleighDensity, r - a.bottomRadius);
    float mieDensity = ProfileDensity(a.mieDensity, r - a.bottomRadius);
    float3 density = 0.0;
    for (int l = 0; l < kSamples; ++l)
    {
        float theta = (l + 0.5) * dTheta;
        float cosTheta = cos(theta);
        float sinTheta = sin(theta);
        bool downward = RayIntersectsGround(a, r, cosTheta);
        float distanceToGround = 0.0;
        float3 transmittanceToGround = 0.0;
        float3 albedo = 0.0;
        if (downward)
        {
            distanceToGround = DistanceToBottomBoundary(a, r, cosTheta);
            transmittanceToGround =
                TransmittanceAlong(tex_sam_transmittance, sam_transmittance, a, r, cosTheta, distanceToGround, true);
            albedo = a.groundAlbedo;
        }
        for (int m = 0; m < 2 * kSamples; ++m)
        {
            float phi = (m + 0.5) * dPhi;
            float3 omegaI = float3(cos(phi) * sinTheta, sin(phi) * sinTheta, cosTheta);
            float dOmega = dTheta * dPhi * sinTheta;
            float3 incident = PreviousOrderScattering(a, r, omegaI.z, muS, dot(omegaS, omegaI), downward, order - 1);
            float3 groundNormal = normalize(zenith * r + omegaI * distanceToGround);
            incident += transmittanceToGround * albedo * (1.0 / kAtmospherePi) *
                        GroundIrradiance(a, a.bottomRadius, dot(groundNormal, omegaS));
            float nuI = dot(omega, omegaI);
            density += incident *
                       (a.rayleighScattering * rayleighDensity * RayleighPhase(nuI) +
                        a.mieScattering * mieDensity * MiePhase(a.miePhaseG, nuI)) *
                       dOmega;
        }
    }
    return float4(density, 1.0);
}

float4 ComputeIndirectIrradiance(PixelIn input) : SV_Target
{
    Atmosphere a = LoadAtmosphere();
    float r;
    float muS;
    RMuSFromIrradianceUv(a, input.position.xy / float2(kIrradianceWidth, kIrradianceHeight), r, muS);
    int order = int(scattering_order.x + 0.5);
    const int kSamples = 32;
    const float dPhi = kAtmospherePi / kSamples;
    const float dTheta = kAtmospherePi / kSamples;
    float3 omegaS = float3(sqrt(1.0 - muS * muS), 0.0, muS);
    float3 result = 0.0;
    for (int j = 0; j < kSamples / 2; ++j)
    {
        float theta = (j + 0.5) * dTheta;
        for (int i = 0; i < 2 * kSamples; ++i)
        {
            float phi = (i + 0.5) * dPhi;
            float3 omega = float3(cos(phi) * sin(theta), sin(phi) * sin(theta), cos(theta));
            float dOmega = dTheta * dPhi * sin(theta);
            result += PreviousOrderScattering(a, r, omega.z, muS, dot(omega, omegaS), false, order) * omega.z * dOmega;
        }
    }
    return Accumulating(scattering_order) ? float4(RadianceToLuminance(result), 1.0) : float4(result, 1.0);
}

float4 ComputeMultipleScattering(PixelIn input) : SV_Target
{
    Atmosphere a = LoadAtmosphere();
    float r, mu, muS, nu;
    bool hitsGround;
    RMuMuSNuFromScatteringFragCoord(a, SliceFragCoord(input), r, mu, muS, nu, hitsGround);
    const int kSamples = 50;
    float dx = DistanceToNearestBoundary(a, r, mu, hitsGround) / kSamples;
    float3 sum = 0.0;
    for (int i = 0; i <= kSamples; ++i)
    {
        float d = i * dx;
        float rI = ClampRadius(a, sqrt(d * d + 2.0 * r * mu * d + r * r));
        float muI = ClampCosine((r * mu + d) / rI);
        float muSI = ClampCosine((r * muS + d * nu) / rI);
        float3 density =
            SampleScatteringTable(tex_sam_scattering_density, sam_density, a, rI, muI, muSI, nu, hitsGround).rgb;
        float weight = (i == 0 || i == kSamples) ? 0.5 : 1.0;
        sum += density * TransmittanceAlong(tex_sam_transmittance, sam_transmittance, a, r, mu, d, hitsGround) * dx *
               weight;
    }
    if (Accumulating(layer)) return float4(RadianceToLuminance(sum) / RayleighPhase(nu), 0.0);
    return float4(sum, 1.0);
}
