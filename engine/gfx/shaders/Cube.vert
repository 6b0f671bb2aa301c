#version 300 es
layout(location = 0) in mat4 iModel;
layout(location = 4) in vec4 iColor;
layout(location = 5) in vec3 iArrow;
layout(location = 6) in uint iFace;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
out vec2 vUV;
flat out vec4 vColor;
flat out vec3 vArrow;
flat out float vShade;
flat out float vMarkerScale;
const vec3 N[6] = vec3[6](vec3(1, 0, 0), vec3(-1, 0, 0), vec3(0, 1, 0), vec3(0, -1, 0), vec3(0, 0, 1), vec3(0, 0, -1));
const vec3 U[6] = vec3[6](vec3(0, 0, -1), vec3(0, 0, 1), vec3(1, 0, 0), vec3(1, 0, 0), vec3(1, 0, 0), vec3(-1, 0, 0));
const vec3 V[6] = vec3[6](vec3(0, 1, 0), vec3(0, 1, 0), vec3(0, 0, -1), vec3(0, 0, 1), vec3(0, 1, 0), vec3(0, 1, 0));
const vec2 CORNER[6] = vec2[6](vec2(-1, -1), vec2(1, -1), vec2(1, 1), vec2(-1, -1), vec2(1, 1), vec2(-1, 1));
void main() {
    int face = int(iFace);
    vec3 n = N[face], u = U[face], v = V[face];
    vUV = CORNER[gl_VertexID] * 0.5;
    vec3 position = n * 0.5 + u * vUV.x + v * vUV.y;
    vArrow = iArrow;
    // Cubes are scaled along their own axes only, so the model matrix keeps face normals' directions.
    vec3 normal = normalize(mat3(iModel) * n);
    float key = max(dot(normal, uLightDir), 0.0);
    float ambient = mix(0.50, 0.68, normal.y * 0.5 + 0.5);
    vShade = min(ambient + 0.42 * key, 1.08);
    // A face seen from above is foreshortened by the rig's pitch: its marker is drawn larger to read as
    // large.
    vMarkerScale = mix(1.0, 1.3, smoothstep(0.5, 0.9, normal.y));
    vColor = iColor;
    gl_Position = uViewProj * iModel * vec4(position, 1.0);
}
