// The volumetric cloud layer: the weather map, the view-ray march that makes the sky's cloud
// texture (a polar projection of the upper half of the sky), the light-ray march of the
// cloud shadow texture and the cross-fade between two complete cloud textures.

cbuffer cCloud : register(b0)
{
    float4 cloud_global;             // x: cloud time
    float4 cloud_common[3];
    float4 cloud[15];
    float4 prev_view_matrix[4];
    float4 sun_direction;
    float4 moon_direction;           // w: the moon's light in the clouds
    float4 frame_number_shadow_range;  // frame counter, half the shadow coverage
    float4 u_cameraPosition;
    float4 u_lightDirection;
    float4 cloud_switches;           // screen type, reprojection, depth compare
};

Texture2D<float4> sun_illuminance : register(t0);
Texture3D<float4> input_texture0 : register(t1);
Texture3D<float4> input_texture1 : register(t2);
Texture2D<float4> input_texture2 : register(t3);
Texture2D<float4> input_texture3 : register(t4);
SamplerState sam_sun_illuminance : register(s0);
SamplerState sam_input0 : register(s1);
SamplerState sam_input1 : register(s2);
SamplerState sam_input2 : register(s3);
SamplerState sam_input3 : register(s4);

static const float kCloudPi = 3.14159265358979;
static const float kPlanetRadius = 150000.0;
static const float3 kPlanetCentre = float3(0.0, -150000.0, 0.0);
static const float kLayerBase = 1500.0;
static const float kLayerTop = 155000.0;
static const float kMaxMarch = 12000.0;
static const int kViewSteps = 96;
static const float kStepDivisions = 128.0;
static const int kLightSteps = 6;
static const float kDither[16] = {0.0, 0.5, 0.125, 0.625, 0.75, 0.25, 0.875, 0.375,
                                  0.1875, 0.6875, 0.0625, 0.5625, 0.9375, 0.4375, 0.8125, 0.3125};

struct VertexOut
{
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
};

float Remap(float x, float lo) { return saturate((clamp(x, lo, 1.0) - lo) / (1.0 - lo)); }

float InnerRadius() { return kPlanetRadius + kLayerBase + cloud_common[2].z; }

float RelativeHeight(float3 p)
{
    float inner = InnerRadius();
    return (length(p - kPlanetCentre) - inner) / (kLayerTop - inner);
}

// The far intersection of the ray o + s w with the sphere of `radius` around the planet.
float FarIntersection(float3 o, float3 w, float radius)
{
    float3 q = o - kPlanetCentre;
    float b = dot(q, w);
    float c = dot(q, q) - radius * radius;
    return -b + sqrt(max(b * b - c, 0.0));
}

float3 CloudWind()
{
    float t = cloud_global.x;
    float a = cloud_common[0].x;
    float speed = cloud_common[0].z;
    return float3(500.0 * speed * speed * t * cos(a), 3.5 * t, -500.0 * speed * speed * t * sin(a));
}

float3 WeatherAt(float3 p)
{
    float a = cloud_common[0].x;
    float2 uv = float2(p.x, p.z) * 2e-5;  // about the map centre (0.5, 0.5)
    float2 turned = float2(uv.x * cos(a) - uv.y * sin(a), uv.x * sin(a) + uv.y * cos(a)) + 0.5;
    return input_texture3.SampleLevel(sam_input3, turned, 0).rgb;
}

struct CloudPoint
{
    float density;
    float shape;
    float h;
    float wetness;
    float darkening;
};

