#include "ui/widgets/CustomKeyboard.h"

#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/TextUtils.h"
#include "settings/Settings.h"
#include "ui/widgets/ButtonS.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/LetterZoom.h"
#include "ui/widgets/PelSprite.h"
#include "ui/drawing/CalcScaleIcon.h"
#include "ui/drawing/TaskUtilsAreas.h"
#include "ui/drawing/TaskUtilsLetters.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/render/Canvas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/text/Utf.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <span>

namespace pelluvia
{
namespace
{

constexpr engine::Color unset{0.0f, 0.0f, 0.0f, 0.0f};
constexpr std::string_view keyRimName = "keyRim";

ItemAnim* Anim(const engine::Object& key)
{
    return key.GetComponent<ItemAnim>();
}

// A key's sprite is shown: its renderer is on and enabled.
bool SpriteShown(const engine::Object& key)
{
    const auto* renderer = key.GetComponent<engine::SpriteRenderer>();
    return renderer && renderer->Enabled();
}

// The outlines of the narrow palette shapes, as shares of the key's side (u from its left, v
// from its top), traced from their pictures: the triangle, the star and the heart.
constexpr std::array<engine::Vec2, 3> triangleOutline{{{0.5f, 0.0f}, {0.986f, 0.852f}, {0.014f, 0.852f}}};
constexpr std::array<engine::Vec2, 10> starOutline{{{0.5f, 0.07f},
                                                    {0.67f, 0.365f},
                                                    {0.938f, 0.4f},
                                                    {0.74f, 0.64f},
                                                    {0.79f, 0.91f},
                                                    {0.5f, 0.786f},
                                                    {0.21f, 0.91f},
                                                    {0.26f, 0.64f},
                                                    {0.062f, 0.4f},
                                                    {0.33f, 0.365f}}};
constexpr std::array<engine::Vec2, 28> heartOutline{
    {{0.5f, 0.29f},    {0.6f, 0.25f},    {0.7f, 0.235f},   {0.758f, 0.254f}, {0.836f, 0.316f},
     {0.859f, 0.379f}, {0.867f, 0.441f}, {0.859f, 0.504f}, {0.844f, 0.566f}, {0.82f, 0.629f},
     {0.781f, 0.691f}, {0.734f, 0.754f}, {0.68f, 0.816f},  {0.617f, 0.879f}, {0.5f, 0.961f},
     {0.383f, 0.879f}, {0.32f, 0.816f},  {0.266f, 0.754f}, {0.219f, 0.691f}, {0.18f, 0.629f},
     {0.156f, 0.566f}, {0.141f, 0.504f}, {0.133f, 0.441f}, {0.141f, 0.379f}, {0.164f, 0.316f},
     {0.242f, 0.254f}, {0.3f, 0.235f},   {0.4f, 0.25f}}};

// The room for a letter on each palette shape "8primitiv_0".."8primitiv_7" (circle, square,
// triangle, star, heart, hexagon, ringed circle, flower), as shares of the key's side: how far
// the centre of the largest circle inside the shape stands above the key's centre, that
// circle's radius (the ringed circle's inner ring's), and the outline a narrow shape's letter
// may reach towards beyond the circle (none: the circle is the room). A letter stands in the
// middle of that circle, not of the key: a triangle's, a star's and a heart's bodies lie below
// the middle of their pictures.
struct ShapeRoom
{
    float rise;
    float radius;
    std::span<const engine::Vec2> outline;
};
const std::array<ShapeRoom, 8> shapeRooms{{{0.0f, 0.46f, {}},
                                           {0.0f, 0.426f, {}},
                                           {-0.066f, 0.285f, triangleOutline},
                                           {-0.027f, 0.257f, starOutline},
                                           {-0.082f, 0.292f, heartOutline},
                                           {0.0f, 0.405f, {}},
                                           {0.0f, 0.33f, {}},
                                           {0.0f, 0.381f, {}}}};

// The letter's ink keeps this share of the side off its shape's edge.
constexpr float edgeMargin = 0.04f;

// Whether a point (shares of the side, as the outlines) stands inside the outline, at least
// edgeMargin from its edges.
bool InsideOutline(std::span<const engine::Vec2> outline, engine::Vec2 point)
{
    bool inside = false;
    float nearest = std::numeric_limits<float>::max();
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++)
    {
        const engine::Vec2 a = outline[i];
        const engine::Vec2 b = outline[j];
        if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
        const engine::Vec2 edge = b - a;
        const float along = std::clamp(glm::dot(point - a, edge) / glm::dot(edge, edge), 0.0f, 1.0f);
        nearest = std::min(nearest, glm::length(point - (a + along * edge)));
    }
    return inside && nearest >= edgeMargin;
}

// Whether an ink box of these half sizes (shares of the side), centred on the room's circle,
// stays in the room: its corners and points along its sides.
bool BoxFitsRoom(const ShapeRoom& room, engine::Vec2 half)
{
    const engine::Vec2 centre{0.5f, 0.5f - room.rise};
    constexpr int steps = 6;
    for (int i = 0; i <= steps; ++i)
    {
        const float t = -1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(steps);
        for (const engine::Vec2 offset :
             {engine::Vec2{t * half.x, -half.y}, engine::Vec2{t * half.x, half.y},
              engine::Vec2{-half.x, t * half.y}, engine::Vec2{half.x, t * half.y}})
        {
            const bool fits = room.outline.empty() ? glm::length(offset) <= room.radius - edgeMargin
                                                   : InsideOutline(room.outline, centre + offset);
            if (!fits) return false;
        }
    }
    return true;
}

// Sizes and places the key's letter for the shape its palette index gives (ItemAnim keeps the
// index as the score 7 - i). Key units; any shape out of the palette keeps the letter as it is.
void FitLetterToShape(engine::Object& key, const ItemAnim& anim, engine::Vec2 side)
{
    const int shape = 7 - anim.itemScore;
    IPelText* letter = key.GetComponentInChildren<IPelText>(true);
    if (!letter || shape < 0 || shape >= static_cast<int>(shapeRooms.size())) return;
    const ShapeRoom& room = shapeRooms[static_cast<std::size_t>(shape)];
    // The letter's em on a round key, the share of the em a capital's ink stands tall, and the
    // most a letter whose ink is low in its em (most Arabic letters) grows to reach a capital's.
    constexpr float emShare = 0.58f;
    constexpr float capitalShare = 0.7f;
    constexpr float growMost = 1.6f;
    letter->SetTextContainerSize(side);
    const float em = emShare * side.y;
    letter->FontSize(em);
    const engine::Vec3 at = letter->Object().LocalPosition();
    const auto up = IPelText::InkSpan(*letter);
    const auto across = IPelText::InkSpanAcross(*letter);
    if (!up || !across || up->second <= up->first || across->second <= across->first) return;
    // A letter lower than a capital grows to a capital's height; then any letter shrinks until
    // its ink box stays in its shape's room.
    const engine::Vec2 ink{(across->second - across->first) / side.x, (up->second - up->first) / side.y};
    float grow = std::max(1.0f, std::min(capitalShare * emShare / ink.y, growMost));
    if (!BoxFitsRoom(room, 0.5f * grow * ink))
    {
        float low = 0.0f;
        float high = grow;
        for (int i = 0; i < 16; ++i)
        {
            const float middle = 0.5f * (low + high);
            (BoxFitsRoom(room, 0.5f * middle * ink) ? low : high) = middle;
        }
        grow = low;
    }
    if (grow != 1.0f) letter->FontSize(em * grow);
    // The ink's middle on the circle's centre.
    letter->Object().SetLocalPosition({0.0f, 0.0f, at.z});
    const auto grownUp = IPelText::InkSpan(*letter);
    const auto grownAcross = IPelText::InkSpanAcross(*letter);
    if (!grownUp || !grownAcross) return;
    letter->Object().SetLocalPosition({-0.5f * (grownAcross->first + grownAcross->second),
                                       room.rise * side.y - 0.5f * (grownUp->first + grownUp->second), at.z});
}

// The palette shapes are white pictures and the palette colours are deep shades: a coloured key
// takes its palette hue as a bright, well saturated face (a pale wash of it looked greyed out on
// the sea backdrop), and its letter a near-black shade of the same hue.
void TintColoredKey(engine::Object& key)
{
    const ItemAnim* anim = Anim(key);
    auto* renderer = key.GetComponent<engine::SpriteRenderer>();
    if (!anim || !renderer || anim->itemColor.a <= 0.0f) return;
    constexpr float faceSaturation = 0.62f;
    constexpr float faceValue = 0.97f;
    const engine::Color& c = anim->itemColor;
    const engine::Color face = ColorUtils::FromHsv(ColorUtils::ToHsv(c).x, faceSaturation, faceValue);
    renderer->SetColor(face);
    // A rim of the palette's deep shade, a little below the face: it lifts the key off light
    // backdrops (the sea, the sky) that a bright face alone melts into. It follows the key's
    // shape, which changes when the key is recoloured.
    engine::Object* rim = key.FindChild(keyRimName);
    if (!rim) rim = &key.GetWorld().CreateObject(std::string(keyRimName), &key);
    auto* rimRenderer = rim->GetComponent<engine::SpriteRenderer>();
    if (!rimRenderer) rimRenderer = &rim->AddComponent<engine::SpriteRenderer>();
    rimRenderer->collection = renderer->collection;
    rimRenderer->SetSprite(renderer->GetSprite());
    rimRenderer->drawMode = renderer->drawMode;
    rimRenderer->size = renderer->size;
    rimRenderer->borderScale = renderer->borderScale;
    rimRenderer->SetEnabled(renderer->Enabled());
    rimRenderer->SetColor(ColorUtils::DarkOutlineOf(c, 0.8f));
    rim->SetLocalScale(engine::Vec3(1.08f, 1.08f, 1.0f));
    rim->SetLocalPosition({0.0f, -renderer->size.y * 0.04f, 0.05f});
    // Solid, bold and without a rim: a rim makes a small letter look hollow, and a thin stroke
    // (the slim Arabic letters most) reads faint on a fingertip's key. Bold before the fit,
    // which measures the letter's ink as drawn.
    if (auto* letter = key.GetComponentInChildren<IPelText>(true))
    {
        letter->SetColor(ColorUtils::ReadableOn(ColorUtils::DarkOutlineOf(c, 0.3f), face));
        letter->SetOutline(unset);
        letter->SetFontStyle(engine::FontStyle::Bold);
    }
    FitLetterToShape(key, *anim, renderer->size);
}

} // namespace

