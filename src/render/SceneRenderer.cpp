/*
 * Turns a frame's mesh instances into pixels with one shader program. Draw clears the viewport,
 * streams the instances into one buffer packed kind after kind, then issues an instanced call for
 * each kind that has any. The byte offset noted for a kind during upload is what the drawing loop
 * later hands to the meshes, so both loops must walk the kinds alike. The GL state set for solid
 * geometry is partly put back at the end.
 */
#include "render/SceneRenderer.h"

#include <algorithm>

namespace kw {
namespace {

// Precision lines are ignored by desktop GLSL and needed by ES.
const char* kVertex = R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColour;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec4 vColour;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    // Rotation times scale: dividing each axis by its squared length gives the inverse
    // transpose, so normals stay right under uneven scale.
    vec3 c0 = iModel0.xyz / max(dot(iModel0.xyz, iModel0.xyz), 1e-8);
    vec3 c1 = iModel1.xyz / max(dot(iModel1.xyz, iModel1.xyz), 1e-8);
    vec3 c2 = iModel2.xyz / max(dot(iModel2.xyz, iModel2.xyz), 1e-8);
    vNormal = mat3(c0, c1, c2) * aNormal;
    vColour = iColour;
    gl_Position = uViewProj * model * vec4(aPosition, 1.0);
}
)";

// The colour's alpha is not opacity but how strongly light applies: at 0 the colour shows unlit,
// at 1 fully shaded. An upward face under a light pointing straight down gets ambient + 0.15 + (1
// - ambient) = 1.15, just the cap.
const char* kFragment = R"(
precision mediump float;
in vec3 vNormal;
in vec4 vColour;
uniform vec3 uLightDir;
uniform float uAmbient;
layout(location = 0) out vec4 fragColour;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    // A little light from the sky on upward faces keeps shadowed sides from going flat.
    float sky = 0.15 * (n.y * 0.5 + 0.5);
    float lit = min(uAmbient + sky + (1.0 - uAmbient) * diffuse, 1.15);
    vec3 colour = vColour.rgb * mix(1.0, lit, vColour.a);
    fragColour = vec4(colour, 1.0);
}
)";

}  // namespace

// The shader is built before the body runs, so a ShaderError leaves no instance buffer behind.
// Uniform locations stay fixed once a program is linked, so one lookup is enough.
SceneRenderer::SceneRenderer() : shader_(kVertex, kFragment) {
    glGenBuffers(1, &instances_);
    viewProj_ = shader_.Uniform("uViewProj");
    lightDir_ = shader_.Uniform("uLightDir");
    ambient_ = shader_.Uniform("uAmbient");
}

SceneRenderer::~SceneRenderer() {
    glDeleteBuffers(1, &instances_);
}

void SceneRenderer::Draw(const DrawList& list, const CameraView& view, const Looks& looks,
                         const Viewport& vp) {
    glViewport(vp.x, vp.y, vp.width, vp.height);
    // glClear ignores the viewport but obeys the scissor box; without it the sky would also cover
    // the window outside the viewport.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, vp.y, vp.width, vp.height);
    glClearColor(looks.sky.r, looks.sky.g, looks.sky.b, 1);
    // Clearing depth needs depth writes on, so a pass that had turned them off would otherwise
    // leave old depths in place.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // The world's axes map to the screen with x right, y up and z away, so faces that turn
    // counter-clockwise around their outward normal show clockwise.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);

    const size_t bytes = list.Total() * sizeof(DrawInstance);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // Grows by half again with a floor of 64 KiB and never shrinks: 100000 bytes reserve 150000,
    // and a later frame of 140000 keeps that size.
    if (bytes > capacity_) capacity_ = std::max(bytes + bytes / 2, size_t{64 * 1024});
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    size_t offsets[kMeshKindCount];
    size_t at = 0;
    for (int k = 0; k < kMeshKindCount; ++k) {
        const auto& group = list.Of(static_cast<MeshKind>(k));
        // Empty kinds get an offset too: groups of 2, 0 and 3 instances start at 0, 2 and 2
        // instances' worth of bytes.
        offsets[k] = at;
        const size_t n = group.size() * sizeof(DrawInstance);
        if (n) {
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(n),
                            group.data());
        }
        at += n;
    }

    // glUniform calls act on the program in use, so this must come before them.
    shader_.Use();
    const Mat4 vpm = view.ViewProjection();
    glUniformMatrix4fv(viewProj_, 1, GL_FALSE, vpm.m);
    glUniform3f(lightDir_, looks.lightDirection.x, looks.lightDirection.y, looks.lightDirection.z);
    glUniform1f(ambient_, looks.ambient);
    drawCalls_ = 0;
    for (int k = 0; k < kMeshKindCount; ++k) {
        const auto count = static_cast<GLsizei>(list.Of(static_cast<MeshKind>(k)).size());
        if (!count) continue;
        meshes_.Draw(static_cast<MeshKind>(k), count > kCrowd, instances_, offsets[k], count);
        ++drawCalls_;
    }
    glBindVertexArray(0);
    // Depth testing and culling go off and the winding returns to GL's default, so flat drawing
    // that follows is not culled or hidden. The viewport and the program stay as set here.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

}  // namespace kw
