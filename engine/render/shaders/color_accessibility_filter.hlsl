// The colour-vision filter over the final picture. Each kind of colour-vision deficiency
// with a factor above 0 contributes the colour differences that kind would not see, moved
// into channels it does see; the sum, scaled by the filter strength, is added to the source,
// then brightness and contrast are applied. The mask texture's four channels mark screen
// regions; a region's intensity of 0 keeps its pixels unfiltered. The simulation modes show
// what a kind of deficiency sees (mode 4: the picture and the three kinds in four quarters).
cbuffer cbColorAccessibilityFilter : register(b0)
{
    // (protanopia, deuteranopia, tritanopia, strength), (brightness, contrast, 1, intensity),
    // (the four regions' intensities), (simulation mode, 0, 1, 1).
    float4 u_filter_param[4];
};

Texture2D s_SourceTexture : register(t0);
SamplerState s_SourceTexture_sampler : register(s0);
Texture2D s_MaskTexture : register(t1);
SamplerState s_MaskTexture_sampler : register(s1);

struct VertexOut
{
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
};

static const float3x3 kSeesWithoutRed = float3x3(0.567, 0.433, 0.0, 0.558, 0.442, 0.0, 0.0, 0.242, 0.758);
static const float3x3 kSeesWithoutGreen = float3x3(0.625, 0.375, 0.0, 0.7, 0.3, 0.0, 0.0, 0.3, 0.7);
static const float3x3 kSeesWithoutBlue = float3x3(0.95, 0.05, 0.0, 0.0, 0.433, 0.567, 0.0, 0.475, 0.525);

float3 Simulate(float3 colour, int kind)
{
    if (kind == 1) return mul(kSeesWithoutRed, colour);
    if (kind == 2) return mul(kSeesWithoutGreen, colour);
    return mul(kSeesWithoutBlue, colour);
}

// The red and green differences go to green and blue; the blue differences to red and green.
float3 ShiftUnseen(float3 unseen, int kind)
{
    if (kind == 3) return float3(unseen.r + 0.7 * unseen.b, unseen.g + 0.7 * unseen.b, 0.0);
    return float3(0.0, 0.7 * unseen.r + unseen.g, 0.7 * unseen.r + unseen.b);
}

float3 Correct(float3 colour)
{
    float3 shift = float3(0.0, 0.0, 0.0);
    for (int kind = 1; kind <= 3; ++kind)
    {
        const float factor = u_filter_param[0][kind - 1];
        if (factor > 0.0) shift += factor * ShiftUnseen(colour - Simulate(colour, kind), kind);
    }
    const float3 corrected = colour + u_filter_param[0].w * shift;
    return (corrected - 0.5) * (1.0 + u_filter_param[1].y) + 0.5 + u_filter_param[1].x;
}

VertexOut VsMain(uint vertexId : SV_VertexID)
{
    VertexOut output;
    output.uv = float2((vertexId << 1) & 2, vertexId & 2);
    output.position = float4(output.uv * float2(2.0, -2.0) + float2(-1.0, 1.0), 0.0, 1.0);
    return output;
}

float4 PsMain(VertexOut input) : SV_Target
{
    const float4 source = s_SourceTexture.Sample(s_SourceTexture_sampler, input.uv);
    const float4 mask = s_MaskTexture.Sample(s_MaskTexture_sampler, input.uv);
    const float weight = saturate(1.0 - dot(mask, 1.0 - u_filter_param[2]));
    float3 colour = lerp(source.rgb, saturate(Correct(source.rgb)), weight);
    const int mode = (int)u_filter_param[3].x;
    if (mode >= 1 && mode <= 3)
    {
        colour = Simulate(colour, mode);
    }
    else if (mode == 4)
    {
        // Top left as filtered; then the three kinds, left to right and top to bottom.
        const int quarter = (input.uv.x >= 0.5 ? 1 : 0) + (input.uv.y >= 0.5 ? 2 : 0);
        if (quarter != 0) colour = Simulate(colour, quarter);
    }
    return float4(saturate(colour), source.a);
}