CloudPoint CloudAt(float3 p, bool detail)
{
    CloudPoint result;
    float h = RelativeHeight(p);
    float3 weather = WeatherAt(p);
    float coverage = weather.r;
    float type = weather.g;
    float wetness = weather.b;
    float w0 = 1.0 - saturate(2.0 * type);
    float w1 = 1.0 - 2.0 * abs(type - 0.5);
    float w2 = saturate(2.0 * type - 1.0);
    float2 extent = w0 * float2(0.1, 0.3) + w1 * float2(0.2, 1.0) + w2 * float2(0.75, 1.0);
    float kt = 8.0 - 6.0 * type;
    result.darkening = 1.0 - 0.4 * wetness * saturate(kt * h);
    result.h = h;
    result.wetness = wetness;
    float g = saturate(h / 0.1) * (1.0 - saturate((h - extent.x) / (extent.y - extent.x)));
    float threshold = saturate(1.0 - g * (1.3 - 1.2 * coverage));
    float3 wind = CloudWind();
    float3 coordinate = (p + wind - float3(4000.0, -150000.0, 4000.0)) * 6e-5;
    float4 n = input_texture0.SampleLevel(sam_input0, coordinate, 0);
    float cA = 0.3 * saturate(coverage / 0.2);
    float cB = 0.25 * saturate(coverage / 0.2 + 0.5);
    float d = Remap(n.r, threshold);
    d = Remap(d, cA * n.g);
    d = Remap(d, cA * n.b);
    d = Remap(d, cA * n.a);
    result.shape = d;
    if (detail)
    {
        float3 curl = input_texture2.SampleLevel(sam_input2, float2(p.x + wind.x - 4000.0, p.z + wind.z - 4000.0) * 6e-4, 0).rgb;
        float3 m = input_texture1.SampleLevel(sam_input1, 6.0 * coordinate + 0.025 * (2.0 * curl - 1.0) * (1.0 - 0.5 * h), 0).rgb;
        float3 mm = lerp(m, 1.0 - m, saturate(5.0 * (h - 0.4)));
        d = Remap(d, cB * mm.r);
        d = Remap(d, 0.8 * cB * mm.g);
        d = Remap(d, 0.6 * cB * mm.b);
    }
    result.density = 0.02 * saturate(2.0 * h + 0.1) * d;
    return result;
}

float HenyeyGreenstein(float g, float cosTheta)
{
    return (1.0 - g * g) / (4.0 * kCloudPi * pow(abs(1.0 + g * g - 2.0 * g * cosTheta), 1.5));
}

float ExponentialIntegral(float a)
{
    return log(abs(a) + 1e-4) + 0.5772157 +
           a * (1.0 + a * (0.25 + a * (0.0555556 + a * (0.0104167 + 0.00166667 * a))));
}

float3 CloudSunColor()
{
    float3 r = sun_direction.y >= 0.0 ? -u_lightDirection.xyz : moon_direction.xyz;
    float3 sun = sun_illuminance.SampleLevel(sam_sun_illuminance, float2(0.5, 0.5), 0).rgb;
    float3 moon = 0.03658 * moon_direction.w;
    return lerp(sun, moon, saturate(2.0 * r.y - 0.3));
}

float3 CloudAmbientColor()
{
    float3 r = sun_direction.y >= 0.0 ? -u_lightDirection.xyz : moon_direction.xyz;
    float tw = smoothstep(0.38, 0.58, acos(clamp(-r.y, -1.0, 1.0)) / kCloudPi);
    float3 A = float3(cloud[11].w, cloud[12].x, cloud[12].y);
    float3 B = float3(cloud[12].z, cloud[12].w, cloud[13].x);
    float3 C = cloud[13].yzw;
    return lerp(lerp(A, B, saturate(2.0 * tw)), C, saturate(2.0 * (tw - 0.5)));
}

VertexOut CloudRayMarchVs(uint vertexId : SV_VertexID)
{
    VertexOut output;
    output.uv = float2((vertexId << 1) & 2, vertexId & 2);
    output.position = float4(output.uv * float2(2.0, -2.0) + float2(-1.0, 1.0), 0.0, 1.0);
    return output;
}

