// Morphological anti-aliasing of the display image in three passes:
//  1. edges: where the luma steps by more than the threshold (and by at least half the
//     strongest step around), the pixel's left (red) and top (green) edge flags;
//  2. weights: along each edge, the distances to its two ends and the crossing edges there,
//     which pick the edge's shape in the area texture and so how much of each pixel lies on
//     the far side of the line the aliased edge stands for (red/green for the top edge,
//     blue/alpha for the left edge); diagonal staircases are followed first, and where an
//     edge ends in a real corner (the crossing edge there runs on, not a one-pixel step)
//     the corner is kept mostly sharp instead of being rounded off like a staircase step;
//  3. blend: each pixel mixed with the neighbour its strongest weight points to.
// The searches read the edge flags through bilinear filtering, so that one fetch sees the
// flags of two or four pixels; the search texture decodes such a fetch at a line's end.
#include "post_common.hlsli"

cbuffer cbSMAAImmutable : register(b0)
{
    float4 u_texture_info;  // width, height, 1 / width, 1 / height
    float4 u_smaa_switches; // x: enable_smaa_preset_low (no diagonals, shorter searches)
};

#define SMAA_RT (u_texture_info.zwxy)
static const float kSmaaThreshold = 0.1;
static const float kSmaaLocalContrast = 2.0;
static const float kSmaaSearchSteps = 16.0;
static const float kSmaaSearchStepsLow = 4.0;
static const float kSmaaDiagSteps = 8.0;
static const float kSmaaSearchContinue = 0.8281;
static const float kSmaaSearchBias = 3.25;
static const float2 kSmaaAreaTexel = float2(1.0 / 160.0, 1.0 / 560.0);
static const float kSmaaAreaBand = 1.0 / 7.0;
static const float kSmaaOrthoCell = 16.0;
static const float kSmaaDiagCell = 20.0;
static const float2 kSmaaSearchSize = float2(66.0, 33.0);
// How much of a detected corner's blending is kept: a quarter, so a square stays square.
static const float kSmaaCornerRounding = 0.25;

bool SmaaPresetLow()
{
    return u_smaa_switches.x != 0.0;
}

float2 FullScreenUv(uint vertexId, out float4 position)
{
    float2 uv = float2((vertexId << 1) & 2, vertexId & 2);
    position = float4(uv * float2(2.0, -2.0) + float2(-1.0, 1.0), 0.0, 1.0);
    return uv;
}

// Each pass is built on its own (SMAA_PASS 1 edges, 2 weights, 3 blend), with its own
// texture registers.
#ifndef SMAA_PASS
#define SMAA_PASS 1
#endif

#if SMAA_PASS == 1 || SMAA_PASS == 3
Texture2D t_color : register(t0);
SamplerState t_colorSampler : register(s0);
#endif

// ---------------------------------------------------------------------------------------
// Edges
// ---------------------------------------------------------------------------------------
#if SMAA_PASS == 1

struct EdgeOut
{
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
    float4 offset0 : TEXCOORD1;
    float4 offset1 : TEXCOORD2;
    float4 offset2 : TEXCOORD3;
};

EdgeOut EdgeVs(uint vertexId : SV_VertexID)
{
    EdgeOut o;
    o.uv = FullScreenUv(vertexId, o.position);
    o.offset0 = SMAA_RT.xyxy * float4(-1.0, 0.0, 0.0, -1.0) + o.uv.xyxy;
    o.offset1 = SMAA_RT.xyxy * float4(1.0, 0.0, 0.0, 1.0) + o.uv.xyxy;
    o.offset2 = SMAA_RT.xyxy * float4(-2.0, 0.0, 0.0, -2.0) + o.uv.xyxy;
    return o;
}

float SmaaLuma(float2 uv)
{
    return dot(t_color.SampleLevel(t_colorSampler, uv, 0.0).rgb, float3(0.2126, 0.7152, 0.0722));
}

