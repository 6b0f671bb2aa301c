#version 300 es
precision highp float;
in vec2 vUV;
flat in vec4 vColor;
flat in vec3 vArrow;
// The face's light and its marker's scale: one face, one normal, so both are worked out per face.
flat in float vShade;
flat in float vMarkerScale;
out vec4 oColor;
float inside(float e) { return clamp(e / max(fwidth(e), 1e-5) + 0.5, 0.0, 1.0); }
float marker() {
    if (vArrow.z < 0.5) return 0.0;
    vec2 uv = vUV / vMarkerScale;
    float r = length(uv);
    if (vArrow.z > 2.5) return min(inside(0.17 - r), inside(r - 0.10));
    if (vArrow.z > 1.5) return inside(0.15 - r);
    vec2 d = vArrow.xy;
    vec2 p = vec2(dot(uv, d), dot(uv, vec2(-d.y, d.x)));
    float shaft = min(min(inside(p.x + 0.30), inside(0.04 - p.x)), inside(0.075 - abs(p.y)));
    float head = min(inside(p.x + 0.02), inside((0.32 - p.x) * 0.95 - abs(p.y)));
    return max(shaft, head);
}
void main() {
    vec3 color = vColor.rgb * vShade;
    float edge = max(abs(vUV.x), abs(vUV.y));
    color *= mix(1.0, 0.86, smoothstep(0.43, 0.5, edge));
    color = mix(color, color * 0.38, 0.85 * marker());
    oColor = vec4(color, vColor.a);
}
