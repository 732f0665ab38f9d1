#include "tasks/letters/CodeLock.h"

#include "app/ColorUtils.h"
#include "tasks/letters/LetterTiles.h"
#include "tasks/toolkit/ToolkitSprites.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/PointButton.h"
#include "ui/widgets/WheelAiming.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Material.h"
#include "engine/render/SlicedSprite.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{

namespace
{

// The drum material of the app's resources; a plain one when the resource is missing.
std::shared_ptr<engine::Material> DefaultWheelMaterial(engine::World& world)
{
    const auto text = world.GetOrAddSystem<engine::Resources>().LoadText("Materials/LineMeter3");
    if (auto material = text ? engine::Material::Parse(*text) : nullptr) return material;
    auto material = engine::Material::Create("Default");
    material->color = {0.96f, 0.93f, 0.86f, 1.0f};
    return material;
}

IPelText* PointText(const engine::Object& point)
{
    engine::Object* child = point.FindChild("Text");
    return child ? child->GetComponent<IPelText>() : nullptr;
}

} // namespace

CodeLock* CodeLock::Create(engine::Object& parent, engine::Vec3 localPosition,
                           const std::vector<std::vector<ItemPoint>>& itemPoints, engine::Vec2 size,
                           const engine::Color& textColor, const engine::Color& frameColor, bool verticalMode,
                           bool isLight, std::shared_ptr<engine::Material> wheelMat)
{
    if (itemPoints.size() < minWheels) return nullptr;
    engine::Object& object = parent.GetWorld().CreateObject("CodeLockObject", &parent);
    object.SetLocalPosition(localPosition);
    CodeLock& lock = object.AddComponent<CodeLock>();
    lock._verticalMode = verticalMode;
    const float p = PelluviaController::padding;
    lock._size =
        size.x * size.x + size.y * size.y < 1e-6f
            ? engine::Vec2{PelluviaController::ScreenWidth - p, PelluviaController::ScreenWidth / 2.0f - p}
            : size;
    lock.CreateObj(itemPoints, std::move(wheelMat), isLight, textColor, frameColor);
    return &lock;
}

CodeLock* CodeLock::Create(engine::Object& parent, engine::Vec3 localPosition, int wheelPointsCount,
                           int lockItemsCount, engine::Vec2 size)
{
    std::vector<ItemPoint> wheel;
    for (int i = 0; i < wheelPointsCount; ++i)
        wheel.push_back({u".", i});
    const std::vector<std::vector<ItemPoint>> itemPoints(
        static_cast<std::size_t>(std::max(0, lockItemsCount)), wheel);
    return Create(parent, localPosition, itemPoints, size, {}, {}, false, true, nullptr);
}

