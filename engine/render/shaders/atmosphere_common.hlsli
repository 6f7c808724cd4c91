// Included after a constant buffer that declares float4 cAtmosphere[14].
// The precomputed atmospheric scattering: the planet's geometry, the lookup-table
// parameterisations and the integrals the tables hold. Lengths are in scene units; the
// atmosphere constants ("cAtmosphere") carry every coefficient already scaled to them.

#ifndef ATMOSPHERE_COMMON_HLSLI
#define ATMOSPHERE_COMMON_HLSLI

static const float kAtmospherePi = 3.14159265358979;
static const int kTransmittanceWidth = 256;
static const int kTransmittanceHeight = 64;
static const int kScatteringR = 32;
static const int kScatteringMu = 128;
static const int kScatteringMuS = 32;
static const int kScatteringNu = 8;
static const int kIrradianceWidth = 64;
static const int kIrradianceHeight = 16;

struct DensityLayer
{
    float width;
    float expTerm;
    float expScale;
    float linearTerm;
    float constantTerm;
};

struct DensityProfile
{
    DensityLayer layers[2];
};

struct Atmosphere
{
    float3 solarIrradiance;
    float sunAngularRadius;
    float bottomRadius;
    float topRadius;
    DensityProfile rayleighDensity;
    float3 rayleighScattering;
    DensityProfile mieDensity;
    float3 mieScattering;
    float3 mieExtinction;
    float miePhaseG;
    DensityProfile absorptionDensity;
    float3 absorptionExtinction;
    float3 groundAlbedo;
    float muSMin;
};

float AtmosphereFloat(int index)
{
    float4 v = cAtmosphere[index / 4];
    int lane = index % 4;
    return lane == 0 ? v.x : (lane == 1 ? v.y : (lane == 2 ? v.z : v.w));
}

float3 AtmosphereFloat3(int index)
{
    return float3(AtmosphereFloat(index), AtmosphereFloat(index + 1), AtmosphereFloat(index + 2));
}

DensityProfile AtmosphereProfile(int index)
{
    DensityProfile profile;
    for (int i = 0; i < 2; ++i)
    {
        profile.layers[i].width = AtmosphereFloat(index + i * 5);
        profile.layers[i].expTerm = AtmosphereFloat(index + i * 5 + 1);
        profile.layers[i].expScale = AtmosphereFloat(index + i * 5 + 2);
        profile.layers[i].linearTerm = AtmosphereFloat(index + i * 5 + 3);
        profile.layers[i].constantTerm = AtmosphereFloat(index + i * 5 + 4);
    }
    return profile;
}

Atmosphere LoadAtmosphere()
{
    Atmosphere a;
    a.solarIrradiance = AtmosphereFloat3(0);
    a.sunAngularRadius = AtmosphereFloat(3);
    a.bottomRadius = AtmosphereFloat(4);
    a.topRadius = AtmosphereFloat(5);
    a.rayleighDensity = AtmosphereProfile(6);
    a.rayleighScattering = AtmosphereFloat3(16);
    a.mieDensity = AtmosphereProfile(19);
    a.mieScattering = AtmosphereFloat3(29);
    a.mieExtinction = AtmosphereFloat3(32);
    a.miePhaseG = AtmosphereFloat(35);
    a.absorptionDensity = AtmosphereProfile(36);
    a.absorptionExtinction = AtmosphereFloat3(46);
    a.groundAlbedo = AtmosphereFloat3(49);
    a.muSMin = AtmosphereFloat(52);
    return a;
}

float ClampCosine(float mu) { return clamp(mu, -1.0, 1.0); }
float ClampDistance(float d) { return max(d, 0.0); }
float ClampRadius(Atmosphere a, float r) { return clamp(r, a.bottomRadius, a.topRadius); }
float SafeSqrt(float x) { return sqrt(max(x, 0.0)); }