float4 EdgePs(EdgeOut input) : SV_Target
{
    float luma = SmaaLuma(input.uv);
    float lumaLeft = SmaaLuma(input.offset0.xy);
    float lumaTop = SmaaLuma(input.offset0.zw);
    float4 delta;
    delta.xy = abs(luma - float2(lumaLeft, lumaTop));
    float2 edges = step(kSmaaThreshold, delta.xy);
    if (dot(edges, float2(1.0, 1.0)) == 0.0)
        return float4(0.0, 0.0, 0.0, 0.0);
    // A step is an edge only where it is not much weaker than the strongest around it.
    delta.zw = abs(luma - float2(SmaaLuma(input.offset1.xy), SmaaLuma(input.offset1.zw)));
    float2 maxDelta = max(delta.xy, delta.zw);
    delta.zw = abs(float2(lumaLeft, lumaTop) - float2(SmaaLuma(input.offset2.xy), SmaaLuma(input.offset2.zw)));
    maxDelta = max(maxDelta, delta.zw);
    float strongest = max(maxDelta.x, maxDelta.y);
    edges *= step(strongest, kSmaaLocalContrast * delta.xy);
    return float4(edges, 0.0, 0.0);
}

#endif

// ---------------------------------------------------------------------------------------
// Blending weights
// ---------------------------------------------------------------------------------------
#if SMAA_PASS == 2
Texture2D t_area : register(t0);
SamplerState t_areaSampler : register(s0);
Texture2D t_edge : register(t1);
SamplerState t_edgeSampler : register(s1);
Texture2D t_search : register(t2);
SamplerState t_searchSampler : register(s2);

struct WeightOut
{
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
    float2 pixel : TEXCOORD1;
    float4 offset0 : TEXCOORD2;
    float4 offset1 : TEXCOORD3;
    float4 offset2 : TEXCOORD4;
};

WeightOut WeightVs(uint vertexId : SV_VertexID)
{
    WeightOut o;
    o.uv = FullScreenUv(vertexId, o.position);
    o.pixel = o.uv * SMAA_RT.zw;
    // The searches fetch between pixels (a quarter across, an eighth along) to read two or
    // four flags at once; offset2 holds where each of them gives up.
    o.offset0 = SMAA_RT.xyxy * float4(-0.25, -0.125, 1.25, -0.125) + o.uv.xyxy;
    o.offset1 = SMAA_RT.xyxy * float4(-0.125, -0.25, -0.125, 1.25) + o.uv.xyxy;
    float steps = SmaaPresetLow() ? kSmaaSearchStepsLow : kSmaaSearchSteps;
    o.offset2 = SMAA_RT.xxyy * (float4(-2.0, 2.0, -2.0, 2.0) * steps) + float4(o.offset0.xz, o.offset1.yw);
    return o;
}

float4 SmaaEdges(float2 uv)
{
    return t_edge.SampleLevel(t_edgeSampler, uv, 0.0);
}

// A filtered fetch a quarter pixel right of a pixel: its top flag (weighted 3/4) and its right
// neighbour's left flag (weighted 1/4) taken apart again.
float2 SmaaDecodeDiag(float2 e)
{
    e.r = e.r * abs(5.0 * e.r - 5.0 * 0.75);
    return round(e);
}

float4 SmaaDecodeDiag4(float4 e)
{
    e.rb = e.rb * abs(5.0 * e.rb - 5.0 * 0.75);
    return round(e);
}

// Steps along a diagonal whose pixels have their left and top edges; returns the steps taken
// and whether the last pixel still had both.
float2 SmaaSearchDiagLeftTop(float2 uv, float2 dir, out float2 e)
{
    e = float2(0.0, 0.0);
    float4 coord = float4(uv, -1.0, 1.0);
    float3 t = float3(SMAA_RT.xy, 1.0);
    [loop]
    while (coord.z < kSmaaDiagSteps - 1.0 && coord.w > 0.9)
    {
        coord.xyz = t * float3(dir, 1.0) + coord.xyz;
        e = SmaaEdges(coord.xy).rg;
        coord.w = dot(e, float2(0.5, 0.5));
    }
    return coord.zw;
}

// The same along a diagonal whose pixels have their top and right edges.
float2 SmaaSearchDiagTopRight(float2 uv, float2 dir, out float2 e)
{
    e = float2(0.0, 0.0);
    float4 coord = float4(uv, -1.0, 1.0);
    coord.x += 0.25 * SMAA_RT.x;
    float3 t = float3(SMAA_RT.xy, 1.0);
    [loop]
    while (coord.z < kSmaaDiagSteps - 1.0 && coord.w > 0.9)
    {
        coord.xyz = t * float3(dir, 1.0) + coord.xyz;
        e = SmaaDecodeDiag(SmaaEdges(coord.xy).rg);
        coord.w = dot(e, float2(0.5, 0.5));
    }
    return coord.zw;
}

