#pragma once

#include "engine/render/GlApi.h"

#include <memory>
#include <string>

namespace engine {

// A linked vertex and fragment shader pair.
class GlProgram {
public:
    // Nothing, with the driver's message in the log, when a stage does not compile or the pair does not link.
    static std::unique_ptr<GlProgram> Build(const std::string& name, const char* vertexSource,
                                            const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const { glUseProgram(id_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    explicit GlProgram(GLuint id) : id_(id) {}

    GLuint id_;
};

} // namespace engine
