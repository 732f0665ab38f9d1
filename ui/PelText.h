#pragma once

#include "app/PelluviaBehaviour.h"
#include "ui/IPelText.h"

namespace engine
{
class Text;
}

namespace pelluvia
{

// The text back end over the engine's text renderer: an engine::Text on the same object,
// centred in its container.
class PelText final : public PelluviaBehaviour, public IPelText
{
public:
    std::u16string Text() const override;
    void SetText(std::u16string_view text) override;
    void SetText(std::string_view utf8) override;
    engine::Color Color() const override;
    void SetColor(const engine::Color& color) override;
    void SetTextContainerSize(engine::Vec2 size) override;
    engine::Vec2 TextContainerSize() const override;
    void FontSize(float size) override;
    void FontSize(float max, float min) override;
    void SetPivot(engine::Vec2 pivot) override;
    engine::Object& Object() const override { return GetObject(); }

    void Awake() override;

private:
    engine::Text* Renderer() const;
};

} // namespace pelluvia