float2 SmaaAreaDiag(float2 dist, float2 e)
{
    float2 uv = kSmaaDiagCell * e + dist;
    uv = kSmaaAreaTexel * uv + 0.5 * kSmaaAreaTexel;
    uv.x += 0.5;
    return t_area.SampleLevel(t_areaSampler, uv, 0.0).rg;
}

float2 SmaaDiagWeights(float2 uv, float2 e)
{
    float2 weights = float2(0.0, 0.0);
    float4 d;
    float2 end;
    if (e.r > 0.0)
    {
        d.xz = SmaaSearchDiagLeftTop(uv, float2(-1.0, 1.0), end);
        d.x += float(end.y > 0.9);
    }
    else
    {
        d.xz = float2(0.0, 0.0);
    }
    d.yw = SmaaSearchDiagLeftTop(uv, float2(1.0, -1.0), end);

    [branch]
    if (d.x + d.y > 2.0)
    {
        float4 coords = float4(-d.x + 0.25, d.x, d.y, -d.y - 0.25) * SMAA_RT.xyxy + uv.xyxy;
        float4 c;
        c.xy = t_edge.SampleLevel(t_edgeSampler, coords.xy, 0.0, int2(-1, 0)).rg;
        c.zw = t_edge.SampleLevel(t_edgeSampler, coords.zw, 0.0, int2(1, 0)).rg;
        c.yxwz = SmaaDecodeDiag4(c.xyzw);
        float2 cc = 2.0 * c.xz + c.yw;
        // An end the search did not reach has no crossing edges to read.
        cc = d.zw >= 0.9 ? float2(0.0, 0.0) : cc;
        weights += SmaaAreaDiag(d.xy, cc);
    }

    d.xz = SmaaSearchDiagTopRight(uv, float2(-1.0, -1.0), end);
    if (t_edge.SampleLevel(t_edgeSampler, uv, 0.0, int2(1, 0)).r > 0.0)
    {
        d.yw = SmaaSearchDiagTopRight(uv, float2(1.0, 1.0), end);
        d.y += float(end.y > 0.9);
    }
    else
    {
        d.yw = float2(0.0, 0.0);
    }

    [branch]
    if (d.x + d.y > 2.0)
    {
        float4 coords = float4(-d.x, -d.x, d.y, d.y) * SMAA_RT.xyxy + uv.xyxy;
        float4 c;
        c.x = t_edge.SampleLevel(t_edgeSampler, coords.xy, 0.0, int2(-1, 0)).g;
        c.y = t_edge.SampleLevel(t_edgeSampler, coords.xy, 0.0, int2(0, -1)).r;
        c.zw = t_edge.SampleLevel(t_edgeSampler, coords.zw, 0.0, int2(1, 0)).gr;
        float2 cc = 2.0 * c.xz + c.yw;
        cc = d.zw >= 0.9 ? float2(0.0, 0.0) : cc;
        // This staircase is the first one mirrored top to bottom: its near and far pixels swap.
        weights += SmaaAreaDiag(d.xy, cc).gr;
    }
    return weights;
}

// The search texture's steps for a fetch's flags; side 0 for searches towards the left or
// top, side 0.5 for those towards the right or bottom.
float SmaaSearchLength(float2 e, float side)
{
    float2 scale = kSmaaSearchSize * float2(0.5, -1.0) + float2(-1.0, 1.0);
    float2 bias = kSmaaSearchSize * float2(side, 1.0) + float2(0.5, -0.5);
    float2 uv = (scale * e + bias) / kSmaaSearchSize;
    return t_search.SampleLevel(t_searchSampler, uv, 0.0).r;
}

float SmaaSearchEnd(float length)
{
    return -(255.0 / 127.0) * length + kSmaaSearchBias;
}

float SmaaSearchLeft(float2 uv, float end)
{
    float2 e = float2(0.0, 1.0);
    [loop]
    while (uv.x > end && e.g > kSmaaSearchContinue && e.r == 0.0)
    {
        e = SmaaEdges(uv).rg;
        uv = -float2(2.0, 0.0) * SMAA_RT.xy + uv;
    }
    return SMAA_RT.x * SmaaSearchEnd(SmaaSearchLength(e, 0.0)) + uv.x;
}