std::u16string CustomKeyboard::KeyLetter(const engine::Object& key)
{
    const IPelText* text = key.GetComponentInChildren<IPelText>(true);
    return text ? text->Text() : std::u16string();
}

float CustomKeyboard::TileSide()
{
    return 8.4f * PelluviaController::padding;
}

int CustomKeyboard::BackspaceCells(std::size_t letterCount)
{
    return letterCount < 13 ? 1 : 2;
}

int CustomKeyboard::LetterGridCells(std::u16string_view verse, bool isFitExactly)
{
    const std::size_t letters = TextUtils::GetNotDuplicateLetters(verse).size();
    return letters > 12 || isFitExactly ? static_cast<int>(letters) + BackspaceCells(letters) : 15;
}

std::vector<engine::Object*> CustomKeyboard::GetButtonsObjs() const
{
    std::vector<engine::Object*> keys;
    keys.reserve(coloredLettersObjs.size());
    for (const auto& key : coloredLettersObjs)
        keys.push_back(key.Get());
    return keys;
}

CustomKeyboard* CustomKeyboard::CreateInstance(engine::Object* parentTrf, KeybType keybType,
                                               std::u16string_view verseString, bool isNewLetterRandom,
                                               engine::Vec2 boxColliderSize, BackSpcPos backSpcPos,
                                               bool isFitExactly, engine::Vec2 btnsPadding, int colorSprIdx)
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::Object& object =
        world->CreateObject("CustomKeyboard", parentTrf ? parentTrf : PelluviaController::oObjects.Get());
    object.SetLocalPosition(engine::Vec3(0.0f));
    CustomKeyboard& keyboard = object.AddComponent<CustomKeyboard>();
    keyboard.CreateButtonsObjs(verseString, isNewLetterRandom, keybType, boxColliderSize, backSpcPos,
                               isFitExactly, btnsPadding, colorSprIdx);
    return &keyboard;
}

