#include "tasks/letters/CodeLock.h"

#include "app/ColorUtils.h"
#include "app/TextUtils.h"
#include "tasks/letters/LetterTiles.h"
#include "tasks/toolkit/TaskUtils.h"
#include "tasks/toolkit/ToolkitSprites.h"
#include "ui/text/IPelText.h"
#include "ui/text/UTextCreate.h"
#include "ui/widgets/PelSprite.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/PointButton.h"
#include "ui/widgets/WheelAiming.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Material.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{

namespace
{

// The rim round a blank slot's plate (scene units): the plate grown on both axes by 0.08 of its
// height, so that the rim shows as an even band round it.
engine::Vec2 BlankRimSize(engine::Vec2 plate)
{
    return plate + engine::Vec2{0.08f * plate.y};
}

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

// How dark the drum's shading is at a distance s (0 in the middle, 1 at the rim) across the
// turn: clear round the front item, deepening towards the rims as a lit cylinder does.
float ShadeAlpha(float s)
{
    const float t = std::clamp((s - 0.55f) / 0.45f, 0.0f, 1.0f);
    return 0.45f * t * t * (3.0f - 2.0f * t);
}

constexpr engine::Color shadeColor{0.25f, 0.16f, 0.08f, 1.0f};

// The shading across a drum: 64 texels along the turn (along y for a row's drums, along x for a
// column's), bilinear.
std::shared_ptr<engine::Texture> DrumShadeTexture(bool alongX)
{
    constexpr int texels = 64;
    auto texture = std::make_shared<engine::Texture>(alongX ? texels : 1, alongX ? 1 : texels);
    for (int i = 0; i < texels; ++i)
    {
        const float s = std::abs((static_cast<float>(i) + 0.5f) / texels * 2.0f - 1.0f);
        const engine::Color c{shadeColor.r, shadeColor.g, shadeColor.b, ShadeAlpha(s)};
        texture->SetPixel(alongX ? i : 0, alongX ? 0 : i, c);
    }
    texture->Apply();
    return texture;
}

// The items' colour, deepened as far as it needs to keep the contrast of body text (7:1) on the
// drum's shading at its deepest, towards the rims where the neighbours stand: they are read as
// words, smaller than the front one but as dark.
engine::Color NeighbourColor(const engine::Color& text, const engine::Color& drum)
{
    const engine::Color ground = engine::Color::Lerp(drum, shadeColor, ShadeAlpha(1.0f));
    return ColorUtils::DeepenedOn(text, ground, 7.0f, {0.12f, 0.08f, 0.04f, 1.0f});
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
    itemFontTop = std::max(itemFontMax, itemFontShare * across);

    // The dark ground the drums turn in. Drawing follows depth order by object centre, so the
    // ground stands just behind the drums' centres rather than in front of them. It is no wider
    // than the drums: the frame stands a little to the right, and a wider ground would show as a
    // dark sliver outside the ring's rounded left corners.
    engine::Object& ground = world.CreateObject("Background", &GetObject());
    ground.SetLocalPosition({0.0f, 0.0f, 0.1f});
    ToolkitSprites::AddFace(ground, "ButtonIconCollection", "square16x16", {_size.x, _size.y + 2.0f},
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
            // A block of two words shrinks to stay on one line rather than break inside its drum.
            label->SetFitMode(PelTextBase::TextFitMode::FitEachLine);
            label->FontSize(itemFontTop, itemFontMin);
            // The wheel colours its items' rims as they turn; the rim is wide enough to read the
            // word by, whatever the drum behind it.
            label->SetOutline(ColorUtils::DarkOutlineOf(text, 0.15f), IPelText::ReadableRimShare(18.0f));
            wheel.texts.push_back(label);
        }
        if (!_verticalMode && !singleCharacters && (j == 0 || j == n - 1))
            wheel.lean = (j == 0) == (side > 0.0f) ? 1.0f : -1.0f;
        wheel.picker = engine::Handle<WheelAiming>(picker);
        wheel.drumWidth = 2.0f * g;
        const engine::Vec2 itemBox =
            wheel.texts.empty() ? engine::Vec2{2.0f * g, across} : wheel.texts.front()->TextContainerSize();
        AddWheelMarks(wheel, picker->GetObject().LocalPosition(), itemBox, across, text, wheelMat->color);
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

void CodeLock::AddWheelMarks(LockWheel& wheel, engine::Vec3 centre, engine::Vec2 itemBox, float across,
                             const engine::Color& text, const engine::Color& drum)
{
    engine::World& world = GetWorld();
    // Along the turn: y for a row's drums, x for a column's.
    const engine::Vec3 turn = _verticalMode ? engine::Vec3{1.0f, 0.0f, 0.0f} : engine::Vec3{0.0f, 1.0f, 0.0f};
    const engine::Vec2 drumFace = _verticalMode
                                      ? engine::Vec2{across, _size.y / static_cast<float>(_itemsCount)}
                                      : engine::Vec2{_size.x / static_cast<float>(_itemsCount), across};
    // Drawing follows depth by object centre: the shading lies over the drum, under its items.
    if (engine::Object* shade = TaskUtils::CreateSpriteQuad(DrumShadeTexture(_verticalMode), drumFace))
    {
        shade->SetName("CodeLockDrumShade");
        shade->SetParent(&GetObject(), false);
        shade->SetLocalPosition({centre.x, centre.y, -across / 2.0f + 0.3f});
    }
    const bool ringShowsNeighbours = static_cast<int>(wheel.items.size()) >= neighbourItemsBelow;
    // Just in front of the drum's centre, so that every item on its front half, turning or at
    // rest, is drawn over the plate, and the drum's own face under it.
    if (!_verticalMode)
        if (engine::Object* plate = CreateBlankSlot(GetObject(), {centre.x, centre.y, -0.05f}, itemBox, drum,
                                                    shadeColor, plateStrength))
        {
            plate->SetName("CodeLockWordPlate");
            wheel.plate = engine::Handle<engine::Object>(plate);
        }
    // The neighbours' letters are a share of the smallest of the drum's front words as fitted.
    float frontFont = itemFontTop;
    for (IPelText* label : wheel.texts)
        if (!label->Text().empty()) frontFont = std::min(frontFont, label->FontSizeUsedForBestFit());
    const engine::Color faint = NeighbourColor(text, drum);
    wheel.itemBox = itemBox;
    for (int k = 0; k < 3; ++k)
    {
        const bool neighbour = k > 0;
        if (neighbour && ringShowsNeighbours) continue;
        // Before is above in a row, left in a column.
        const float sign = k == 0 ? 0.0f : ((k == 1) != _verticalMode ? 1.0f : -1.0f);
        const engine::Vec3 at = centre + turn * (sign * neighbourOffset * across);
        // A short rounded dash in the faint ink reads as "nothing here"; SizeMarks fits it to the
        // items' font.
        if (engine::Object* mark = TaskUtils::CreatePanel(&GetObject(), {at.x, at.y, -across / 2.0f - 1.0f},
                                                          MarkSize(wheel, itemFontTop, neighbour)))
        {
            mark->SetName("CodeLockEmptyMark");
            // Lighter than the faint neighbours' letters: a mark, not a word.
            if (auto* sprite = mark->GetComponent<PelSprite>())
            {
                engine::Color ink = engine::Color::Lerp(faint, drum, 0.35f);
                ink.a = 1.0f;
                sprite->SetColor(ink);
            }
            mark->SetActive(false);
            wheel.marks[k] = engine::Handle<engine::Object>(mark);
        }
        if (!neighbour) continue;
        engine::Object& holder =
            world.CreateObject(k == 1 ? "CodeLockNeighbourBefore" : "CodeLockNeighbourAfter", &GetObject());
        holder.SetLocalPosition({at.x, at.y, -across / 2.0f - 2.0f});
        IPelText* label = UTextCreate::CreateUiTextGO(&holder, "Text", false);
        if (!label) continue;
        label->SetTextContainerSize(_verticalMode ? engine::Vec2{neighbourBox * across, itemBox.y}
                                                  : engine::Vec2{itemBox.x, neighbourBox * across});
        label->SetSideAlignment(wheel.lean > 0.0f ? 5 : wheel.lean < 0.0f ? 3 : 4);
        label->SetColor(faint);
        label->SetFitMode(PelTextBase::TextFitMode::FitEachLine);
        label->FontSize(std::max(NeighbourFontFor(frontFont), 18.5f), 18.0f);
        label->SetVisible(false);
        wheel.neighbours[k - 1] = engine::Handle<engine::Object>(&holder);
    }
    const float font = wheel.texts.empty() ? itemFontTop : wheel.texts.front()->FontSizeUsedForBestFit();
    SizeMarks(wheel, font);
    SizePlate(wheel, itemBox.x, font);
}

void CodeLock::SizePlate(LockWheel& wheel, float width, float font)
{
    engine::Object* plate = wheel.plate.Get();
    if (!plate) return;
    // A line of the items' font and a little more, never wider than PlateWidthMax: the plate's
    // rounded ends keep clear of the dividers on a narrow drum too.
    const engine::Vec2 size{std::min(width, PlateWidthMax(wheel)), plateLines * font};
    if (auto* sprite = plate->GetComponent<PelSprite>()) sprite->SetSize(size);
    if (engine::Object* rim = plate->FindChild("BlankSlotRim"))
        if (auto* sprite = rim->GetComponent<PelSprite>()) sprite->SetSize(BlankRimSize(size));
}

engine::Vec2 CodeLock::MarkSize(const LockWheel& wheel, float font, bool neighbour)
{
    // About an en dash of the items' font; a neighbour's as its smaller letters.
    const engine::Vec2 front{std::min(0.4f * wheel.itemBox.x, 0.7f * font), 0.14f * font};
    return neighbour ? front * neighbourFont : front;
}

void CodeLock::SizeMarks(LockWheel& wheel, float font)
{
    if (font <= 0.0f) font = itemFontTop;
    const engine::Vec3 centre = wheel.picker ? wheel.picker->GetObject().LocalPosition() : engine::Vec3{0.0f};
    for (int k = 0; k < 3; ++k)
    {
        engine::Object* mark = wheel.marks[k].Get();
        auto* plate = mark ? mark->GetComponent<PelSprite>() : nullptr;
        if (!plate) continue;
        const engine::Vec2 size = MarkSize(wheel, font, k > 0);
        plate->SetSize(size);
        const engine::Vec3 at = mark->LocalPosition();
        const float sideways =
            _verticalMode ? 0.0f : wheel.lean * std::max(0.0f, (wheel.itemBox.x - size.x) / 2.0f);
        mark->SetLocalPosition({_verticalMode ? at.x : centre.x + sideways, at.y, at.z});
    }
}

engine::Object* CodeLock::CreateBlankSlot(engine::Object& parent, engine::Vec3 localPosition,
                                          engine::Vec2 size, const engine::Color& ground,
                                          const engine::Color& ink, float strength)
{
    // A recessed blank a shade deeper than its ground, on a rim deeper still.
    engine::Object* slot = TaskUtils::CreatePanel(&parent, localPosition, size, 0.7f);
    if (!slot) return nullptr;
    slot->SetName("BlankSlot");
    const auto opaque = [](engine::Color c)
    {
        c.a = 1.0f;
        return c;
    };
    if (auto* sprite = slot->GetComponent<PelSprite>())
        sprite->SetColor(opaque(engine::Color::Lerp(ground, ink, 0.18f * strength)));
    if (engine::Object* rim = TaskUtils::CreatePanel(slot, {0.0f, 0.0f, 0.01f}, BlankRimSize(size), 0.7f))
    {
        rim->SetName("BlankSlotRim");
        if (auto* sprite = rim->GetComponent<PelSprite>())
            sprite->SetColor(opaque(engine::Color::Lerp(ground, ink, 0.45f * strength)));
    }
    return slot;
}

void CodeLock::ShowWheelMarks(LockWheel& wheel)
{
    const WheelAiming* picker = wheel.picker.Get();
    if (!picker) return;
    const std::vector<engine::Object*> points = picker->Points();
    const int front = picker->SelectedPointIdx();
    const bool rests = FrontRests(*picker, points, front);
    const engine::Vec3 centre = picker->GetObject().Position();
    const auto along = [&](const engine::Object& point)
    {
        const engine::Vec3 d = point.Position() - centre;
        return _verticalMode ? -d.x : d.y;
    };
    const auto textOf = [](const engine::Object* point)
    {
        const IPelText* label = point ? PointText(*point) : nullptr;
        return label ? TextUtils::Trim(label->Text()) : std::u16string();
    };
    // The points nearest the rims on either side of the front one.
    const engine::Object* shown[3] = {rests ? points[static_cast<std::size_t>(front)] : nullptr, nullptr,
                                      nullptr};
    if (rests)
        for (int i = 0; i < static_cast<int>(points.size()); ++i)
        {
            if (i == front) continue;
            const engine::Object* point = points[static_cast<std::size_t>(i)];
            if (!shown[1] || along(*point) > along(*shown[1])) shown[1] = point;
            if (!shown[2] || along(*point) < along(*shown[2])) shown[2] = point;
        }
    for (int k = 0; k < 3; ++k)
    {
        const bool neighbour = k > 0;
        engine::Object* holder = neighbour ? wheel.neighbours[k - 1].Get() : nullptr;
        if (neighbour && !holder) continue;
        const std::u16string text = textOf(shown[k]);
        if (engine::Object* mark = wheel.marks[k].Get())
        {
            const bool blank = shown[k] && text.empty();
            if (mark->ActiveSelf() != blank) mark->SetActive(blank);
        }
        if (!holder) continue;
        if (IPelText* label = PointText(*holder))
        {
            if (label->Text() != text) label->SetText(text);
            label->SetVisible(shown[k] && !text.empty());
        }
    }
}

bool CodeLock::WheelRests(int itemNum) const
{
    const WheelAiming* picker = Wheel(itemNum);
    return picker && FrontRests(*picker, picker->Points(), picker->SelectedPointIdx());
}

bool CodeLock::FrontRests(const WheelAiming& picker, const std::vector<engine::Object*>& points,
                          int front) const
{
    if (front < 0 || front >= static_cast<int>(points.size())) return false;
    const engine::Vec3 d =
        points[static_cast<std::size_t>(front)]->Position() - picker.GetObject().Position();
    const float radius = (_verticalMode ? _size.x : _size.y) / 2.0f;
    return std::abs(_verticalMode ? d.x : d.y) < 0.03f * radius;
}

void CodeLock::Update()
{
    for (LockWheel& wheel : wheels)
        ShowWheelMarks(wheel);
}

IPelText* CodeLock::NeighbourText(int itemNum, bool before) const
{
    if (!Wheel(itemNum)) return nullptr;
    const engine::Object* holder = wheels[static_cast<std::size_t>(itemNum)].neighbours[before ? 0 : 1].Get();
    return holder ? PointText(*holder) : nullptr;
}

engine::Object* CodeLock::WordPlate(int itemNum) const
{
    if (!Wheel(itemNum)) return nullptr;
    return wheels[static_cast<std::size_t>(itemNum)].plate.Get();
}

engine::Object* CodeLock::EmptyMark(int itemNum, int place) const
{
    if (!Wheel(itemNum) || place < 0 || place > 2) return nullptr;
    return wheels[static_cast<std::size_t>(itemNum)].marks[place].Get();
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

float CodeLock::PlateWidthMax(const LockWheel& wheel)
{
    return wheel.drumWidth - PelluviaController::padding;
}

float CodeLock::FixItemFont(float font)
{
    float widest = 0.0f;
    for (LockWheel& wheel : wheels)
        for (IPelText* label : wheel.texts)
        {
            label->FontSize(font);
            label->SetOutline(ColorUtils::DarkOutlineOf(label->Color(), 0.15f),
                              IPelText::ReadableRimShare(font));
            widest = std::max(widest, label->RenderedWidth());
        }
    return widest;
}

void CodeLock::SetEqualItemSizes()
{
    const float p = PelluviaController::padding;
    float smallest = 100.0f;
    for (const LockWheel& wheel : wheels)
        for (IPelText* label : wheel.texts)
            if (!label->Text().empty()) smallest = std::min(smallest, label->FontSizeUsedForBestFit());
    smallest = std::floor(smallest);
    float widest = FixItemFont(smallest);
    // Every word keeps half a padding clear of its plate's sides: a word too wide for the
    // narrowest plate takes the whole lock's font down with it, since the wheels share one font.
    float room = 1e9f;
    for (const LockWheel& wheel : wheels)
        if (wheel.plate) room = std::min(room, PlateWidthMax(wheel) - p);
    if (widest > room && room > 0.0f)
    {
        smallest = std::max(itemFontMin, std::floor(smallest * room / widest));
        widest = FixItemFont(smallest);
        // A rim and the font's hinting do not scale quite evenly with the font.
        while (widest > room && smallest > itemFontMin)
            widest = FixItemFont(--smallest);
    }
    widestWord = widest;
    for (LockWheel& wheel : wheels)
    {
        for (const engine::Handle<engine::Object>& holder : wheel.neighbours)
            if (IPelText* label = holder ? PointText(*holder.Get()) : nullptr)
                label->FontSize(std::floor(NeighbourFontFor(smallest)));
        CentreLeaningWords(wheel);
        SizeMarks(wheel, smallest);
        // One width on every wheel, wider than the leaning words' box by three paddings: the
        // plates stand as one row of equal windows, each word clear of its plate's sides.
        SizePlate(wheel, widest + 4.0f * p, smallest);
    }
}

float CodeLock::LengthForWords() const
{
    const float along = _verticalMode ? _size.y : _size.x;
    if (_verticalMode || widestWord <= 0.0f || wheels.empty()) return along;
    const float p = PelluviaController::padding;
    const float drum = std::max(widestWord + fittedDrumPaddings * p, fittedDrumLeast * _size.y);
    // The inverse of the drums' spacing in CreateObj: a drum is the length's share less 2p/9.
    return std::min(along, static_cast<float>(wheels.size()) * (drum + 2.0f * p / 9.0f));
}

void CodeLock::CentreLeaningWords(LockWheel& wheel)
{
    if (wheel.lean == 0.0f) return;
    // The words still lean towards the neighbouring wheel, but within a box as wide as this
    // wheel's widest word in the middle of the drum: the wheel's words end together on the side
    // of the middle wheel, and the column of them stands in the middle of its drum and its
    // plate, as the middle wheel's does, however much shorter they are than another wheel's. On
    // a narrow drum the box keeps to its plate, half a padding in from either side.
    const float p = PelluviaController::padding;
    float widest = 0.0f;
    for (IPelText* label : wheel.texts)
        widest = std::max(widest, label->RenderedWidth());
    const float width = std::min({wheel.itemBox.x, widest + p, PlateWidthMax(wheel) - p});
    if (width <= 0.0f) return;
    wheel.itemBox.x = width;
    // The font is set again after the box: a text of a fixed font takes a new box only with it.
    const auto narrow = [width](IPelText& label)
    {
        label.SetTextContainerSize({width, label.TextContainerSize().y});
        label.FontSize(label.GetFontSize());
    };
    for (IPelText* label : wheel.texts)
        narrow(*label);
    for (const engine::Handle<engine::Object>& holder : wheel.neighbours)
        if (IPelText* label = holder ? PointText(*holder.Get()) : nullptr) narrow(*label);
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