float SmaaSearchRight(float2 uv, float end)
{
    float2 e = float2(0.0, 1.0);
    [loop]
    while (uv.x < end && e.g > kSmaaSearchContinue && e.r == 0.0)
    {
        e = SmaaEdges(uv).rg;
        uv = float2(2.0, 0.0) * SMAA_RT.xy + uv;
    }
    return -SMAA_RT.x * SmaaSearchEnd(SmaaSearchLength(e, 0.5)) + uv.x;
}

float SmaaSearchUp(float2 uv, float end)
{
    float2 e = float2(1.0, 0.0);
    [loop]
    while (uv.y > end && e.r > kSmaaSearchContinue && e.g == 0.0)
    {
        e = SmaaEdges(uv).rg;
        uv = -float2(0.0, 2.0) * SMAA_RT.xy + uv;
    }
    return SMAA_RT.y * SmaaSearchEnd(SmaaSearchLength(e.gr, 0.0)) + uv.y;
}

float SmaaSearchDown(float2 uv, float end)
{
    float2 e = float2(1.0, 0.0);
    [loop]
    while (uv.y < end && e.r > kSmaaSearchContinue && e.g == 0.0)
    {
        e = SmaaEdges(uv).rg;
        uv = float2(0.0, 2.0) * SMAA_RT.xy + uv;
    }
    return -SMAA_RT.y * SmaaSearchEnd(SmaaSearchLength(e.gr, 0.5)) + uv.y;
}

// The area texture's weights for an edge with `dist` (square-rooted) pixels to its ends and
// the filtered crossing flags e1, e2 there.
float2 SmaaArea(float2 dist, float e1, float e2)
{
    float2 uv = kSmaaOrthoCell * round(4.0 * float2(e1, e2)) + dist;
    uv = kSmaaAreaTexel * uv + 0.5 * kSmaaAreaTexel;
    return t_area.SampleLevel(t_areaSampler, uv, 0.0).rg;
}

// Where the crossing edge at an edge's nearer end (both ends, shared, for a pixel midway)
// runs on past the rows next to the line, the shape is a corner of a long side, not a
// one-pixel step: its blending is cut to the rounding share. `ends` holds the two ends'
// coordinates along the edge with the pixel's own across it, `d` the distances to them in
// pixels. The default variant only: the speed preset skips it.
void SmaaHorizontalCorner(inout float2 weights, float4 ends, float2 d)
{
    float2 nearer = step(d.xy, d.yx);
    float2 rounding = (1.0 - kSmaaCornerRounding) * nearer;
    rounding /= nearer.x + nearer.y;
    float2 factor = float2(1.0, 1.0);
    factor.x -= rounding.x * t_edge.SampleLevel(t_edgeSampler, ends.xy, 0.0, int2(0, 1)).r;
    factor.x -= rounding.y * t_edge.SampleLevel(t_edgeSampler, ends.zw, 0.0, int2(1, 1)).r;
    factor.y -= rounding.x * t_edge.SampleLevel(t_edgeSampler, ends.xy, 0.0, int2(0, -2)).r;
    factor.y -= rounding.y * t_edge.SampleLevel(t_edgeSampler, ends.zw, 0.0, int2(1, -2)).r;
    weights *= saturate(factor);
}

// The same for a vertical edge: its ends lie above and below, the crossing edges are top
// edges beside them.
void SmaaVerticalCorner(inout float2 weights, float4 ends, float2 d)
{
    float2 nearer = step(d.xy, d.yx);
    float2 rounding = (1.0 - kSmaaCornerRounding) * nearer;
    rounding /= nearer.x + nearer.y;
    float2 factor = float2(1.0, 1.0);
    factor.x -= rounding.x * t_edge.SampleLevel(t_edgeSampler, ends.xy, 0.0, int2(1, 0)).g;
    factor.x -= rounding.y * t_edge.SampleLevel(t_edgeSampler, ends.zw, 0.0, int2(1, 1)).g;
    factor.y -= rounding.x * t_edge.SampleLevel(t_edgeSampler, ends.xy, 0.0, int2(-2, 0)).g;
    factor.y -= rounding.y * t_edge.SampleLevel(t_edgeSampler, ends.zw, 0.0, int2(-2, 1)).g;
    weights *= saturate(factor);
}

