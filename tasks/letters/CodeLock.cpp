#include "tasks/letters/CodeLock.h"

#include "app/ColorUtils.h"
#include "tasks/letters/LetterTiles.h"
#include "tasks/toolkit/ToolkitSprites.h"
#include "ui/IPelText.h"
#include "ui/InputS.h"
#include "ui/UTextCreate.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SlicedSprite.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{

namespace
{

bool IsClear(const engine::Color& c)
{
    return c.r == 0.0f && c.g == 0.0f && c.b == 0.0f && c.a == 0.0f;
}

engine::SlicedSprite& AddSprite(engine::Object& object, std::string_view collection, std::string_view name,
                                engine::Vec2 size, const engine::Color& color)
{
    auto& sprite = object.AddComponent<engine::SlicedSprite>();
    if (auto picture = ToolkitSprites::UnitSprite(object.GetWorld(), collection, name))
    {
        sprite.border = ToolkitSprites::BorderFraction(*picture);
        sprite.SetSprite(std::move(picture));
    }
    sprite.dimensions = size;
    sprite.SetColor(color);
    return sprite;
}

// Labels: the item before the window, the window's, the one after.
constexpr int labelsPerWheel = 3;

} // namespace

CodeLock* CodeLock::Create(engine::Object& parent, engine::Vec3 localPosition,
                           const std::vector<std::vector<ItemPoint>>& itemPoints, engine::Vec2 size,
                           const engine::Color& textColor, const engine::Color& frameColor, bool verticalMode)
{
    if (itemPoints.size() < minWheels) return nullptr;
    engine::Object& object = parent.GetWorld().CreateObject("CodeLockObject", &parent);
    object.SetLocalPosition(localPosition);
    CodeLock& lock = object.AddComponent<CodeLock>();
    lock.verticalMode_ = verticalMode;
    const float p = PelluviaController::padding;
    lock.size_ =
        size.x * size.x + size.y * size.y < 1e-6f
            ? engine::Vec2{PelluviaController::ScreenWidth - p, PelluviaController::ScreenWidth / 2.0f - p}
            : size;
    lock.Build(itemPoints, textColor, frameColor);
    return &lock;
}

