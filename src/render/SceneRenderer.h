#pragma once
// Draws a DrawList into the canvas viewport: sky clear, depth test, one directional light
// plus ambient, and one instanced draw call per mesh kind, all instances of the frame in one
// streamed buffer (orphaned each frame so the driver never waits on the last one).

#include "render/CameraView.h"
#include "render/DrawList.h"
#include "render/Looks.h"
#include "render/Meshes.h"
#include "render/Shader.h"
#include "render/Viewport.h"

namespace kw {

class SceneRenderer {
public:
    // Above this many instances of one mesh kind in a frame, the kind is drawn coarse: a
    // crowd of thousands stays smooth on software GL, a battle keeps the finer facets.
    static constexpr GLsizei kCrowd = 500;

    // Needs a current GL context; throws ShaderError.
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears the viewport to the sky and draws the list seen from `view`.
    void Draw(const DrawList& list, const CameraView& view, const Looks& looks, const Viewport& vp);
    // Draw calls issued by the last Draw (one per mesh kind in use).
    int LastDrawCalls() const { return drawCalls_; }

private:
    Shader shader_;
    Meshes meshes_;
    GLuint instances_ = 0;
    size_t capacity_ = 0;  // bytes
    GLint viewProj_ = -1, lightDir_ = -1, ambient_ = -1;
    int drawCalls_ = 0;
};

}  // namespace kw
