#pragma once
// The OpenGL API as the renderer uses it: core functions called directly (Mesa's libGL
// exports them, so there is no loader). Calls stay within what OpenGL ES 3.0 / WebGL2 also
// has, so that a browser or Android build can take the same code.

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