void CodeLock::Build(const std::vector<std::vector<ItemPoint>>& itemPoints, const engine::Color& textColor,
                     const engine::Color& frameColor)
{
    engine::World& world = GetWorld();
    const float p = PelluviaController::padding;
    const engine::Color text =
        IsClear(textColor) ? ColorUtils::pelluviaColors[PelluviaColors::TextDefault] : textColor;
    const engine::Color frame =
        IsClear(frameColor) ? ColorUtils::pelluviaColors[PelluviaColors::White] : frameColor;
    const std::size_t n = std::min<std::size_t>(itemPoints.size(), maxWheels);
    const float along = verticalMode_ ? size_.y : size_.x;
    const float across = verticalMode_ ? size_.x : size_.y;
    const float g = along / static_cast<float>(n) / 2.0f - p / 9.0f;
    const float step = 2.0f * g + 2.5f * p / 9.0f;
    // The frame, its shadow and the dark ground the wheels turn in.
    engine::Object& shadow = world.CreateObject("frameShadow", &GetObject());
    shadow.SetLocalPosition({1.05f * p, -1.3f * p, 1.0f});
    AddSprite(shadow, "FrameCollection", "codelockFrame", {size_.x + 2.8f * p, size_.y + 4.0f * p},
              {0.1f * frame.r, 0.1f * frame.g, 0.1f * frame.b, 0.52f});
    engine::Object& frameObj = world.CreateObject("codelockFrame", &GetObject());
    frameObj.SetLocalPosition({0.3f * p, -0.3f * p, 0.5f});
    AddSprite(frameObj, "FrameCollection", "codelockFrame", {size_.x + 2.8f * p, size_.y + 4.0f * p}, frame);
    engine::Object& ground = world.CreateObject("Background", &GetObject());
    ground.SetLocalPosition({0.0f, 0.0f, -0.1f});
    AddSprite(ground, "ButtonIconCollection", "square16x16", {size_.x + 2.0f, size_.y + 2.0f},
              {0.5f * frame.r, 0.5f * frame.g, 0.5f * frame.b, 1.0f});
    for (std::size_t j = 0; j < n; ++j)
    {
        Wheel wheel;
        wheel.items = itemPoints[j];
        engine::Object& object = world.CreateObject("CodeLockItem" + std::to_string(j), &GetObject());
        const float offset = g + static_cast<float>(j) * step;
        object.SetLocalPosition(verticalMode_ ? engine::Vec3{0.0f, size_.y / 2.0f - offset, -0.5f}
                                              : engine::Vec3{offset - size_.x / 2.0f, 0.0f, -0.5f});
        const engine::Vec2 wheelSize =
            verticalMode_ ? engine::Vec2{across, 2.0f * g} : engine::Vec2{2.0f * g, across};
        object.AddComponent<engine::BoxCollider>().size = {wheelSize.x, wheelSize.y, 0.0f};
        // The drum: a light face with a brighter window band across its middle.
        AddSprite(object, "ButtonIconCollection", "square16x16", wheelSize, {0.96f, 0.93f, 0.86f, 1.0f});
        engine::Object& window = world.CreateObject("window", &object);
        window.SetLocalPosition({0.0f, 0.0f, -0.2f});
        AddSprite(window, "ButtonIconCollection", "square16x16",
                  verticalMode_ ? engine::Vec2{wheelSize.x / 3.0f, wheelSize.y}
                                : engine::Vec2{wheelSize.x, wheelSize.y / 3.0f},
                  {1.0f, 1.0f, 1.0f, 1.0f});
        for (int k = 0; k < labelsPerWheel; ++k)
        {
            engine::Object& holder = world.CreateObject("item" + std::to_string(k), &object);
            const float shift =
                static_cast<float>(1 - k) * (verticalMode_ ? wheelSize.x : wheelSize.y) / 3.0f;
            holder.SetLocalPosition(verticalMode_ ? engine::Vec3{-shift, 0.0f, -0.5f}
                                                  : engine::Vec3{0.0f, shift, -0.5f});
            IPelText* label = UTextCreate::CreateUiTextGO(&holder, "tMesh", false);
            if (!label) continue;
            const engine::Vec2 box = verticalMode_ ? engine::Vec2{wheelSize.x / 3.2f, wheelSize.y * 0.9f}
                                                   : engine::Vec2{wheelSize.x * 0.9f, wheelSize.y / 3.2f};
            engine::Color color = text;
            if (k != 1) color.a *= 0.35f;
            label->Init(box, 18.0f, 60.0f, color, u"", 4, {0.5f, 0.5f});
            wheel.labels.push_back(label);
        }
        wheel.object = &object;
        wheels.push_back(std::move(wheel));
        Show(wheels.back());
    }
}

void CodeLock::Show(Wheel& wheel)
{
    const int n = static_cast<int>(wheel.items.size());
    for (std::size_t k = 0; k < wheel.labels.size(); ++k)
    {
        if (n == 0)
        {
            wheel.labels[k]->SetText(u"");
            continue;
        }
        const int index = ((wheel.selected + static_cast<int>(k) - 1) % n + n) % n;
        wheel.labels[k]->SetText(wheel.items[static_cast<std::size_t>(index)].text);
    }
}

void CodeLock::SetEqualItemSizes()
{
    float smallest = 100.0f;
    for (const Wheel& wheel : wheels)
        for (IPelText* label : wheel.labels)
            if (!label->Text().empty()) smallest = std::min(smallest, label->FontSizeUsedForBestFit());
    smallest = std::floor(smallest);
    for (const Wheel& wheel : wheels)
        for (IPelText* label : wheel.labels)
            label->FontSize(smallest);
}

std::u16string CodeLock::Selection() const
{
    std::u16string joined;
    for (std::size_t j = 0; j < wheels.size(); ++j)
    {
        if (j > 0) joined += selectionConnector;
        if (const auto text = GetItemSelectedText(static_cast<int>(j))) joined += *text;
    }
    std::erase(joined, u'\n');
    return joined;
}

std::optional<std::u16string> CodeLock::GetItemSelectedText(int itemNum) const
{
    if (itemNum < 0 || static_cast<std::size_t>(itemNum) >= wheels.size()) return std::nullopt;
    const Wheel& wheel = wheels[static_cast<std::size_t>(itemNum)];
    if (wheel.items.empty()) return std::u16string();
    return wheel.items[static_cast<std::size_t>(wheel.selected)].text;
}