void CodeLock::CreateObj(const std::vector<std::vector<ItemPoint>>& itemPoints,
                         std::shared_ptr<engine::Material> wheelMat, bool withLight,
                         const engine::Color& textColor, const engine::Color& frameColor)
{
    if (itemPoints.empty()) return;
    engine::World& world = GetWorld();
    const float p = PelluviaController::padding;
    const engine::Color text =
        ColorUtils::IsClear(textColor) ? ColorUtils::pelluviaColors[PelluviaColors::TextDefault] : textColor;
    const engine::Color frame =
        ColorUtils::IsClear(frameColor) ? ColorUtils::pelluviaColors[PelluviaColors::White] : frameColor;
    _itemsCount = std::clamp(static_cast<int>(itemPoints.size()), minWheels, maxWheels);
    _itemPointsCount = static_cast<int>(itemPoints.front().size());
    const int n = std::min(_itemsCount, static_cast<int>(itemPoints.size()));
    const float along = _verticalMode ? _size.y : _size.x;
    const float across = _verticalMode ? _size.x : _size.y;
    const float g = along / static_cast<float>(n) / 2.0f - p / 9.0f;
    const float step = 2.0f * g + 2.5f * p / 9.0f;

    // The dark ground the drums turn in. Drawing follows depth order by object centre, so the
    // ground stands just behind the drums' centres rather than in front of them.
    engine::Object& ground = world.CreateObject("Background", &GetObject());
    ground.SetLocalPosition({0.0f, 0.0f, 0.1f});
    ToolkitSprites::AddFace(ground, "ButtonIconCollection", "square16x16", {_size.x + 2.0f, _size.y + 2.0f},
                            ColorUtils::IsClear(frameColor)
                                ? ColorUtils::pelluviaColors[PelluviaColors::Black]
                                : engine::Color{0.5f * frame.r, 0.5f * frame.g, 0.5f * frame.b, 1.0f});
    if (!wheelMat) wheelMat = DefaultWheelMaterial(world);
    // A row of wheels whose words are of a right-to-left script is read from its right end.
    std::u16string allTexts;
    for (const std::vector<ItemPoint>& wheelItems : itemPoints)
        for (const ItemPoint& item : wheelItems)
            allTexts += item.text + u' ';
    const float side = _verticalMode ? 1.0f : LetterTiles::ReadingSide(allTexts);

    for (int j = 0; j < n; ++j)
    {
        const float offset = g + static_cast<float>(j) * step;
        WheelAiming* picker = WheelAiming::CreateNewInstance(
            "CodeLockItem" + std::to_string(j), &GetObject(), {across, g, across},
            {0.0f, 0.0f, _verticalMode ? 0.0f : 90.0f}, withLight && j == 0, false, wheelMat, false);
        if (!picker) continue;
        picker->GetObject().SetLocalPosition(
            _verticalMode ? engine::Vec3{0.0f, _size.y / 2.0f - offset, 0.0f}
                          : engine::Vec3{side * (offset - _size.x / 2.0f), 0.0f, 0.0f});
        picker->SetIsFadeEffect(true);
        LockWheel wheel;
        wheel.items = itemPoints[static_cast<std::size_t>(j)];
        std::vector<std::u16string> texts;
        for (const ItemPoint& item : wheel.items)
            texts.push_back(item.text);
        picker->CreatePointsW(static_cast<int>(texts.size()), texts, text, 30.0f, false, {}, 1.0f, false);
        // The lock draws one frame round all its wheels.
        if (engine::Object* wheelFrame = picker->GetObject().FindChild("wheelFrame"))
            wheelFrame->SetActive(false);
        const bool singleCharacters =
            std::all_of(wheel.items.begin(), wheel.items.end(),
                        [](const ItemPoint& item) { return item.text.size() <= 1; });
        const std::vector<engine::Object*> points = picker->Points();
        for (std::size_t k = 0; k < points.size() && k < wheel.items.size(); ++k)
        {
            engine::Object& point = *points[k];
            // The items are read, not pressed, and carry no pictures.
            if (auto* button = point.GetComponent<PointButton>()) world.DestroyImmediate(*button);
            if (auto* box = point.GetComponent<engine::BoxCollider2D>()) world.DestroyImmediate(*box);
            if (engine::Object* image = point.FindChild("Image")) world.DestroyImmediate(*image);
            auto& anim = point.AddComponent<ItemAnim>();
            anim.itemColor = text;
            anim.itemId = wheel.items[k].id;
            anim.text = wheel.items[k].text;
            anim.tag1 = std::to_string(j) + "_" + std::to_string(k);
            IPelText* label = PointText(point);
            if (!label) continue;
            if (_verticalMode)
                label->SetTextContainerSize(
                    engine::Vec2{4.0f * across / (static_cast<float>(wheel.items.size()) + 1.0f), 2.0f * g});
            // The first and last wheels lean towards their neighbours: right and left in a row
            // read from the left, mirrored in a row read from the right. The sides are the box's
            // in either script, and the box keeps the words a little clear of the divider: a
            // tenth of the box at most, since the words of every wheel take the size that fits
            // the narrowest box, and the wheels of a tall window are narrow.
            else if (!singleCharacters && (j == 0 || j == n - 1))
            {
                const bool leansRight = (j == 0) == (side > 0.0f);
                label->SetSideAlignment(leansRight ? 5 : 3);
                const engine::Vec2 box = label->TextContainerSize();
                label->SetTextContainerSize({box.x - std::min(3.0f * p, 0.1f * box.x), box.y});
            }
            label->SetColor(text);
            label->FontSize(60.0f, 18.0f);
            // The wheel colours its items' rims as they turn; the rim is wide enough to read the
            // word by, whatever the drum behind it.
            label->SetOutline(ColorUtils::DarkOutlineOf(text, 0.15f), IPelText::ReadableRimShare(18.0f));
            wheel.texts.push_back(label);
        }
        wheel.picker = engine::Handle<WheelAiming>(picker);
        wheels.push_back(std::move(wheel));
    }

    // The frame round the wheels, and its shadow beside it.
    const engine::Vec2 frameSize{_size.x + 2.8f * p, _size.y + 4.0f * p};
    engine::Object& shadow = world.CreateObject("codelockFrameShadow", &GetObject());
    // Like the ground, the shadow stands behind the drums' centres, so the drums cover it.
    shadow.SetLocalPosition({1.05f * p, -1.3f * p, 0.2f});
    ToolkitSprites::AddFace(shadow, "FrameCollection", "codelockFrame", frameSize,
                            {0.1f * frame.r, 0.1f * frame.g, 0.1f * frame.b, 0.52f});
    // The frame's sprite is a ring whose middle is clear: the band between the drums and the
    // ring is filled in the frame's colour, in front of the shadow and behind the ground, so
    // that the shadow shows outside the frame only and not as a second, offset rim inside it.
    engine::Object& fill = world.CreateObject("codelockFrameFill", &GetObject());
    fill.SetLocalPosition({0.3f * p, -0.3f * p, 0.15f});
    ToolkitSprites::AddFace(fill, "ButtonIconCollection", "square16x16",
                            {frameSize.x - 2.0f * frameRingInset, frameSize.y - 2.0f * frameRingInset},
                            {frame.r, frame.g, frame.b, 1.0f});
    engine::Object& frameObj = world.CreateObject("codelockFrame", &GetObject());
    frameObj.SetLocalPosition({0.3f * p, -0.3f * p, -across / 2.0f});
    // The frame is drawn opaque, as its ground and shadow are: an area's faint tint would leave
    // only the shadow showing, set off to the lower right of the wheels.
    ToolkitSprites::AddFace(frameObj, "FrameCollection", "codelockFrame", frameSize,
                            {frame.r, frame.g, frame.b, 1.0f});
    SubscribeOnSelection(onSelection);
}