float4 WeightPs(WeightOut input) : SV_Target
{
    float4 weights = float4(0.0, 0.0, 0.0, 0.0);
    float2 e = SmaaEdges(input.uv).rg;

    [branch]
    if (e.g > 0.0)
    {
        // A diagonal has both a top and a left edge: found from the top edge, it takes the
        // place of both orthogonal searches.
        if (!SmaaPresetLow())
            weights.rg = SmaaDiagWeights(input.uv, e);
        [branch]
        if (weights.r == -weights.g)
        {
            float3 coords;
            coords.x = SmaaSearchLeft(input.offset0.xy, input.offset2.x);
            // The crossing flags are read a quarter pixel above: 1/4 above, 3/4 below.
            coords.y = input.offset1.y;
            float2 d;
            d.x = coords.x;
            float e1 = t_edge.SampleLevel(t_edgeSampler, coords.xy, 0.0).r;
            coords.z = SmaaSearchRight(input.offset0.zw, input.offset2.y);
            d.y = coords.z;
            d = abs(round(SMAA_RT.zz * d - input.pixel.xx));
            float e2 = t_edge.SampleLevel(t_edgeSampler, coords.zy, 0.0, int2(1, 0)).r;
            weights.rg = SmaaArea(sqrt(d), e1, e2);
            if (!SmaaPresetLow())
                SmaaHorizontalCorner(weights.rg, float4(coords.x, input.uv.y, coords.z, input.uv.y), d);
        }
        else
        {
            e.r = 0.0;
        }
    }

    [branch]
    if (e.r > 0.0)
    {
        float3 coords;
        coords.y = SmaaSearchUp(input.offset1.xy, input.offset2.z);
        coords.x = input.offset0.x;
        float2 d;
        d.x = coords.y;
        float e1 = t_edge.SampleLevel(t_edgeSampler, coords.xy, 0.0).g;
        coords.z = SmaaSearchDown(input.offset1.zw, input.offset2.w);
        d.y = coords.z;
        d = abs(round(SMAA_RT.ww * d - input.pixel.yy));
        float e2 = t_edge.SampleLevel(t_edgeSampler, coords.xz, 0.0, int2(0, 1)).g;
        weights.ba = SmaaArea(sqrt(d), e1, e2);
        if (!SmaaPresetLow())
            SmaaVerticalCorner(weights.ba, float4(input.uv.x, coords.y, input.uv.x, coords.z), d);
    }
    return weights;
}

#endif

// ---------------------------------------------------------------------------------------
// Neighbourhood blending
// ---------------------------------------------------------------------------------------
#if SMAA_PASS == 3
Texture2D t_weight : register(t1);
SamplerState t_weightSampler : register(s1);

struct BlendOut
{
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
    float4 offset : TEXCOORD1;
};

BlendOut BlendVs(uint vertexId : SV_VertexID)
{
    BlendOut o;
    o.uv = FullScreenUv(vertexId, o.position);
    o.offset = SMAA_RT.xyxy * float4(1.0, 0.0, 0.0, 1.0) + o.uv.xyxy;
    return o;
}

float4 BlendPs(BlendOut input) : SV_Target
{
    // Right neighbour's left-edge weight, lower neighbour's top-edge weight, and this pixel's
    // own top (red) and left (blue) weights.
    float4 a;
    a.x = t_weight.SampleLevel(t_weightSampler, input.offset.xy, 0.0).a;
    a.y = t_weight.SampleLevel(t_weightSampler, input.offset.zw, 0.0).g;
    a.wz = t_weight.SampleLevel(t_weightSampler, input.uv, 0.0).xz;

    [branch]
    if (dot(a, float4(1.0, 1.0, 1.0, 1.0)) < 1e-5)
        return t_color.SampleLevel(t_colorSampler, input.uv, 0.0);

    bool horizontal = max(a.x, a.z) > max(a.y, a.w);
    float4 offset = horizontal ? float4(a.x, 0.0, a.z, 0.0) : float4(0.0, a.y, 0.0, a.w);
    float2 weight = horizontal ? a.xz : a.yw;
    weight /= dot(weight, float2(1.0, 1.0));
    // The colour texture's bilinear filter mixes the pixel with the chosen neighbour.
    float4 coords = offset * float4(SMAA_RT.xy, -SMAA_RT.xy) + input.uv.xyxy;
    float4 color = weight.x * t_color.SampleLevel(t_colorSampler, coords.xy, 0.0);
    color += weight.y * t_color.SampleLevel(t_colorSampler, coords.zw, 0.0);
    return color;
}
#endif