void CodeLock::SelectItemPointByText(int itemNum, std::u16string_view text)
{
    if (itemNum < 0 || static_cast<std::size_t>(itemNum) >= wheels.size()) return;
    Wheel& wheel = wheels[static_cast<std::size_t>(itemNum)];
    for (std::size_t i = 0; i < wheel.items.size(); ++i)
        if (wheel.items[i].text == text)
        {
            Turn(itemNum, static_cast<int>(i) - wheel.selected);
            return;
        }
}

void CodeLock::SelectItemPointById(int itemNum, int id)
{
    if (itemNum < 0 || static_cast<std::size_t>(itemNum) >= wheels.size()) return;
    Wheel& wheel = wheels[static_cast<std::size_t>(itemNum)];
    for (std::size_t i = 0; i < wheel.items.size(); ++i)
        if (wheel.items[i].id == id)
        {
            // Turned from code: a fixed wheel is set too.
            const bool wasEnabled = wheel.enabled;
            wheel.enabled = true;
            Turn(itemNum, static_cast<int>(i) - wheel.selected);
            wheel.enabled = wasEnabled;
            return;
        }
}

void CodeLock::EnableItem(int itemNum, bool enable)
{
    if (itemNum < 0 || static_cast<std::size_t>(itemNum) >= wheels.size()) return;
    Wheel& wheel = wheels[static_cast<std::size_t>(itemNum)];
    wheel.enabled = enable;
    if (engine::Object* window = wheel.object->FindChild("window"))
        window->GetComponent<engine::SlicedSprite>()->SetColor(
            enable ? engine::Color{1.0f, 1.0f, 1.0f, 1.0f} : engine::Color{0.85f, 0.85f, 0.85f, 1.0f});
}

void CodeLock::Turn(int itemNum, int steps)
{
    if (itemNum < 0 || static_cast<std::size_t>(itemNum) >= wheels.size()) return;
    Wheel& wheel = wheels[static_cast<std::size_t>(itemNum)];
    const int n = static_cast<int>(wheel.items.size());
    if (n == 0 || steps == 0 || !wheel.enabled) return;
    wheel.selected = ((wheel.selected + steps) % n + n) % n;
    Show(wheel);
    if (onSelection) onSelection(itemNum);
}

engine::Object* CodeLock::WheelObject(int itemNum) const
{
    if (itemNum < 0 || static_cast<std::size_t>(itemNum) >= wheels.size()) return nullptr;
    return wheels[static_cast<std::size_t>(itemNum)].object;
}

int CodeLock::WheelUnderPointer(engine::Vec3 pointer) const
{
    for (std::size_t j = 0; j < wheels.size(); ++j)
        if (LetterTiles::Contains(*wheels[j].object, pointer)) return static_cast<int>(j);
    return -1;
}

void CodeLock::Update()
{
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    if (!camera) return;
    const engine::Vec3 pointer = camera->ScreenToWorldPoint(InputS::mousePosition());
    // Along the wheel's turning direction: up the screen in a row, to the right in a column.
    const float along = verticalMode_ ? pointer.x : pointer.y;
    if (InputS::GetMouseButtonDown(0))
    {
        heldWheel = WheelUnderPointer(pointer);
        heldStart = along;
        heldSteps = 0;
        heldMoved = false;
        return;
    }
    if (heldWheel < 0) return;
    const Wheel& wheel = wheels[static_cast<std::size_t>(heldWheel)];
    const auto* box = wheel.object->GetComponent<engine::BoxCollider>();
    const float itemSize =
        (verticalMode_ ? box->size.x : box->size.y) / 3.0f * std::abs(wheel.object->LossyScale().y);
    if (InputS::GetMouseButtonUp(0))
    {
        // A tap turns by one towards the half it hit.
        if (!heldMoved)
        {
            const engine::Vec3 centre = wheel.object->Position();
            const float offset = verticalMode_ ? pointer.x - centre.x : pointer.y - centre.y;
            Turn(heldWheel, offset > 0.0f ? (verticalMode_ ? 1 : -1) : (verticalMode_ ? -1 : 1));
        }
        heldWheel = -1;
        return;
    }
    if (itemSize <= 0.0f) return;
    // Dragging up shows the items below; each item size moved is one item.
    const int steps = static_cast<int>(std::trunc((along - heldStart) / itemSize));
    if (steps != heldSteps)
    {
        heldMoved = true;
        Turn(heldWheel, (verticalMode_ ? -1 : 1) * (steps - heldSteps));
        heldSteps = steps;
    }
}

} // namespace pelluvia
