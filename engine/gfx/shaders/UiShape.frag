#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
out vec4 oColor;
// Rounded rectangles and their soft shadows, untextured (a shape's uv is the atlas's white block, so
// sampling it would multiply by one).
void main() {
    oColor = vColor;
    // Signed distance to the rounded rectangle: negative inside, 0 on its edge.
    float softness = vShape.w;
    float radius = vShape.z;
    vec2 q = abs(vLocal) - vShape.xy + vec2(radius);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    oColor.a *= 1.0 - smoothstep(-softness, softness, d);
}
