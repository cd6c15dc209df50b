/*
 * Builds and owns one GL program. Compile turns each source into a shader object or throws with
 * the driver's log, and the constructor links the two and throws likewise. A constructor that
 * throws never has its destructor run, so the failing paths delete their GL objects by hand.
 */
#include "render/Shader.h"

#include <vector>

namespace kw {
namespace {

GLuint Compile(GLenum stage, const std::string& source) {
    GLuint s = glCreateShader(stage);
    const std::string full = std::string(Shader::kVersionLine) + source;
    const char* text = full.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
        // The extra zero byte keeps the text terminated even when the driver reports a length of
        // 0.
        std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
        glGetShaderInfoLog(s, length, nullptr, log.data());
        glDeleteShader(s);
        throw ShaderError(std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                          " shader: " + log.data());
    }
    return s;
}

}  // namespace

Shader::Shader(const std::string& vertexSource, const std::string& fragmentSource) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    try {
        fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // Compile frees only its own failed object, so the finished vertex shader has to go here.
        glDeleteShader(vs);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // A shader still attached is only marked for deletion and goes away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
        glGetProgramInfoLog(program_, length, nullptr, log.data());
        glDeleteProgram(program_);
        throw ShaderError(std::string("link: ") + log.data());
    }
}

Shader::~Shader() {
    glDeleteProgram(program_);
}

}  // namespace kw