float DistanceToTopBoundary(Atmosphere a, float r, float mu)
{
    float discriminant = r * r * (mu * mu - 1.0) + a.topRadius * a.topRadius;
    return ClampDistance(-r * mu + SafeSqrt(discriminant));
}

float DistanceToBottomBoundary(Atmosphere a, float r, float mu)
{
    float discriminant = r * r * (mu * mu - 1.0) + a.bottomRadius * a.bottomRadius;
    return ClampDistance(-r * mu - SafeSqrt(discriminant));
}

bool RayIntersectsGround(Atmosphere a, float r, float mu)
{
    return mu < 0.0 && r * r * (mu * mu - 1.0) + a.bottomRadius * a.bottomRadius >= 0.0;
}

float LayerDensity(DensityLayer layer, float altitude)
{
    float density = layer.expTerm * exp(layer.expScale * altitude) + layer.linearTerm * altitude + layer.constantTerm;
    return clamp(density, 0.0, 1.0);
}

float ProfileDensity(DensityProfile profile, float altitude)
{
    return altitude < profile.layers[0].width ? LayerDensity(profile.layers[0], altitude)
                                              : LayerDensity(profile.layers[1], altitude);
}

float TextureCoordFromUnitRange(float x, int size) { return 0.5 / size + x * (1.0 - 1.0 / size); }
float UnitRangeFromTextureCoord(float u, int size) { return (u - 0.5 / size) / (1.0 - 1.0 / size); }

float RayleighPhase(float nu)
{
    float k = 3.0 / (16.0 * kAtmospherePi);
    return k * (1.0 + nu * nu);
}

float MiePhase(float g, float nu)
{
    float k = 3.0 / (8.0 * kAtmospherePi) * (1.0 - g * g) / (2.0 + g * g);
    return k * (1.0 + nu * nu) / pow(abs(1.0 + g * g - 2.0 * g * nu), 1.5);
}

// Transmittance: (r, mu) <-> texture coordinate.
float2 TransmittanceUvFromRMu(Atmosphere a, float r, float mu)
{
    float H = sqrt(a.topRadius * a.topRadius - a.bottomRadius * a.bottomRadius);
    float rho = SafeSqrt(r * r - a.bottomRadius * a.bottomRadius);
    float d = DistanceToTopBoundary(a, r, mu);
    float dMin = a.topRadius - r;
    float dMax = rho + H;
    float xMu = (d - dMin) / (dMax - dMin);
    float xR = rho / H;
    return float2(TextureCoordFromUnitRange(xMu, kTransmittanceWidth), TextureCoordFromUnitRange(xR, kTransmittanceHeight));
}

void RMuFromTransmittanceUv(Atmosphere a, float2 uv, out float r, out float mu)
{
    float xMu = UnitRangeFromTextureCoord(uv.x, kTransmittanceWidth);
    float xR = UnitRangeFromTextureCoord(uv.y, kTransmittanceHeight);
    float H = sqrt(a.topRadius * a.topRadius - a.bottomRadius * a.bottomRadius);
    float rho = H * xR;
    r = sqrt(rho * rho + a.bottomRadius * a.bottomRadius);
    float dMin = a.topRadius - r;
    float dMax = rho + H;
    float d = dMin + xMu * (dMax - dMin);
    mu = d == 0.0 ? 1.0 : (H * H - rho * rho - d * d) / (2.0 * r * d);
    mu = ClampCosine(mu);
}

// Irradiance: (r, mu_s) <-> texture coordinate.
float2 IrradianceUvFromRMuS(Atmosphere a, float r, float muS)
{
    float xR = (r - a.bottomRadius) / (a.topRadius - a.bottomRadius);
    float xMuS = muS * 0.5 + 0.5;
    return float2(TextureCoordFromUnitRange(xMuS, kIrradianceWidth), TextureCoordFromUnitRange(xR, kIrradianceHeight));
}

