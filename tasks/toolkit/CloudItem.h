#pragma once

#include "ui/widgets/PelItemBase.h"

#include "engine/core/Handle.h"

#include <string>

namespace engine
{
class SlicedSprite;
} // namespace engine

namespace pelluvia
{

// The item of an answer cloud of the carousel: its selection and text live on the cloud's
// ItemAnim, its colour effect tints the cloud's sliced sprite (or, without one, that of its
// child "image"). Main thread only.
class CloudItem final : public PelItemBase
{
public:
    void Init() override;
    // True when this item or its ItemAnim is selected; setting sets both.
    bool IsSelected() const override;
    void SetIsSelected(bool value) override;
    // The ItemAnim's text ("" without one); written only where there is an ItemAnim.
    std::string Text() const override;
    void SetText(std::string value) override;
    void SetColorEffect(const engine::Color& color) override;
    // Selects or deselects the item and shows or hides a CircleSprite's selection contour.
    void EffectOnSelect(bool isSelect) override;

    engine::Handle<engine::SlicedSprite> slicedSprite;
};

} // namespace pelluvia
