#version 300 es
precision mediump float;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
// Sprites, glyphs and square blocks: no shape to work out, the cheap program a software rasteriser
// spends most of the HUD's pixels in.
void main() {
    oColor = texture(uTexture, vUV) * vColor;
}
