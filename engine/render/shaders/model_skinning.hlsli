// The skinning of the model programs' SKINNED builds: the instance's node palette and the
// move of a vertex by the nodes its blend indices name.
#ifndef MODEL_SKINNING_HLSLI
#define MODEL_SKINNING_HLSLI
#ifdef SKINNED
// The instance's skinning palette: each node's matrix as three rows, the matrix's first three
// columns, so that a point's moved coordinate j is row j dotted with (position, 1). The
// engine's palette buffer holds this many nodes: a whole constant block of 4096 vectors.
#define SKINNING_NODE_COUNT 1365
cbuffer cbModelSkinning : register(b1)
{
    float4 vadrel_bone_matrix[SKINNING_NODE_COUNT * 3];
};

// The vertex moved by its nodes, each by its weight. Weights are taken as shares of their
// sum; a vertex whose weights are all zero stays where the model put it. A node index past
// the palette reads its last node rather than another buffer's memory.
float3 SkinVector(float4 v, uint4 bones, float4 weights)
{
    float total = dot(weights, float4(1.0, 1.0, 1.0, 1.0));
    if (total <= 0.0)
    {
        return v.xyz;
    }
    float3 moved = float3(0.0, 0.0, 0.0);
    for (int i = 0; i < 4; ++i)
    {
        uint row = min(bones[i], SKINNING_NODE_COUNT - 1) * 3;
        float3 byNode = float3(dot(vadrel_bone_matrix[row], v), dot(vadrel_bone_matrix[row + 1], v),
                               dot(vadrel_bone_matrix[row + 2], v));
        moved += byNode * (weights[i] / total);
    }
    return moved;
}
#endif
#endif