void RMuSFromIrradianceUv(Atmosphere a, float2 uv, out float r, out float muS)
{
    float xMuS = UnitRangeFromTextureCoord(uv.x, kIrradianceWidth);
    float xR = UnitRangeFromTextureCoord(uv.y, kIrradianceHeight);
    r = a.bottomRadius + xR * (a.topRadius - a.bottomRadius);
    muS = ClampCosine(2.0 * xMuS - 1.0);
}

// Scattering: (r, mu, mu_s, nu) <-> the 4D coordinate folded into the 3D table.
float4 ScatteringUvwzFromRMuMuSNu(Atmosphere a, float r, float mu, float muS, float nu, bool hitsGround)
{
    float H = sqrt(a.topRadius * a.topRadius - a.bottomRadius * a.bottomRadius);
    float rho = SafeSqrt(r * r - a.bottomRadius * a.bottomRadius);
    float uR = TextureCoordFromUnitRange(rho / H, kScatteringR);
    float rMu = r * mu;
    float discriminant = rMu * rMu - r * r + a.bottomRadius * a.bottomRadius;
    float uMu;
    if (hitsGround)
    {
        float d = -rMu - SafeSqrt(discriminant);
        float dMin = r - a.bottomRadius;
        float dMax = rho;
        uMu = 0.5 - 0.5 * TextureCoordFromUnitRange(dMax == dMin ? 0.0 : (d - dMin) / (dMax - dMin), kScatteringMu / 2);
    }
    else
    {
        float d = -rMu + SafeSqrt(discriminant + H * H);
        float dMin = a.topRadius - r;
        float dMax = rho + H;
        uMu = 0.5 + 0.5 * TextureCoordFromUnitRange((d - dMin) / (dMax - dMin), kScatteringMu / 2);
    }
    float d = DistanceToTopBoundary(a, a.bottomRadius, muS);
    float dMin = a.topRadius - a.bottomRadius;
    float dMax = H;
    float aa = (d - dMin) / (dMax - dMin);
    float D = DistanceToTopBoundary(a, a.bottomRadius, a.muSMin);
    float A = (D - dMin) / (dMax - dMin);
    float uMuS = TextureCoordFromUnitRange(max(1.0 - aa / A, 0.0) / (1.0 + aa), kScatteringMuS);
    float uNu = (nu + 1.0) / 2.0;
    return float4(uNu, uMuS, uMu, uR);
}

void RMuMuSNuFromScatteringUvwz(Atmosphere a, float4 uvwz, out float r, out float mu, out float muS, out float nu,
                                out bool hitsGround)
{
    float H = sqrt(a.topRadius * a.topRadius - a.bottomRadius * a.bottomRadius);
    float rho = H * UnitRangeFromTextureCoord(uvwz.w, kScatteringR);
    r = sqrt(rho * rho + a.bottomRadius * a.bottomRadius);
    if (uvwz.z < 0.5)
    {
        float dMin = r - a.bottomRadius;
        float dMax = rho;
        float d = dMin + (dMax - dMin) * UnitRangeFromTextureCoord(1.0 - 2.0 * uvwz.z, kScatteringMu / 2);
        mu = d == 0.0 ? -1.0 : ClampCosine(-(rho * rho + d * d) / (2.0 * r * d));
        hitsGround = true;
    }
    else
    {
        float dMin = a.topRadius - r;
        float dMax = rho + H;
        float d = dMin + (dMax - dMin) * UnitRangeFromTextureCoord(2.0 * uvwz.z - 1.0, kScatteringMu / 2);
        mu = d == 0.0 ? 1.0 : ClampCosine((H * H - rho * rho - d * d) / (2.0 * r * d));
        hitsGround = false;
    }
    float xMuS = UnitRangeFromTextureCoord(uvwz.y, kScatteringMuS);
    float dMin = a.topRadius - a.bottomRadius;
    float dMax = H;
    float D = DistanceToTopBoundary(a, a.bottomRadius, a.muSMin);
    float A = (D - dMin) / (dMax - dMin);
    float aa = (A - xMuS * A) / (1.0 + xMuS * A);
    float d = dMin + min(aa, A) * (dMax - dMin);
    muS = d == 0.0 ? 1.0 : ClampCosine((H * H - d * d) / (2.0 * a.bottomRadius * d));
    nu = ClampCosine(uvwz.x * 2.0 - 1.0);
}

