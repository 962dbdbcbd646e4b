/*
 * Holds the GLSL text for meshes, depth-only drawing and particles. The mesh vertex shader picks
 * the instance matrix or a weighted sum of bone matrices, then hands the normal, the texture
 * coordinates and a light-space position to the fragment stage. Its attribute locations must match
 * AttributeSlot in GlResources.h, and each out variable must match the fragment shader's in
 * variable by name and type. The particle pair has its own locations, starting again at 0.
 */
#pragma once
// GLSL sources of the renderer's programs (GL 3.3 core).

namespace engine::detail::shaders {

// Meshes, static and skinned: the per-instance model matrix places static meshes; a bone base >= 0
// names the first of the instance's skin matrices in the bone buffer (four texels each).
inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in ivec4 aBones;
layout(location = 4) in vec4 aWeights;
layout(location = 5) in mat4 iModel;
layout(location = 9) in float iBoneBase;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform samplerBuffer uBones;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightSpace;
mat4 Bone(int index) {
    int texel = (int(iBoneBase) + max(index, 0)) * 4;
    return mat4(texelFetch(uBones, texel), texelFetch(uBones, texel + 1), texelFetch(uBones, texel + 2),
                texelFetch(uBones, texel + 3));
}
void main() {
    mat4 m = iModel;
    if (iBoneBase >= 0.0 && any(notEqual(aWeights, vec4(0.0)))) {
        m = mat4(0.0);
        if (aWeights.x != 0.0) m += aWeights.x * Bone(aBones.x);
        if (aWeights.y != 0.0) m += aWeights.y * Bone(aBones.y);
        if (aWeights.z != 0.0) m += aWeights.z * Bone(aBones.z);
        if (aWeights.w != 0.0) m += aWeights.w * Bone(aBones.w);
    }
    vec4 world = m * vec4(aPosition, 1.0);
    mat3 a = mat3(m);
    // The cofactor matrix is the inverse transpose times the determinant: normals stay right
    // under any scale, and the determinant's sign keeps them outward.
    mat3 cofactor = mat3(cross(a[1], a[2]), cross(a[2], a[0]), cross(a[0], a[1]));
    float handedness = dot(a[0], cross(a[1], a[2])) < 0.0 ? -1.0 : 1.0;
    vNormal = handedness * (cofactor * aNormal);
    vUv = aUv;
    vLightSpace = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

// Unlit surfaces return early, without light or emission. Otherwise Lit averages nine depth
// comparisons around the point; anything outside the shadow map's sides or beyond its far end
// counts as lit. The bias grows from 0.0008 facing the light to 0.0028 at grazing angles, which
// keeps a surface from shadowing itself. With three of nine comparisons passing and a strength of
// 0.5, the direct light is scaled by 1 - 0.5 * (1 - 1/3), about 0.67. Ambient light and emission
// are never shadowed.
inline constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightSpace;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uEmission;
uniform int uUnlit;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uShadows;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
out vec4 oColor;
float Lit(float ndl) {
    vec3 p = vLightSpace.xyz / vLightSpace.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0008 + 0.002 * (1.0 - ndl);
    float lit = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y) lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z - bias));
    return lit / 9.0;
}
void main() {
    vec4 base = uColor * texture(uTexture, vUv);
    if (uUnlit != 0) {
        oColor = base;
        return;
    }
    vec3 n = normalize(vNormal);
    float ndl = max(dot(n, uToLight), 0.0);
    float shadow = 1.0;
    if (uShadows != 0 && ndl > 0.0) shadow = 1.0 - uShadowStrength * (1.0 - Lit(ndl));
    oColor = vec4(base.rgb * (uAmbient + uLightColor * ndl * shadow) + uEmission, base.a);
}
)";

// An empty main still lets the rasteriser write depth; there is no colour output.
inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// Camera-facing particle quads: a unit quad's corner, the particle's centre and size, its colour.
inline constexpr const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec4 vColor;
void main() {
    vec3 p = iPositionSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iPositionSize.w;
    vColor = iColor;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// The interpolated colour goes out unlit and untextured; its alpha has an effect only if blending
// is enabled.
inline constexpr const char* kParticleFragment = R"(#version 330 core
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";

} // namespace engine::detail::shaders