CustomKeyboard* CustomKeyboard::CreateInstanceWithNewLine(engine::Object* parentTrf, KeybType keybType,
                                                          std::u16string_view verseString,
                                                          engine::Vec2 boxColliderSize, BackSpcPos backSpcPos,
                                                          bool isFitExactly, engine::Vec2 btnsSpacing,
                                                          engine::Vec2 btnsPadding, int colorSprIdx)
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::Object& object =
        world->CreateObject("CustomKeyboard", parentTrf ? parentTrf : PelluviaController::oObjects.Get());
    object.SetLocalPosition(engine::Vec3(0.0f));
    CustomKeyboard& keyboard = object.AddComponent<CustomKeyboard>();
    keyboard.CreateQwertyButtonsObjs(verseString, keybType, boxColliderSize, backSpcPos, isFitExactly,
                                     btnsSpacing, btnsPadding, colorSprIdx);
    return &keyboard;
}

bool CustomKeyboard::Prepare(KeybType keybType, engine::Vec2 boxColliderSize, bool isFitExactly,
                             engine::Vec2& btnsPadding)
{
    engine::Object& self = GetObject();
    engine::Object* parent = self.Parent();
    if (!parent)
    {
        Dbg::LogDevWarning("SetColoredButtonArea   parentArea = null!!", "", "CustomKeyboard", false);
        return false;
    }
    LetterZoom::CreateGObj(parent);
    if (boxColliderSize.x * boxColliderSize.x + boxColliderSize.y * boxColliderSize.y >= 1e-10f)
    {
        auto& box = self.AddComponent<engine::BoxCollider>();
        box.size = {boxColliderSize.x, boxColliderSize.y, 0.0f};
        bc = box;
    }
    self.AddComponent<engine::Canvas>().overrideSorting = true;
    if (const engine::BoxCollider* own = bc.Get())
        _size = {own->size.x, own->size.y};
    else if (const auto* box = parent->GetComponent<engine::BoxCollider>())
        _size = {box->size.x, box->size.y};
    else if (const auto* box2d = parent->GetComponent<engine::BoxCollider2D>())
        _size = box2d->size;
    const float width = PelluviaController::safeAspect > 0.55f && !isFitExactly ? _size.x * 0.9f : _size.x;
    areaRect = {0.0f, 0.0f, width, _size.y};
    if (btnsPadding == engine::Vec2(0.0f))
        btnsPadding = {PelluviaController::ScreenWidth * 0.03f, PelluviaController::ScreenHeight * 0.03f};
    keyPaddings = btnsPadding;
    PelSprite* tile = nullptr;
    if (keybType == KeybType::WoodenSquare)
    {
        tile = TaskUtilsAreas::CreateCustomLetterPrefab("WoodenCube128", 45.0f, 0.0f, unset, unset);
        // The wooden keys keep their reddish letters, which on the mid-brown wood read only with
        // a near-black rim of their own hue, wide enough to be read by (a hairline left them on
        // the wood at under 2:1); bold, so that the reddish body shows inside the rim instead of
        // a dark letter on the dark wood.
        if (IPelText* letter = tile ? tile->GetObject().GetComponentInChildren<IPelText>(true) : nullptr)
        {
            letter->SetOutline(ColorUtils::DarkOutlineOf(letter->Color(), 0.15f),
                               IPelText::ReadableRimShare(letter->GetFontSize()));
            letter->SetFontStyle(engine::FontStyle::Bold);
        }
    }
    else
    {
        const float side = TileSide();
        tile = PelSprite::CreateSpriteFromCollection("prefLetter3", nullptr, {side, side}, "FrameCollection",
                                                     "letterKey", true, false);
    }
    if (!tile) return false;
    keyTemplate = tile->GetObject();
    // The copies of the tile keep only its sprite renderer; the palette shapes come from here.
    tile->GetObject().AddComponent<ItemAnim>().spriteCollection = "FrameCollection";
    tileSize = tile->Size();
    isKeyColorIndexing = keybType == KeybType::ColoredCircle;
    return true;
}

