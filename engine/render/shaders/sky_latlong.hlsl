// Spreads the latitude-longitude sky map over the pixels no geometry covered: the pixel's
// position is rebuilt from the depth buffer and its direction picks the map's texel.

cbuffer cLatLong : register(b0)
{
    row_major float4x4 inv_view_proj_matrix;
    float4 u_viewport_info;
};

Texture2D<float4> tex_sam_latlong : register(t0);
Texture2D<float4> tex_sam_depth : register(t1);
SamplerState sam_latlong : register(s0);
SamplerState sam_depth : register(s1);

static const float kLatLongPi = 3.14159265358979;

struct VertexOut
{
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
};

float4 PsMain(VertexOut input) : SV_Target
{
    float2 uv = input.uv * u_viewport_info.zw;
    float depth = tex_sam_depth.SampleLevel(sam_depth, uv, 0).r;
    float4 world = mul(float4(2.0 * uv.x - 1.0, 1.0 - 2.0 * uv.y, depth, 1.0), inv_view_proj_matrix);
    float3 n = normalize(world.xyz / world.w);
    float2 coordinate = float2(0.5 + atan2(n.x, n.z) / (2.0 * kLatLongPi),
                               0.5 - atan2(n.y, sqrt(n.x * n.x + n.z * n.z)) / kLatLongPi);
    return tex_sam_latlong.SampleLevel(sam_latlong, coordinate, 0);
}
