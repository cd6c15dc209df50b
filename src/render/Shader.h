#pragma once
// One linked GL program from vertex and fragment source. Sources are written without a
// version line so that the desktop header (#version 330 core) or the ES one (#version 300 es)
// can go in front of the same text.

#include <stdexcept>
#include <string>

#include "render/Gl.h"

namespace kw {

// A shader that does not compile or link; what() holds the driver's log.
class ShaderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Shader {
public:
    // The version line put in front of every source.
    static constexpr const char* kVersionLine = "#version 330 core\n";

    // Compiles and links; throws ShaderError.
    Shader(const std::string& vertexSource, const std::string& fragmentSource);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    void Use() const { glUseProgram(program_); }
    // The uniform's location, -1 when the program has none of that name.
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
};

}  // namespace kw
