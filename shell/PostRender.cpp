/*
 * Reads rendered pixels back through the renderer and stores them as image files. TakeScreenShot
 * is a routine that goes from screen to JPEG, back through ReadBytes, and onto a scene object;
 * SaveToFilePng does a single synchronous write. Each step that fails ends the work silently.
 */
#include "shell/PostRender.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/io/FileSystem.h"
#include "engine/render/Drawable.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <filesystem>
#include <memory>

namespace pelluvia
{

engine::Routine PostRender::TakeScreenShot()
{
    co_await engine::WaitSeconds(0.5f);
    // The screen is read at the end of the frame, when its drawing is complete.
    co_await engine::EndOfFrame();
    auto* renderer = GetWorld().GetSystem<engine::Renderer>();
    if (!renderer) co_return;
    engine::Texture shot(screenshotSide, screenshotSide, engine::TextureFormat::RGB24);
    if (!renderer->ReadScreenPixels(shot, {0, 0, screenshotSide, screenshotSide})) co_return;
    // Joined as strings because screenshotFile starts with a slash: the path operator / would take
    // it as absolute and drop the data folder.
    const std::filesystem::path file =
        engine::FileSystem::DataFolder().string() + std::string(screenshotFile);
    const std::vector<std::uint8_t> jpeg = engine::ImageCodec::EncodeJpeg(shot);
    if (!engine::FileSystem::WriteBytes(file, jpeg)) co_return;
    // The picture shown is decoded from the saved file, not taken from shot, so it includes the
    // JPEG loss. The file remains even if the object to show it on is absent.
    const auto bytes = ReadBytes(file.string());
    if (!bytes) co_return;
    std::shared_ptr<engine::Texture> picture = engine::ImageCodec::Decode(*bytes, file.string());
    engine::Object* plane = GetWorld().Find("Plane1");
    engine::Drawable* drawable = plane ? plane->GetComponent<engine::Drawable>() : nullptr;
    if (!picture || !drawable) co_return;
    if (!drawable->material) drawable->material = std::make_shared<engine::Material>();
    drawable->material->mainTexture = std::move(picture);
}

void PostRender::SaveToFilePng(const engine::RenderTexture& renderTexture, std::string_view name)
{
    auto* renderer = GetWorld().GetSystem<engine::Renderer>();
    if (!renderer) return;
    engine::Texture pixels(renderTexture.Width(), renderTexture.Height());
    if (!renderer->ReadPixels(renderTexture, pixels, {0, 0, renderTexture.Width(), renderTexture.Height()}))
        return;
    const std::vector<std::uint8_t> png = engine::ImageCodec::EncodePng(pixels);
    engine::FileSystem::WriteBytes(std::filesystem::path(std::string(name)), png);
}

std::optional<std::vector<std::uint8_t>> PostRender::ReadBytes(std::string_view path)
{
    const std::filesystem::path file{std::string(path)};
    // With an error_code, exists reports a failed lookup as false instead of throwing.
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return std::nullopt;
    return engine::FileSystem::ReadBytes(file);
}

} // namespace pelluvia
