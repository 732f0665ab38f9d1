/*
 * Shows a render texture on the scene's own object and can copy it into a still picture that is
 * displayed and saved as JPEG. Start creates the render texture that TakeScreenShot reads, so a
 * screenshot without it ends with nothing written. Both display their picture through ShowOn.
 */
#include "devtools/TestRenderTexture.h"

#include "app/DeveloperBuild.h"
#include "storage/Storage.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RectInt.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace pelluvia
{
namespace
{
// The object's own mesh renderer (a quad of the picture's size when it has none) with a new
// material of the named shader, the default one when this engine has no such shader.
engine::MeshRenderer& ShowOn(engine::Object& object, std::string_view shader,
                             std::shared_ptr<engine::Texture> picture)
{
    engine::MeshRenderer* renderer = object.GetComponent<engine::MeshRenderer>();
    if (!renderer)
    {
        renderer = &object.AddComponent<engine::MeshRenderer>();
        renderer->mesh = engine::Mesh::Quad(static_cast<float>(TestRenderTexture::side),
                                            static_cast<float>(TestRenderTexture::side));
    }
    auto material = std::make_shared<engine::Material>(
        engine::Material::FindShader(shader).value_or(engine::ShaderKind::Default));
    material->SetTexture("_MainTex", std::move(picture));
    // Replacing the material, not editing it, leaves other renderers that share the old one
    // unchanged.
    renderer->material = std::move(material);
    return *renderer;
}
} // namespace

void TestRenderTexture::Start()
{
    if constexpr (!kDeveloperBuild) return;
    renderTexture = std::make_shared<engine::RenderTexture>(side, side);
    // The object shows the render texture's own colour texture, not a copy.
    ShowOn(GetObject(), "Standart", renderTexture->ColorTexture());
}

engine::Routine TestRenderTexture::TakeScreenShot()
{
    co_await engine::WaitSeconds(0.5f);
    // Waits until the frame is finished, so the pixels are read after its drawing.
    co_await engine::EndOfFrame();
    engine::Renderer* renderer = GetWorld().GetSystem<engine::Renderer>();
    if (!renderer || !renderTexture) co_return;
    auto copy = engine::Texture::Solid(side, side, engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    // A failed read stops here, so the black starting picture is neither shown nor saved.
    if (!renderer->ReadPixels(*renderTexture, *copy, engine::RectInt{0, 0, side, side})) co_return;
    // The plane is optional: without it the JPEG is still written.
    if (engine::Object* plane = GetWorld().Find("Plane1")) ShowOn(*plane, "Unlit/Transparent", copy);
    const std::vector<std::uint8_t> jpeg = engine::ImageCodec::EncodeJpeg(*copy);
    Storage::WriteBytes(savedFile, jpeg);
}

} // namespace pelluvia
