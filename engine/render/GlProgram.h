#pragma once

#include <string>
#include <string_view>

namespace engine
{

// One linked GLSL program of the sprite shader, compiled for one variant (the
// fragment stage's VARIANT define), with its uniform locations. Needs a current GL 3.3
// context for its whole life; compile errors are logged and leave it invalid.
class GlProgram final
{
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool Build(int variant);
    bool Valid() const { return program != 0; }
    void Use() const;

    int viewProjection = -1;
    int uvTransform = -1;
    int params = -1;

private:
    unsigned program = 0;
};

} // namespace engine
