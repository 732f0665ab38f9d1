#pragma once

#include <string>
#include <string_view>

namespace engine
{

// One linked GLSL program of the sprite shader, compiled for one variant (the
// fragment stage's VARIANT define), with its uniform locations. Variants 0 to 4 follow
// ShaderKind; oneColorVariant draws like the default one for a texture whose texels all have
// one colour, given in params rather than sampled. Needs a current GL 3.3 context for its
// whole life; compile errors are logged and leave it invalid.
class GlProgram final
{
public:
    static constexpr int oneColorVariant = 5;
    static constexpr int variantCount = 6;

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
    int straightAlpha = -1; // 1: multiply the colour by its alpha; 0: it arrives premultiplied

private:
    unsigned program = 0;
};

} // namespace engine
