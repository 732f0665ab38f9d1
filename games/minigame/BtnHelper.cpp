/*
 * Builds text buttons and turns input on them into OnClick calls. Awake links the text and the box
 * collider that the other methods reach through Text() and Contains(). SetText resizes the
 * collider to the text, so the touch checks hit what is written. A touch is followed by its id
 * from CheckTouchBegin to CheckTouchEnd; the pointer handlers do the same job for buttons outside
 * btnsList.
 */
#include "games/minigame/BtnHelper.h"

#include "ui/text/IPelText.h"
#include "ui/text/UTextCreate.h"

#include "engine/physics/BoxCollider.h"

#include <algorithm>

namespace pelluvia::Korvel2d
{

BtnHelper* BtnHelper::CreateBtn(engine::Object* parentTrf, const std::string& nameBtn, float x, float y,
                                float z, bool isAddToTouchList)
{
    IPelText* text = UTextCreate::CreateUiTextGO(parentTrf, nameBtn, true);
    auto* component = dynamic_cast<engine::Component*>(text);
    if (!component) return nullptr;
    engine::Object& o = component->GetObject();
    text->Init({15.0f, 3.8f}, 1.0f, 4.0f, state.defColor, u"", 4, {0.5f, 0.5f});
    // The text must be on the object first: Awake looks it up there and leaves tm empty when it
    // finds none.
    auto& button = o.AddComponent<BtnHelper>();
    o.SetLocalPosition({x, y, z});
    if (isAddToTouchList) button.AddToTouchList();
    return &button;
}

void BtnHelper::Awake()
{
    tm = dynamic_cast<engine::Component*>(GetObject().GetComponent<IPelText>());
    boxColl = GetObject().GetComponent<engine::BoxCollider>();
    if (!boxColl.Get()) boxColl = &GetObject().AddComponent<engine::BoxCollider>();
}

IPelText* BtnHelper::Text() const
{
    return dynamic_cast<IPelText*>(tm.Get());
}

void BtnHelper::AddToTouchList()
{
    isTouchEvent = true;
    btnsList.push_back(this);
}

void BtnHelper::SetText(const std::string& value)
{
    IPelText* text = Text();
    if (!text) return;
    text->SetText(std::string_view(value));
    if (engine::BoxCollider* box = boxColl.Get())
    {
        const engine::Vec3 scale = GetObject().LocalScale();
        // Collider sizes are in local units, so the scale is divided out: a text 3 wide on an
        // object scaled 0.5 gets a box 6 wide. A zero scale counts as 1 to avoid dividing by zero.
        box->size = {text->PreferredWidth() / (scale.x != 0.0f ? scale.x : 1.0f),
                     text->GetFontSize() / (scale.y != 0.0f ? scale.y : 1.0f), 0.0f};
    }
}

engine::Color BtnHelper::Color() const
{
    const IPelText* text = Text();
    return text ? text->Color() : engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
}

void BtnHelper::SetColor(const engine::Color& color)
{
    if (IPelText* text = Text()) text->SetColor(color);
}

void BtnHelper::SubscriberOnMouse(std::function<void(const std::string&)> onMouseOver,
                                  std::function<void()> onClickBtn)
{
    OnMseOver = std::move(onMouseOver);
    OnClick = std::move(onClickBtn);
}

void BtnHelper::ResetColor()
{
    SetColor(state.defColor);
}

bool BtnHelper::Contains(float x, float y) const
{
    const engine::BoxCollider* box = boxColl.Get();
    if (!box || !box->IsActiveAndEnabled()) return false;
    const engine::Bounds b = box->Bounds();
    // Passing the bounds' own centre as z makes the depth test succeed for any touch.
    return b.Contains({x, y, b.center.z});
}

void BtnHelper::CheckTouchBegin(float x, float y, float, int id)
{
    if (!Contains(x, y)) return;
    touchId = id;
    isClick = true;
}

void BtnHelper::CheckTouchEnd(float x, float y, float, int id)
{
    if (id != touchId) return;
    // The recorded touch ends here either way: one that ended off the button must not count
    // when its number comes back for a touch begun elsewhere.
    touchId = -1;
    const bool clicked = isClick && Contains(x, y);
    isClick = false;
    if (clicked && OnClick)
    {
        // The callback may destroy this button: call a copy.
        const auto call = OnClick;
        call();
    }
}

void BtnHelper::OnMouseDown()
{
    // Without this check a tap on a listed button could click twice, by touch and by pointer.
    if (isTouchEvent) return;
    SetColor(state.overColor);
    isClick = true;
}

void BtnHelper::OnMouseUp()
{
    if (isTouchEvent) return;
    SetColor(state.defColor);
    isClick = false;
}

void BtnHelper::OnMouseUpAsButton()
{
    if (isTouchEvent || !OnClick) return;
    // Copied as in CheckTouchEnd, since the callback may also replace OnClick while it runs.
    const auto call = OnClick;
    call();
}

} // namespace pelluvia::Korvel2d