float4 CloudRayMarchPs(VertexOut input) : SV_Target
{
    // The zenith at the texture's centre, the horizon on its inscribed circle.
    float2 uv = input.position.xy / cloud[0].xy - 0.5;
    float rho = max(length(uv), 1e-6);
    float2 dir = uv / rho;
    float elevation = (1.0 - 2.0 * rho) * kCloudPi / 2.0;
    float3 w = float3(cos(elevation) * dir.x, sin(elevation), -cos(elevation) * dir.y);
    if (w.y < -0.1) return float4(0.0, 0.0, 0.0, 0.0);

    float3 o = float3(u_cameraPosition.x, 0.0, u_cameraPosition.z);
    float tIn = FarIntersection(o, w, InnerRadius());
    float tOut = FarIntersection(o, w, kLayerTop);
    float marchLength = min(tOut - tIn, kMaxMarch);
    float stepLength = marchLength / kStepDivisions;
    uint2 pixel = uint2(input.position.xy);
    float3 start = o + w * (tIn + 100.0 * kDither[(pixel.x % 4) * 4 + (pixel.y % 4)]);

    bool night = sun_direction.y < 0.0;
    float3 l = night ? -moon_direction.xyz : -u_lightDirection.xyz;
    float3 L = night ? moon_direction.xyz : u_lightDirection.xyz;
    float cosTheta = dot(w, l);
    float phase = 0.5 * HenyeyGreenstein(-0.8, cosTheta) + 0.5 * HenyeyGreenstein(0.5, cosTheta);
    float lightHeight = saturate(3.0 * L.y - 0.25);
    float3 sunColor = CloudSunColor();

    float tv = 1.0;
    float3 ls = 0.0;
    float hs = 1.0;
    float ws = 1e-6;
    for (int k = 1; k <= kViewSteps && tv > 0.001; ++k)
    {
        float3 p = start + k * stepLength * w;
        CloudPoint c = CloudAt(p, true);
        if (c.density == 0.0) continue;
        float lightTransmittance = 1.0;
        for (int i = 1; i <= kLightSteps; ++i)
        {
            float3 q = p - l * (i < kLightSteps ? 60.0 * i : 510.0);
            if (RelativeHeight(q) > 1.0) break;
            bool detail = tv > 0.3;
            CloudPoint cq = CloudAt(q, detail);
            float sigmaQ = detail ? cq.density : cq.shape;
            float omega = i < kLightSteps ? 1.5 : 2.0;
            lightTransmittance *= exp(-60.0 * omega * cq.darkening * sigmaQ);
        }
        float extinction = (1.0 + 0.5 * c.wetness) * c.darkening * c.density;
        float tvNext = tv * exp(-extinction * stepLength);
        float alpha = -tvNext * saturate(1.0 - c.h);
        float e = max(exp(alpha) - alpha * ExponentialIntegral(alpha), 0.0);
        float ambient = 0.005 * e * saturate(0.5 * c.h);
        float fd = saturate(length(float2(p.x, p.z)) / 12000.0);
        float darkBase = 1.0 - saturate(1.1 * lightHeight * exp(-2.0 * stepLength * lerp(3.0 - c.wetness, 2.0, fd) * c.density));
        ls += tvNext * (darkBase * ambient + stepLength * (100.0 - 90.0 * c.wetness) * c.density * lightTransmittance * phase * darkBase * sunColor);
        hs += (kViewSteps - k) * c.density * c.h;
        ws += (kViewSteps - k) * c.density;
        tv = tvNext;
    }
    if (tv <= 0.001) tv = 0.0;
    float3 startWeather = WeatherAt(start);
    float t0 = startWeather.g;
    float b0 = startWeather.b;
    float hm = hs / ws;
    float f = saturate(hm * (8.0 - 6.0 * t0) - (0.5 + 0.5 * b0));
    float ambientScale = lerp((0.7 - 0.2 * b0) * (0.8 - 0.5 * b0), 0.8 - 0.5 * b0, f);
    return float4(max(ls, 0.0) + ambientScale * CloudAmbientColor(), 1.0 - tv);
}

// The light's transmittance through the layer above each ground texel, blended at a tenth
// into what the texture held (alpha 0.1 with source-alpha blending); a light below the
// horizon resets it at once (alpha 1).
float4 CloudShadowPs(VertexOut input) : SV_Target
{
    float n = cloud[0].x;
    float range = frame_number_shadow_range.y;
    float2 xy = floor(input.position.xy);
    float3 p0 = float3((2.0 * xy.x / n - 1.0) * range, 0.0, (2.0 * xy.y / n - 1.0) * range);
    if (u_lightDirection.y < -0.1) return float4(0.0, 0.0, 0.0, 1.0);
    float3 w = normalize(u_lightDirection.xyz);
    float tIn = FarIntersection(p0, w, InnerRadius());
    float tOut = FarIntersection(p0, w, kLayerTop);
    float stepLength = min(tOut - tIn, kMaxMarch) / kStepDivisions;
    float3 start = p0 + w * (tIn + 50.0);
    float tv = 1.0;
    for (int k = 1; k <= kViewSteps && tv > 0.001; ++k)
    {
        CloudPoint c = CloudAt(start + k * stepLength * w, true);
        tv *= exp(-(1.0 + 0.5 * c.wetness) * c.darkening * c.density * stepLength);
    }
    return float4(tv, tv, tv, 0.1);
}
