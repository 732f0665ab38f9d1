#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace engine
{

RenderTexture::RenderTexture(int width, int height)
    : colorTexture(std::make_shared<Texture>(std::max(width, 1), std::max(height, 1), TextureFormat::RGBA32))
{
    colorTexture->SetRenderTarget(true);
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