void CustomKeyboard::CreateButtonsObjs(std::u16string_view verseString, bool newLetterRandom,
                                       KeybType keybType, engine::Vec2 boxColliderSize, BackSpcPos backSpace,
                                       bool isFitExactly, engine::Vec2 btnsPadding, int colorSprIdx)
{
    backSpcPos = backSpace;
    colorIdx = colorSprIdx;
    isNewLetterRandom = newLetterRandom;
    if (!Prepare(keybType, boxColliderSize, isFitExactly, btnsPadding)) return;
    engine::Object& self = GetObject();
    // Without random letters the labels are the keys as given: punctuation, order and the
    // caller's blanks stay, and an erase key placed at the end takes the last label's cell.
    const engine::Vec2 areaSize{areaRect.z, areaRect.w};
    const std::u16string letters = isNewLetterRandom
                                       ? FormatStringforColoredLetters(verseString, areaSize, isFitExactly)
                                       : FormatStringSimple(verseString, areaSize);
    engine::Object* tile = keyTemplate.Get();
    coloredLettersObjs.clear();
    for (engine::Object* key : TaskUtilsLetters::CreateLettersToArea(
             *tile, keyNameForCollider, self, areaRect, letters, isNewLetterRandom, letterColumCount,
             btnsPadding, -4.0f, isKeyColorIndexing, false, 1.0f, false, colorIdx, 0, true))
    {
        coloredLettersObjs.emplace_back(*key);
        if (isKeyColorIndexing) TintColoredKey(*key);
    }
    if (engine::Object* first = coloredLettersObjs.empty() ? nullptr : coloredLettersObjs.front().Get())
        scaleColoredButton = first->LocalScale().x;
    GetWorld().DestroyImmediate(*tile);
    SetBackSpcBtn(self, tileSize, engine::Vec3(0.0f));
}