void CodeLock::SetItemTexts(int itemNum, const std::vector<std::u16string>& texts)
{
    std::vector<ItemPoint> itemPoints;
    for (std::size_t i = 0; i < texts.size(); ++i)
        itemPoints.push_back({texts[i], static_cast<int>(i)});
    SetItemTexts(itemNum, itemPoints);
}

void CodeLock::SetItemTexts(int itemNum, const std::vector<ItemPoint>& itemPoints)
{
    WheelAiming* picker = Wheel(itemNum);
    if (!picker) return;
    LockWheel& wheel = wheels[static_cast<std::size_t>(itemNum)];
    if (itemPoints.size() < wheel.items.size()) return;
    std::vector<std::u16string> texts;
    for (std::size_t k = 0; k < wheel.items.size(); ++k)
    {
        wheel.items[k] = itemPoints[k];
        texts.push_back(itemPoints[k].text);
    }
    picker->SetPointsString(texts);
    const std::vector<engine::Object*> points = picker->Points();
    for (std::size_t k = 0; k < points.size() && k < wheel.items.size(); ++k)
        if (auto* anim = points[k]->GetComponent<ItemAnim>())
        {
            anim->text = wheel.items[k].text;
            anim->itemId = wheel.items[k].id;
        }
}

void CodeLock::SetEqualItemSizes(bool value)
{
    _equalItemSizes = value;
    if (value) SetEqualItemSizes();
}

