#version 300 es
precision mediump float;
in vec2 vUV;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
    oColor = texture(uTexture, vUV) * vColor;
    float softness = vShape.w;
    if (softness < 0.0) return;
    // Signed distance to the rounded rectangle: negative inside, 0 on its edge.
    float radius = vShape.z;
    vec2 q = abs(vLocal) - vShape.xy + vec2(radius);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    oColor.a *= 1.0 - smoothstep(-softness, softness, d);
}
