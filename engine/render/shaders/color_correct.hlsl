// The colour correction's contrast curve, applied to each colour channel of the source:
// a line of slope k through (0.18, 0.18) between a toe that falls to 0 at black and a
// shoulder that reaches 1 at the white point. Both ends are rational pieces that meet the
// line with its value and slope.
cbuffer cbColorCorrect : register(b0)
{
    // (toe t0, line offset, slope k, 0), (toe end, toe t1, shoulder start, shoulder c),
    // (shoulder p, shoulder -p * start, 0, 0).
    float4 u_contrast_factor[3];
    float4 u_hls_offset;
    float4 u_hls_rgb;
    float4 u_color_grading_factor;
};

Texture2D s_Source : register(t0);
SamplerState s_Source_sampler : register(s0);

struct VertexOut
{
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
};

float ContrastCurve(float x)
{
    const float t0 = u_contrast_factor[0].x;
    const float offset = u_contrast_factor[0].y;
    const float k = u_contrast_factor[0].z;
    const float toeEnd = u_contrast_factor[1].x;
    const float t1 = u_contrast_factor[1].y;
    const float shoulderStart = u_contrast_factor[1].z;
    const float c = u_contrast_factor[1].w;
    if (x < toeEnd)
    {
        const float toeValue = k * toeEnd + offset;
        return (toeValue + t0) * x / (x - toeEnd - t1);
    }
    if (x < shoulderStart)
    {
        return k * x + offset;
    }
    const float shoulderValue = k * shoulderStart + offset;
    return (u_contrast_factor[2].x * x + u_contrast_factor[2].y) / (x + c) + shoulderValue;
}

float4 PsMain(VertexOut input) : SV_Target
{
    const float4 colour = s_Source.Sample(s_Source_sampler, input.uv);
    return float4(ContrastCurve(colour.r), ContrastCurve(colour.g), ContrastCurve(colour.b), colour.a);
}