void CodeLock::SetEqualItemSizes()
{
    float smallest = 100.0f;
    for (const LockWheel& wheel : wheels)
        for (IPelText* label : wheel.texts)
            if (!label->Text().empty()) smallest = std::min(smallest, label->FontSizeUsedForBestFit());
    smallest = std::floor(smallest);
    for (const LockWheel& wheel : wheels)
        for (IPelText* label : wheel.texts)
        {
            label->FontSize(smallest);
            label->SetOutline(ColorUtils::DarkOutlineOf(label->Color(), 0.15f),
                              IPelText::ReadableRimShare(smallest));
        }
}

void CodeLock::SubscribeOnSelection(std::function<void(int)> callback)
{
    onSelection = std::move(callback);
    for (std::size_t j = 0; j < wheels.size(); ++j)
        if (WheelAiming* picker = wheels[j].picker.Get())
        {
            const int wheelIndex = static_cast<int>(j);
            picker->SubscribeOnSelectItem(*this,
                                          [this, wheelIndex](int)
                                          {
                                              if (onSelection) onSelection(wheelIndex);
                                          });
        }
}

std::u16string CodeLock::Selection() const
{
    std::u16string joined;
    for (std::size_t j = 0; j < wheels.size(); ++j)
    {
        if (j > 0) joined += selectionConnector;
        if (const auto selected = GetItemSelectedText(static_cast<int>(j))) joined += *selected;
    }
    std::erase(joined, u'\n');
    return joined;
}

std::optional<std::u16string> CodeLock::GetItemSelectedText(int itemNum) const
{
    const WheelAiming* picker = Wheel(itemNum);
    if (!picker) return std::nullopt;
    return picker->strSelected();
}

WheelAiming* CodeLock::Wheel(int itemNum) const
{
    if (itemNum < 0 || static_cast<std::size_t>(itemNum) >= wheels.size()) return nullptr;
    return wheels[static_cast<std::size_t>(itemNum)].picker.Get();
}

engine::Object* CodeLock::WheelObject(int itemNum) const
{
    const WheelAiming* picker = Wheel(itemNum);
    if (!picker) return nullptr;
    return picker->GetObject().FindDeep("CodeLockItem" + std::to_string(itemNum));
}

void CodeLock::SelectIndex(int itemNum, int index)
{
    if (WheelAiming* picker = Wheel(itemNum)) picker->SetToItemIdx(index);
}

void CodeLock::SelectItemPointByText(int itemNum, std::u16string_view pointText)
{
    if (!Wheel(itemNum)) return;
    const auto& items = wheels[static_cast<std::size_t>(itemNum)].items;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].text == pointText) return SelectIndex(itemNum, static_cast<int>(i));
}

void CodeLock::SelectItemPointByTag(int itemNum, std::string_view pointTag)
{
    if (!Wheel(itemNum)) return;
    const auto& items = wheels[static_cast<std::size_t>(itemNum)].items;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (std::to_string(itemNum) + "_" + std::to_string(i) == pointTag)
            return SelectIndex(itemNum, static_cast<int>(i));
}

void CodeLock::SelectItemPointById(int itemNum, int id)
{
    if (!Wheel(itemNum)) return;
    const auto& items = wheels[static_cast<std::size_t>(itemNum)].items;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].id == id) return SelectIndex(itemNum, static_cast<int>(i));
}

void CodeLock::SelectItemPointByNum(int itemNum, int pointNum)
{
    if (pointNum >= 0 && pointNum < _itemPointsCount) SelectIndex(itemNum, pointNum);
}

void CodeLock::EnableItem(int itemNum, bool enable)
{
    if (WheelAiming* picker = Wheel(itemNum)) picker->SetPauseWheel(!enable);
}

} // namespace pelluvia