void CustomKeyboard::CreateQwertyButtonsObjs(std::u16string_view keysString, KeybType keybType,
                                             engine::Vec2 boxColliderSize, BackSpcPos backSpace,
                                             bool isFitExactly, engine::Vec2 btnsSpacing,
                                             engine::Vec2 btnsPadding, int colorSprIdx)
{
    backSpcPos = backSpace;
    colorIdx = colorSprIdx;
    isNewLetterRandom = false;
    if (!Prepare(keybType, boxColliderSize, isFitExactly, btnsPadding)) return;
    if (btnsSpacing == engine::Vec2(0.0f))
        btnsSpacing = {PelluviaController::ScreenWidth * 0.01f, PelluviaController::ScreenHeight * 0.01f};

    std::u16string layout = TextUtils::GetKeboardLetters(Settings::Language());
    if (layout.empty())
    {
        layout = std::u16string(keysString);
        const std::size_t k = layout.size() / 3;
        layout.insert(k, u"\b");
        layout.insert(std::min(k + 1, layout.size()), u"\n");
        layout.insert(std::min(2 * k + 3, layout.size()), u"\n");
    }
    else
    {
        for (char16_t c : keysString)
            if (layout.find(c) == std::u16string::npos) layout.push_back(c);
    }

    engine::World& world = GetWorld();
    engine::Object& self = GetObject();
    engine::Object* tile = keyTemplate.Get();
    std::vector<engine::Object*> keys;
    std::vector<engine::Vec2> sizes;
    std::vector<bool> newLines;
    std::u16string letters;
    engine::Vec3 backspaceAt(0.0f);
    int backspaceIndex = -1;
    for (char16_t c : layout)
    {
        if (c == u'\n')
        {
            if (!newLines.empty()) newLines.back() = true;
            continue;
        }
        engine::Object& key = keys.empty() ? *tile : world.Instantiate(*tile);
        keys.push_back(&key);
        letters.push_back(c);
        newLines.push_back(false);
        sizes.push_back(tileSize);
    }
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        engine::Object& key = *keys[i];
        const char16_t c = letters[i];
        if (key.GetComponentInChildren<IPelText>(true)) continue;
        IPelText* text = UTextCreate::CreateUiTextGO(&key, "letterMesh", true);
        engine::Vec2 size = tileSize;
        auto* renderer = key.GetComponent<engine::SpriteRenderer>();
        auto* collider = key.GetComponent<engine::BoxCollider>();
        const bool isKey = keysString.find(c) != std::u16string_view::npos;
        if (text)
        {
            text->SetColor(ColorUtils::HexToColor("#853900FF", "CustomKeyboard"));
            text->SetShadow({0.5f, 0.5f, 0.5f, 1.0f}, engine::Vec2(0.0f));
        }
        if (isKey)
        {
            if (text) text->FontSize(70.0f, 30.0f);
        }
        else
        {
            // A backspace placeholder keeps the tile's size; any other letter is a small label,
            // wide enough that its letter reads at a child's smallest text size beside its
            // neighbours.
            if (c == u'\b')
                backspaceIndex = static_cast<int>(i);
            else
                size = tileSize * labelShare;
            if (c != u'\b' && collider) collider->size.x *= labelShare.x;
            if (c != u'\b' && renderer) renderer->size.x *= labelShare.x;
            if (renderer) renderer->SetEnabled(false);
            if (collider) collider->SetEnabled(false);
            if (text) text->FontSize(40.0f, 10.0f);
        }
        sizes[i] = size;
        if (text)
        {
            text->SetTextContainerSize(size);
            text->Object().SetLocalPosition({0.0f, 0.0f, -PelluviaController::padding * 0.5f});
            text->SetText(std::u16string(1, c));
        }
        ItemAnim& anim =
            key.GetComponent<ItemAnim>() ? *key.GetComponent<ItemAnim>() : key.AddComponent<ItemAnim>();
        anim.text = std::u16string(1, c);
    }
    TaskUtilsLetters::SetObjsInArea(keys, keyNameForCollider, sizes, &self, btnsSpacing, btnsPadding, 4,
                                    &newLines, colorIdx);
    // Once laid out, a row label is no smaller than the smallest text a child reads, and it has
    // a dark outline of its own: the palette's colours (taken by every letter) are made for the
    // keys' pale tiles, while a label stands on the task's scene.
    const float minEm =
        labelMinHeight * std::min(PelluviaController::ScreenWidth, PelluviaController::ScreenHeight) / 720.0f;
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        const char16_t c = letters[i];
        if (c == u'\b' || keysString.find(c) != std::u16string_view::npos) continue;
        IPelText* label = keys[i]->GetComponentInChildren<IPelText>(true);
        const float scale = label ? label->Object().LossyScale().y : 0.0f;
        if (!label) continue;
        if (scale > 0.0f && label->GetFontSize() * scale < minEm) label->FontSize(minEm / scale);
        label->SetOutline(labelOutline);
    }
    coloredLettersObjs.clear();
    for (engine::Object* key : keys)
        coloredLettersObjs.emplace_back(*key);
    if (!keys.empty()) scaleColoredButton = keys.front()->LocalScale().x;
    if (backspaceIndex >= 0) backspaceAt = keys[static_cast<std::size_t>(backspaceIndex)]->LocalPosition();
    SetBackSpcBtn(self, tileSize, backspaceAt);
}

