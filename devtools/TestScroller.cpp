#include "devtools/TestScroller.h"

#include "app/Dbg.h"
#include "app/DeveloperBuild.h"
#include "app/DirectionMode.h"
#include "app/PelluviaController.h"
#include "ui/widgets/PelSprite.h"
#include "ui/scrolling/ScrollingHelper.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Anchor.h"

#include <string>

namespace pelluvia
{

void TestScroller::Start()
{
    if constexpr (!kDeveloperBuild) return;
    Dbg::Log("TestScroller scene loaded.");
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    engine::Object& view = GetWorld().CreateObject("ScrollerViewArea", &GetObject());
    view.AddComponent<engine::BoxCollider>().size = {W, H / 3.0f, 0.0f};
    const float side = H / 4.0f;
    const float step = side + 0.05f * H;
    for (int i = 0; i < itemCount; ++i)
        if (PelSprite* flag = PelSprite::CreateSpriteFromTexture(
                "flag" + std::to_string(i), &view, {side, side}, "Textures/Flags/en", false, false,
                engine::Vec4(0.0f), 0.0f, engine::Anchor::MiddleCenter, false))
            flag->GetObject().SetLocalPosition(
                {static_cast<float>(i) * step - W / 2.0f + side / 2.0f, 0.0f, 0.0f});
    ScrollingHelper& helper = view.AddComponent<ScrollingHelper>();
    scroller = helper;
    helper.SetScrollController(DirectionMode::Horizontal, {W, H / 3.0f}, false, false, 0.0f, step);
}

void TestScroller::Update()
{
    if (ScrollingHelper* helper = scroller.Get()) helper->UpdateScrolling();
}

ScrollingHelper* TestScroller::Scroller() const
{
    return scroller.Get();
}

} // namespace pelluvia
