#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace engine
{

RenderTexture::RenderTexture(int width, int height)
    : colorTexture(std::make_shared<Texture>(1, 1, TextureFormat::RGBA32))
{
    // Made at one pixel and sized as a render target, it never holds memory for its pixels.
    colorTexture->SetRenderTarget(true);
    colorTexture->Resize(std::max(width, 1), std::max(height, 1));
    colorTexture->TakePendingUpload();
}

bool RenderTexture::Resize(int width, int height)
{
    if (!colorTexture->Resize(width, height)) return false;
    gpu.reset();
    return true;
}

void RenderTexture::Release()
{
    gpu.reset();
    colorTexture->SetGpu(nullptr);
}

} // namespace engine