std::u16string CustomKeyboard::FormatStringforColoredLetters(std::u16string_view taskVerse,
                                                             engine::Vec2 areaSize, bool isFitExactly)
{
    std::u16string letters = TextUtils::GetNotDuplicateLetters(taskVerse);
    if (isFitExactly) letters = TextUtils::Alphabetize(letters);
    strABC = letters;
    backspaceLetterCount = BackspaceCells(letters.size());
    const float pad = PelluviaController::padding;
    const int n = LetterGridCells(taskVerse, isFitExactly);
    engine::Vec2 grid = isFitExactly
                            ? TaskUtilsLetters::GetOptimalColRowCount(areaSize, {pad, pad}, n, false, true)
                            : TaskUtilsLetters::GetSimpleOptColRowCount(areaSize, n);
    if (!isFitExactly && grid.y < 2.0f)
    {
        // On a wide, low area the simple grid is one long row of keys too small to read: when
        // the rows that give the biggest keys make them a quarter bigger, the keys take those.
        const auto keyScale = [this, areaSize](engine::Vec2 g)
        {
            return CalcScaleIcon::GetObjsScaleToFitArea(
                tileSize, static_cast<int>(g.x), static_cast<int>(g.y), keyPaddings,
                engine::Rect{0.0f, 0.0f, areaSize.x, areaSize.y}, 1.0f, false);
        };
        engine::Vec2 wrapped = grid;
        for (int rows = 1; rows <= n; ++rows)
        {
            const engine::Vec2 candidate{std::ceil(static_cast<float>(n) / static_cast<float>(rows)),
                                         static_cast<float>(rows)};
            // The first row keeps its cells for the backspace key.
            if (candidate.x < static_cast<float>(backspaceLetterCount) + 1.0f) break;
            if (keyScale(candidate) > keyScale(wrapped)) wrapped = candidate;
        }
        if (keyScale(wrapped) > 1.25f * keyScale(grid)) grid = wrapped;
    }
    letterColumCount = static_cast<int>(grid.x);
    const int cells = static_cast<int>(grid.x) * static_cast<int>(grid.y);
    const int need = cells - backspaceLetterCount;

    std::u16string gridString;
    std::u16string rndGridString;
    const auto failed = [&](std::string_view message)
    {
        Dbg::LogDevWarning(std::string("CustomKeyboard.FormatStringforColoredLetters exception:") +
                               std::string(message) +
                               "\n rndGridString = " + engine::Utf::ToUtf8(rndGridString) + " gridString = " +
                               engine::Utf::ToUtf8(gridString) + " strABC = " + engine::Utf::ToUtf8(strABC) +
                               " backspaceLetterCount = " + std::to_string(backspaceLetterCount) +
                               " letterCountInGrid = " + std::to_string(need) +
                               " letterColumCount = " + std::to_string(letterColumCount),
                           "", "CustomKeyboard", false);
        return std::u16string(static_cast<std::size_t>(std::max(cells, 0)), u'A');
    };
    if (strABC.empty()) return failed(" Attempted to divide by zero.");
    if (need < 0) return failed(" The count of letters is negative.");
    gridString = strABC;
    const std::size_t times = static_cast<std::size_t>(need) / strABC.size();
    for (std::size_t i = 0; i < times; ++i)
        gridString += strABC;
    if (gridString.size() < static_cast<std::size_t>(need)) gridString += strABC;
    gridString.resize(static_cast<std::size_t>(need));
    rndGridString = isFitExactly ? gridString : TaskUtilsLetters::RandomString(gridString);
    const int at = letterColumCount - backspaceLetterCount;
    if (at < 0 || at > static_cast<int>(rndGridString.size())) return failed(" Index was out of range.");
    rndGridString.insert(static_cast<std::size_t>(at), static_cast<std::size_t>(backspaceLetterCount), u' ');
    return rndGridString;
}

std::u16string CustomKeyboard::FormatStringSimple(std::u16string_view taskVerse, engine::Vec2 areaSize)
{
    strABC = std::u16string(taskVerse);
    const float pad = PelluviaController::padding;
    letterColumCount =
        static_cast<int>(TaskUtilsLetters::GetOptimalColRowCount(
                             areaSize, {pad, pad}, static_cast<int>(taskVerse.size()), false, true)
                             .x);
    backspaceLetterCount = 1;
    return strABC;
}

void CustomKeyboard::SetBackSpcBtn(engine::Object& parentArea, engine::Vec2 coloredLetterSize,
                                   engine::Vec3 customLocPos)
{
    PelSprite* button = PelSprite::CreateSpriteFromCollection(
        "itemButton", nullptr, coloredLetterSize, "FrameCollection", "backspace_round", true, false);
    if (!button) return;
    engine::Object& object = button->GetObject();
    oButtonBackSp = object;
    backspaceButton = object.AddComponent<ButtonS>();
    const auto keyAt = [this](int index) -> engine::Object*
    {
        if (index < 0 || index >= static_cast<int>(coloredLettersObjs.size())) return nullptr;
        return coloredLettersObjs[static_cast<std::size_t>(index)].Get();
    };
    engine::Object* first = keyAt(0);
    const float keyScale = first ? first->LocalScale().x : 1.0f;
    engine::Vec3 at(0.0f);
    if (engine::Object* anchorKey = keyAt(letterColumCount - backspaceLetterCount))
        at = anchorKey->Position();
    float extraWidth = 0.0f;
    if (backspaceLetterCount == 2)
    {
        const engine::Object* a = keyAt(letterColumCount - 2);
        const engine::Object* b = keyAt(letterColumCount - 1);
        const float d = (a && b) ? std::fabs(a->Position().x - b->Position().x) : 0.0f;
        at.x += d / 2.0f;
        extraWidth = d - coloredLetterSize.x * keyScale;
        button->SetSprite("backspace_button");
    }
    if (customLocPos != engine::Vec3(0.0f))
    {
        const float s = first ? first->LocalScale().y : 1.0f;
        object.SetParent(&parentArea, false);
        object.SetLocalPosition(customLocPos);
        button->SetSize({coloredLetterSize.x * s, coloredLetterSize.y * s});
        return;
    }
    if (backSpcPos == BackSpcPos::Separate && !coloredLettersObjs.empty())
    {
        const engine::Object* last = coloredLettersObjs.back().Get();
        const engine::Object* below = keyAt(letterColumCount + 1);
        const float pitch = (first && below) ? std::fabs(first->Position().y - below->Position().y)
                                             : coloredLetterSize.y * keyScale + PelluviaController::padding;
        if (last) at = {last->Position().x, last->Position().y - pitch, last->Position().z};
    }
    else if (backSpcPos == BackSpcPos::InEnd && !isNewLetterRandom && !coloredLettersObjs.empty())
    {
        if (engine::Object* last = coloredLettersObjs.back().Get())
        {
            last->SetActive(false);
            at = last->Position();
        }
    }
    object.SetPosition({at.x, at.y - coloredLetterSize.y * keyScale * 0.005f, at.z});
    object.SetParent(&parentArea, true);
    button->SetSize({extraWidth + coloredLetterSize.x * keyScale * static_cast<float>(backspaceLetterCount),
                     coloredLetterSize.y * keyScale});
    // The wide key's picture keeps its proportions: at their own size its upper and lower
    // borders would take more than a small key's height and squash the mark between them.
    if (backspaceLetterCount == 2)
        if (auto* renderer = object.GetComponent<engine::SpriteRenderer>(); renderer && renderer->GetSprite())
        {
            const engine::Sprite& picture = *renderer->GetSprite();
            const float pictureHeight = picture.PixelRect().height / picture.PixelsPerUnit();
            if (pictureHeight > 0.0f)
                renderer->borderScale = std::min(renderer->borderScale, renderer->size.y / pictureHeight);
        }
}

