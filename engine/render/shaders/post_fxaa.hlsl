// Fast approximate anti-aliasing of the display image at three qualities (QUALITY 0 low,
// 1 medium, 2 high): an early exit below the local contrast threshold, a sub-pixel blend
// towards the neighbourhood's average, and a search along the edge for its two ends.
#include "post_common.hlsli"

#ifndef QUALITY
#define QUALITY 1
#endif

#if QUALITY == 0
#define EDGE_THRESHOLD 0.25
#define EDGE_THRESHOLD_MIN 0.083333
#define SUBPIX_CAP 0.666667
#define SEARCH_STEPS 2
#define SEARCH_FIRST 2.5
#define SEARCH_STEP 4.0
#else
#define EDGE_THRESHOLD 0.125
#define EDGE_THRESHOLD_MIN 0.041667
#define SUBPIX_CAP 0.75
#define SEARCH_FIRST 1.0
#define SEARCH_STEP 1.0
#if QUALITY == 1
#define SEARCH_STEPS 16
#else
#define SEARCH_STEPS 32
#endif
#endif
#define SUBPIX_TRIM 0.25
#define SUBPIX_TRIM_SCALE 1.333333

cbuffer cbMaterial : register(b0)
{
    float4 u_texture_info;  // width, height, 1 / width, 1 / height
};

Texture2D s_SRC : register(t0);
SamplerState s_SRCSampler : register(s0);

float3 Tap(float2 uv)
{
    return s_SRC.SampleLevel(s_SRCSampler, uv, 0.0).rgb;
}

float Luma(float3 c)
{
    return c.g * 1.963211 + c.r;
}

float4 PsMain(VertexOut input) : SV_Target
{
    float2 uv = input.uv;
    float2 rcp = u_texture_info.zw;
    float4 centre = s_SRC.SampleLevel(s_SRCSampler, uv, 0.0);
    float3 n = Tap(uv + float2(0.0, -rcp.y));
    float3 s = Tap(uv + float2(0.0, rcp.y));
    float3 e = Tap(uv + float2(rcp.x, 0.0));
    float3 w = Tap(uv + float2(-rcp.x, 0.0));
    float lM = Luma(centre.rgb);
    float lN = Luma(n);
    float lS = Luma(s);
    float lE = Luma(e);
    float lW = Luma(w);
    float rangeMax = max(max(max(lN, lS), max(lE, lW)), lM);
    float rangeMin = min(min(min(lN, lS), min(lE, lW)), lM);
    float range = rangeMax - rangeMin;
    if (range < max(EDGE_THRESHOLD_MIN, rangeMax * EDGE_THRESHOLD))
        return centre;

    float3 nw = Tap(uv + float2(-rcp.x, -rcp.y));
    float3 ne = Tap(uv + float2(rcp.x, -rcp.y));
    float3 sw = Tap(uv + float2(-rcp.x, rcp.y));
    float3 se = Tap(uv + float2(rcp.x, rcp.y));
    float lNW = Luma(nw);
    float lNE = Luma(ne);
    float lSW = Luma(sw);
    float lSE = Luma(se);

    float lL = (lN + lS + lE + lW) * 0.25;
    float blendL = min(SUBPIX_CAP, max(0.0, abs(lL - lM) / range - SUBPIX_TRIM) * SUBPIX_TRIM_SCALE);
#if QUALITY == 0
    float3 colourL = (n + s + e + w + centre.rgb) * 0.2;
#else
    float3 colourL = (n + s + e + w + nw + ne + sw + se + centre.rgb) * (1.0 / 9.0);
#endif

    float edgeVert = abs(0.25 * lNW - 0.5 * lN + 0.25 * lNE) + abs(0.5 * lW - lM + 0.5 * lE) +
                     abs(0.25 * lSW - 0.5 * lS + 0.25 * lSE);
    float edgeHorz = abs(0.25 * lNW - 0.5 * lW + 0.25 * lSW) + abs(0.5 * lN - lM + 0.5 * lS) +
                     abs(0.25 * lNE - 0.5 * lE + 0.25 * lSE);
    bool horizontal = edgeHorz >= edgeVert;
    float lengthSign = horizontal ? -rcp.y : -rcp.x;
    if (!horizontal)
    {
        lN = lW;
        lS = lE;
    }
    float gradientN = abs(lN - lM);
    float gradientS = abs(lS - lM);
    lN = (lN + lM) * 0.5;
    lS = (lS + lM) * 0.5;
    if (gradientN < gradientS)
    {
        lN = lS;
        gradientN = gradientS;
        lengthSign = -lengthSign;
    }
    float2 posN = uv + (horizontal ? float2(0.0, lengthSign * 0.5) : float2(lengthSign * 0.5, 0.0));
    float threshold = gradientN * 0.25;
    float2 offset = horizontal ? float2(rcp.x, 0.0) : float2(0.0, rcp.y);
    float2 posP = posN + offset * SEARCH_FIRST;
    posN -= offset * SEARCH_FIRST;
    float endN = lN;
    float endP = lN;
    bool doneN = false;
    bool doneP = false;
    for (int i = 0; i < SEARCH_STEPS; ++i)
    {
        if (!doneN)
            endN = Luma(Tap(posN));
        if (!doneP)
            endP = Luma(Tap(posP));
        doneN = doneN || abs(endN - lN) >= threshold;
        doneP = doneP || abs(endP - lN) >= threshold;
        if (doneN && doneP)
            break;
        if (!doneN)
            posN -= offset * SEARCH_STEP;
        if (!doneP)
            posP += offset * SEARCH_STEP;
    }
    float dstN = horizontal ? uv.x - posN.x : uv.y - posN.y;
    float dstP = horizontal ? posP.x - uv.x : posP.y - uv.y;
    bool towardsN = dstN < dstP;
    float endLuma = towardsN ? endN : endP;
    if (((lM - lN) < 0.0) == ((endLuma - lN) < 0.0))
        lengthSign = 0.0;
    float span = dstP + dstN;
    float nearest = towardsN ? dstN : dstP;
    float subPixelOffset = (0.5 - nearest / span) * lengthSign;
    float3 edge = Tap(uv + (horizontal ? float2(0.0, subPixelOffset) : float2(subPixelOffset, 0.0)));
    return float4(lerp(edge, colourL, blendL), centre.a);
}
