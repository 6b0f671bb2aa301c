#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
out vec4 oColor;
void main() {
    float a = 1.0 - smoothstep(0.7, 1.0, length(vCorner));
    oColor = vec4(vColor.rgb, vColor.a * a);
}