engine::Object* CustomKeyboard::RayHit(engine::Vec3 posMouse) const
{
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    if (!camera) return nullptr;
    const auto hit = GetWorld().GetOrAddSystem<engine::Physics>().Raycast(
        camera->ScreenPointToRay({posMouse.x, posMouse.y}), RayDistance);
    return hit ? hit->object : nullptr;
}

void CustomKeyboard::ScaleKey(engine::Object& key, float scale, float duration)
{
    GetWorld().GetOrAddSystem<engine::TweenManager>().Scale(key, scale, duration);
}

engine::Object* CustomKeyboard::UpdateThis(engine::Vec3 posMouse)
{
    if (!_enabled) return nullptr;
    if (InputS::GetMouseButtonDown(0))
    {
        OnMouseDown.Raise();
        if (!selColorObj)
        {
            engine::Object* hit = RayHit(posMouse);
            if (hit && hit->Name().find(keyNameForCollider) != std::string::npos && !isHitW)
            {
                selColorObj = *hit;
                ScaleKey(*hit, scaleColoredButton * scaleOnPress, 0.2f);
                ColorLetterPressEffect(*hit);
            }
        }
    }
    // A quick tap can press and release within one frame.
    if (InputS::GetMouseButtonUp(0))
    {
        engine::Object* hit = RayHit(posMouse);
        engine::Object* held = selColorObj.Get();
        if (held && hit == held && !isHitW)
        {
            ItemAnim* anim = Anim(*held);
            const int index = anim ? anim->itemId : 0;
            const std::u16string shown = KeyLetter(*held);
            if (updateRowColumn)
                ShuffleLetterRowColumn(index);
            else
                SetNewColorLetter(*held, index, u"");
            OnMouseUpOnColoredBtn.Raise(shown, index);
        }
        else if (held)
        {
            ScaleKey(*held, scaleColoredButton, hit ? 0.2f : 0.01f);
        }
        LetterZoom::Deactivate();
        selColorObj = {};
    }
    if (ButtonS* backspace = backspaceButton.Get(); backspace && backspace->IsUpCheckOnce())
        OnMouseUpBackSpBtn.Raise();
    return selColorObj.Get();
}

void CustomKeyboard::SupscribeOnInputEvents(
    const engine::Instance& listener, std::function<void()> onMouseDown,
    std::function<void()> onMouseUpBackSpBtn,
    std::function<void(const std::u16string&, int)> onMouseUpOnColoredBtn)
{
    OnMouseDown.Clear();
    OnMouseUpBackSpBtn.Clear();
    OnMouseUpOnColoredBtn.Clear();
    if (onMouseDown) OnMouseDown.Subscribe(listener, std::move(onMouseDown));
    if (onMouseUpBackSpBtn) OnMouseUpBackSpBtn.Subscribe(listener, std::move(onMouseUpBackSpBtn));
    if (onMouseUpOnColoredBtn) OnMouseUpOnColoredBtn.Subscribe(listener, std::move(onMouseUpOnColoredBtn));
}

void CustomKeyboard::SetAnimDuration(float value)
{
    animDuration = std::fabs(value);
}

void CustomKeyboard::SetOnClickScaleValue(float value)
{
    scaleOnPress = std::clamp(value, 0.7f, 1.4f);
}