// The texel at `fragCoord` (x across nu and mu_s cells, y mu, z the altitude slice).
void RMuMuSNuFromScatteringFragCoord(Atmosphere a, float3 fragCoord, out float r, out float mu, out float muS,
                                     out float nu, out bool hitsGround)
{
    float fragNu = floor(fragCoord.x / kScatteringMuS);
    float fragMuS = fmod(fragCoord.x, kScatteringMuS);
    float4 uvwz = float4(fragNu / (kScatteringNu - 1), fragMuS / kScatteringMuS, fragCoord.y / kScatteringMu,
                         fragCoord.z / kScatteringR);
    RMuMuSNuFromScatteringUvwz(a, uvwz, r, mu, muS, nu, hitsGround);
    nu = clamp(nu, mu * muS - sqrt((1.0 - mu * mu) * (1.0 - muS * muS)),
               mu * muS + sqrt((1.0 - mu * mu) * (1.0 - muS * muS)));
}

float4 SampleScatteringTable(Texture3D<float4> table, SamplerState s, Atmosphere a, float r, float mu, float muS,
                             float nu, bool hitsGround)
{
    float4 uvwz = ScatteringUvwzFromRMuMuSNu(a, r, mu, muS, nu, hitsGround);
    float texX = uvwz.x * (kScatteringNu - 1);
    float cellX = floor(texX);
    float f = texX - cellX;
    float3 uvw0 = float3((cellX + uvwz.y) / kScatteringNu, uvwz.z, uvwz.w);
    float3 uvw1 = float3((cellX + 1.0 + uvwz.y) / kScatteringNu, uvwz.z, uvwz.w);
    return table.SampleLevel(s, uvw0, 0) * (1.0 - f) + table.SampleLevel(s, uvw1, 0) * f;
}

float3 TransmittanceToTop(Texture2D<float4> transmittance, SamplerState s, Atmosphere a, float r, float mu)
{
    return transmittance.SampleLevel(s, TransmittanceUvFromRMu(a, r, mu), 0).rgb;
}

float3 TransmittanceAlong(Texture2D<float4> transmittance, SamplerState s, Atmosphere a, float r, float mu, float d,
                          bool hitsGround)
{
    float rD = ClampRadius(a, sqrt(d * d + 2.0 * r * mu * d + r * r));
    float muD = ClampCosine((r * mu + d) / rD);
    if (hitsGround)
    {
        return min(TransmittanceToTop(transmittance, s, a, rD, -muD) / TransmittanceToTop(transmittance, s, a, r, -mu),
                   float3(1.0, 1.0, 1.0));
    }
    return min(TransmittanceToTop(transmittance, s, a, r, mu) / TransmittanceToTop(transmittance, s, a, rD, muD),
               float3(1.0, 1.0, 1.0));
}

float3 TransmittanceToSun(Texture2D<float4> transmittance, SamplerState s, Atmosphere a, float r, float muS)
{
    float sinHorizon = a.bottomRadius / r;
    float cosHorizon = -sqrt(max(1.0 - sinHorizon * sinHorizon, 0.0));
    return TransmittanceToTop(transmittance, s, a, r, muS) *
           smoothstep(-sinHorizon * a.sunAngularRadius, sinHorizon * a.sunAngularRadius, muS - cosHorizon);
}

float DistanceToNearestBoundary(Atmosphere a, float r, float mu, bool hitsGround)
{
    return hitsGround ? DistanceToBottomBoundary(a, r, mu) : DistanceToTopBoundary(a, r, mu);
}

#endif
