#pragma once

#include "engine/render/GpuResource.h"
#include "engine/render/Texture.h"

#include <memory>

namespace engine
{

// An off-screen picture that cameras draw into (CameraTarget, Renderer::RenderCamera):
// an RGBA colour texture with a 16-bit depth buffer. Show it through a material's texture;
// read it back with Renderer::ReadPixels. Plain object shared through std::shared_ptr; the
// device copy goes with it or with Release().
class RenderTexture final
{
public:
    // Sides below 1 become 1.
    RenderTexture(int width, int height);
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int Width() const { return colorTexture->Width(); }
    int Height() const { return colorTexture->Height(); }
    // Same texture for the render texture's whole life. It holds no pixels in memory (the
    // picture lives on the device only): its reads give transparent black and its pixel writes
    // are refused; read the picture back with Renderer::ReadPixels.
    const std::shared_ptr<Texture>& ColorTexture() const { return colorTexture; }
    // Clears the picture on the device and takes the new size.
    bool Resize(int width, int height);
    // Frees the device copy; the next draw makes it anew.
    void Release();

    GpuResource* Gpu() const { return gpu.get(); }
    void SetGpu(std::unique_ptr<GpuResource> resource) const { gpu = std::move(resource); }

private:
    std::shared_ptr<Texture> colorTexture;
    mutable std::unique_ptr<GpuResource> gpu;
};

} // namespace engine