void CustomKeyboard::BurstLetterColor(std::u16string_view cLetter)
{
    for (std::size_t i = 0; i < coloredLettersObjs.size(); ++i)
    {
        engine::Object* key = coloredLettersObjs[i].Get();
        if (!key) continue;
        const std::u16string shown = KeyLetter(*key);
        if (shown.substr(0, cLetter.size()) != cLetter) continue;
        SetNewColorLetter(*key, static_cast<int>(i), u"");
        return;
    }
}

void CustomKeyboard::SetNewColorLetter(engine::Object& colorObj, int idx, std::u16string_view newLetter)
{
    if (idx == clickIdxLast) isHitW = true;
    ItemAnim* anim = Anim(colorObj);
    if (!anim) return;
    if (newLetter.empty())
    {
        int same = 0;
        for (const auto& handle : coloredLettersObjs)
            if (const engine::Object* other = handle.Get(); other && other != &colorObj)
                if (const ItemAnim* otherAnim = Anim(*other); otherAnim && otherAnim->text == anim->text)
                    ++same;
        if (same > 0 && isNewLetterRandom && strABC.size() >= 2)
        {
            // The last character is never drawn, as the letter pool has always been used.
            std::uniform_int_distribution<std::size_t> pick(0, strABC.size() - 2);
            anim->text = std::u16string(1, strABC[pick(TaskUtilsLetters::Rnd())]);
        }
    }
    else
    {
        anim->text = std::u16string(newLetter);
    }
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    tweens.Kill(colorObj);
    const engine::Handle<engine::Object> key(colorObj);
    const engine::Handle<CustomKeyboard> self(*this);
    engine::SequenceHandle sequence =
        tweens.Sequence(colorObj)
            .Append(tweens.Scale(colorObj, scaleColoredButton * 0.01f, animDuration * 0.5f))
            .AppendCallback(
                [key, self]
                {
                    engine::Object* object = key.Get();
                    CustomKeyboard* keyboard = self.Get();
                    if (!object || !keyboard) return;
                    ItemAnim* item = Anim(*object);
                    if (!item) return;
                    if (IPelText* text = object->GetComponentInChildren<IPelText>(true))
                        text->SetText(item->text);
                    if (keyboard->isKeyColorIndexing)
                    {
                        std::uniform_int_distribution<int> pick(0, 6);
                        item->SetColorScore_8(keyboard->colorIdx < 0 ? pick(TaskUtilsLetters::Rnd())
                                                                     : keyboard->colorIdx,
                                              0, false);
                        TintColoredKey(*object);
                    }
                })
            .Append(tweens.Scale(colorObj, scaleColoredButton, animDuration * 0.5f))
            .OnComplete(
                [self]
                {
                    if (CustomKeyboard* keyboard = self.Get()) keyboard->isHitW = false;
                });
    sequence.SetEase(animDuration > 0.15f ? engine::Ease::OutBounce : engine::Ease::Linear);
}

void CustomKeyboard::ShuffleLetterRowColumn(int idx)
{
    if (idx < 0 || idx >= static_cast<int>(coloredLettersObjs.size())) return;
    engine::Object* pressed = coloredLettersObjs[static_cast<std::size_t>(idx)].Get();
    if (!pressed) return;
    const engine::Vec3 at = pressed->LocalPosition();
    std::vector<engine::Object*> cross{pressed};
    std::vector<std::u16string> letters{Anim(*pressed) ? Anim(*pressed)->text : std::u16string()};
    const auto take = [&](int i)
    {
        engine::Object* key = coloredLettersObjs[static_cast<std::size_t>(i)].Get();
        if (!key || !SpriteShown(*key)) return;
        const engine::Vec3 p = key->LocalPosition();
        if (p.y != at.y && p.x != at.x) return;
        cross.push_back(key);
        letters.push_back(Anim(*key) ? Anim(*key)->text : std::u16string());
    };
    for (int i = idx - 1; i >= 0; --i)
        take(i);
    for (int i = idx + 1; i < static_cast<int>(coloredLettersObjs.size()); ++i)
        take(i);
    TaskUtilsLetters::ShuffleArray(cross);
    for (std::size_t i = 0; i < cross.size(); ++i)
    {
        const ItemAnim* anim = Anim(*cross[i]);
        SetNewColorLetter(*cross[i], anim ? anim->itemId : 0, letters[i]);
    }
}

void CustomKeyboard::ColorLetterPressEffect(engine::Object& colorMesh)
{
    LetterZoom::Activate();
    IPelText* text = colorMesh.GetComponentInChildren<IPelText>(true);
    const engine::Vec3 at = text ? text->Object().Position() : colorMesh.Position();
    LetterZoom::SetPosition({at.x, at.y + 90.0f, at.z - 50.0f});
    LetterZoom::SetText(text ? text->Text() : std::u16string());
    // A plain white bubble over the keys read as a key that lost its colour; it takes the
    // pressed key's hue instead.
    if (const ItemAnim* anim = Anim(colorMesh); anim && isKeyColorIndexing && anim->itemColor.a > 0.0f)
        LetterZoom::setBgdColor(anim->itemColor);
}

} // namespace pelluvia
