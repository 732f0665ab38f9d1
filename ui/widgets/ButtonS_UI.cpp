/*
 * Builds themed buttons from a sliced body with an optional icon, caption, shadow or outline and
 * an "off" mark, then restyles them in place. The factory overloads converge on one CreateButtonS,
 * which instantiates or assembles the template, scales it to the wanted height and takes the
 * icon's name, flip, turn and scale from a table indexed by ButtonTypes. Type and colour must be
 * stored on the button before its caption is made, because the caption's layout and outline read
 * them. Later changes of type, colour and enabled look run as tweens kept in members, so a new
 * change can stop or complete the earlier one and OnDestroy can kill what remains. Measurements
 * come from the body sprite's current size.
 */
#include "ui/widgets/ButtonS_UI.h"

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "app/RotateHandler.h"
#include "ui/widgets/CircleTimerScript.h"
#include "ui/drawing/DrawingUtils.h"
#include "ui/text/IPelText.h"
#include "ui/drawing/SlicedSizing.h"
#include "ui/text/UTextCreate.h"
#include "ui/drawing/WidgetParts.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Drawable.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Templates.h"
#include "engine/tween/TweenManager.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace pelluvia
{
namespace
{

// The body, shadow, off mark and icons are looked up in this one collection, so a sprite name
// given to a button has to exist there.
constexpr std::string_view collectionName = "ButtonIconCollection";
// Used when Templates has an entry under this path; otherwise BuildTemplate assembles the button
// in code.
constexpr std::string_view templatePath = "Prefabs/Common/Button";
// The default template's body and icon: a 64 x 64 button whose icon is 40 units across.
constexpr float templateHeight = 64.0f;
constexpr float templateIconSize = 40.0f;

// A colour with no entry in the theme table comes back as opaque white instead of failing.
engine::Color ThemeButtonColor(ButtonColors color)
{
    const auto found = ColorUtils::buttonColors.find(color);
    return found != ColorUtils::buttonColors.end() ? found->second : engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
}

// The outline of a caption: the button's own colour, much darker. The theme's button colours
// are light enough that a white caption on them alone reads poorly; on its outline it reads on
// any of them.
engine::Color CaptionOutline(ButtonColors color)
{
    return ColorUtils::DarkOutlineOf(ThemeButtonColor(color));
}

// The outline's width as a share of the caption's em: a little over the twelfth a reader needs
// to read a light caption by it.
constexpr float captionRimShare = 1.0f / 11.0f;

// With no current world or no sprite of that name, the renderer keeps the picture it already
// shows. The size is not set here; callers handle it.
void ShowIcon(engine::SpriteRenderer& icon, std::string_view spriteName)
{
    engine::World* world = engine::World::Current();
    if (!world) return;
    if (auto picture =
            WidgetParts::CollectionSprite(*world, collectionName, spriteName, engine::Anchor::MiddleCenter))
        icon.SetSprite(std::move(picture));
}

// Depth-first search below the object, which is not tested itself. An inactive child is skipped
// together with its whole subtree, so the hidden off mark cannot be taken for the icon.
engine::SpriteRenderer* FirstActiveSprite(engine::Object& object)
{
    for (const auto& child : object.Children())
    {
        if (!child->ActiveSelf()) continue;
        if (auto* sprite = child->GetComponent<engine::SpriteRenderer>()) return sprite;
        if (auto* deeper = FirstActiveSprite(*child)) return deeper;
    }
    return nullptr;
}

} // namespace

// ---- the table ----

ButtonS_UI::Button_Type ButtonS_UI::SetButtonType(std::string iconName, std::string key, engine::Vec2 btnSize,
                                                  float iconScale, bool flip, int rotate)
{
    Button_Type row;
    row.iconName = std::move(iconName);
    row.key = std::move(key);
    // A size whose squared length is under 1e-10, in practice a zero vector, stands for the
    // standard 64 x 64. The same test in CreateButtonS means "use the row's size".
    row.btnSize =
        btnSize.x * btnSize.x + btnSize.y * btnSize.y < 1e-10f ? engine::Vec2(64.0f, 64.0f) : btnSize;
    row.iconScale = iconScale;
    row.flip = flip;
    row.rotate = rotate;
    return row;
}

const std::array<ButtonS_UI::Button_Type, 72>& ButtonS_UI::buttonTypes()
{
    // Built once, on the first call, and shared by later calls, so the references that Row returns
    // stay valid.
    static const std::array<Button_Type, 72> table = []
    {
        const engine::Vec2 small{45.0f, 45.0f};
        const engine::Vec2 normal{64.0f, 64.0f};
        std::array<Button_Type, 72> rows{};
        // Position is meaning here: entry i belongs to the ButtonTypes value with the number i.
        // Inserting or reordering a name shifts the icons of the types after it, so the enum and
        // this list must change together.
        const char* const icons[72] = {
            "arrowIcon",    "arrowIcon",       "bibleIcon",        "binIcon",
            "bugIcon",      "chatIcon",        "checkMarkIcon",    "cleanIcon",
            "closeIcon",    "closeAppIcon",    "arrowIcon",        "editPenIcon",
            "feedbackIcon", "flagIcon",        "giftIcon",         "groupIcon",
            "groupIcon",    "hintIcon",        "homeIcon",         "heartIcon",
            "infoIcon",     "keyIcon",         "lockIcon",         "lockIcon2",
            "musicIcon",    "musicStoreIcon",  "notifyIcon",       "paperIcon",
            "pauseIcon",    "playIcon",        "questionIcon",     "ruIcon",
            "rateIcon",     "replayIcon",      "rewindIcon",       "rewindIcon",
            "sendIcon",     "gearIcon",        "shareAndroidIcon", "storiesStoreIcon",
            "shareiOSIcon", "soundOffIcon",    "soundOnIcon",      "upIcon",
            "userBoyIcon",  "userGirlIcon",    "bibleHintIcon",    "",
            "customIcon",   "achievementIcon", "plusIcon",         "asteriskIcon",
            "googleIcon",   "arrowIcon",       "aboutIcon",        "rulesIcon",
            "storeIcon",    "donateIcon",      "loopIcon",         "loopOneIcon",
            "shuffleIcon",  "nextIcon",        "nextIcon",         "stopIcon",
            "plusBoldIcon", "minusIcon",       "replyIcon",        "upArrowIcon",
            "fontSizeIcon", "statIcon",        "starIcon",         "zoomIcon",
        };
        // Each type first gets a plain row with just its icon name; the calls below then replace
        // the rows that need a key, size, scale, flip or turn of their own.
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i] = SetButtonType(icons[i]);
        // Replaces the whole row, not single fields, so each call has to repeat the icon name from
        // the list above.
        const auto set = [&rows](ButtonTypes t, Button_Type row) { rows[static_cast<std::size_t>(t)] = row; };
        set(ButtonTypes::Backward, SetButtonType("arrowIcon", "Backward", normal, 1.0f, true, 0));
        set(ButtonTypes::Close, SetButtonType("closeIcon", "Close", small, 1.2f, false, 0));
        set(ButtonTypes::Download, SetButtonType("arrowIcon", "", normal, 1.0f, true, 1));
        set(ButtonTypes::Flag, SetButtonType("flagIcon", "", normal, 0.9f, false, 0));
        set(ButtonTypes::GroupV, SetButtonType("groupIcon", "", normal, 1.0f, false, 1));
        set(ButtonTypes::Rewind, SetButtonType("rewindIcon", "Next", normal, 0.9f, false, 0));
        set(ButtonTypes::RewindBack, SetButtonType("rewindIcon", "Prev", normal, 0.9f, true, 0));
        set(ButtonTypes::Google, SetButtonType("googleIcon", "SignIn", small, 1.2f, false, 0));
        set(ButtonTypes::ForwardBigBlu, SetButtonType("arrowIcon", "ForwardBigBlu", normal, 1.0f, false, 0));
        set(ButtonTypes::Next, SetButtonType("nextIcon", "Next", normal, 0.9f, false, 0));
        set(ButtonTypes::Prev, SetButtonType("nextIcon", "Prev", normal, 0.9f, true, 0));
        set(ButtonTypes::FontSize, SetButtonType("fontSizeIcon", "FontSize", normal, 1.1f, false, 0));
        set(ButtonTypes::Star, SetButtonType("starIcon", "", normal, 0.5f, false, 0));
        set(ButtonTypes::Zoom, SetButtonType("zoomIcon", "", normal, 0.8f, false, 0));
        return rows;
    }();
    return table;
}

// A value outside the table yields the NoIcon row instead of reading past the end. The cast to an
// unsigned index turns a negative value into a huge one, so the single comparison covers both
// sides.
const ButtonS_UI::Button_Type& ButtonS_UI::Row(ButtonTypes value)
{
    const auto index = static_cast<std::size_t>(value);
    return buttonTypes()[index < 72 ? index : static_cast<std::size_t>(ButtonTypes::NoIcon)];
}

// ---- the template ----

engine::Object& ButtonS_UI::BuildTemplate(engine::World& world, engine::Object* parent)
{
    // The child names matter: the factory and Awake find "offLine" by name, and Awake and
    // SetRotateble look for "icon". The mark starts inactive, which also keeps it out of the
    // factory's icon search.
    engine::Object& root = world.CreateObject("Button", parent);
    auto& body = root.AddComponent<engine::SlicedSprite>();
    WidgetParts::ShowSliced(body, collectionName, "button");
    SlicedSizing::SetSize(body, engine::Vec2(templateHeight), templateHeight);
    engine::Object& icon = world.CreateObject("icon", &root);
    auto& iconSprite = icon.AddComponent<engine::SpriteRenderer>();
    iconSprite.drawMode = engine::SpriteDrawMode::Sliced;
    iconSprite.size = engine::Vec2(templateIconSize);
    engine::Object& offLine = world.CreateObject("offLine", &root);
    auto& mark = offLine.AddComponent<engine::SlicedSprite>();
    WidgetParts::ShowSliced(mark, collectionName, "panelBorder");
    mark.color = {0.2f, 0.2f, 0.2f, 0.45f};
    offLine.SetActive(false);
    // Added after the children, so the objects that Awake looks up by name already exist.
    root.AddComponent<ButtonS_UI>();
    return root;
}

// ---- factories ----

ButtonS_UI* ButtonS_UI::CreateButtonS(engine::Object* parent, engine::Vec3 localPosition,
                                      ButtonTypes buttonType, engine::Vec2 btnSize, ButtonColors btnColor,
                                      std::string_view btnCaption, float borderWidth, int fontMaxSize)
{
    // Returns null when there is no current world or the template cannot be instantiated. The
    // other overloads end up here.
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    // The font limit reaches CreateCaptionText through this shared state, not as an argument. A
    // caption added later through SetButtonCaptionText therefore uses the value left by the latest
    // factory call.
    classState.fontMaxSize = fontMaxSize;
    engine::Templates& templates = world->GetOrAddSystem<engine::Templates>();
    engine::Object* object = templates.Has(templatePath) ? templates.Instantiate(templatePath, parent)
                                                         : &BuildTemplate(*world, parent);
    if (!object) return nullptr;
    ButtonS_UI* button = object->GetComponent<ButtonS_UI>();
    if (!button) button = &object->AddComponent<ButtonS_UI>();
    object->SetName("Button");
    object->SetLocalPosition(localPosition);
    button->buttonColor = btnColor;
    // A zero size means the type's own size: Close becomes 45 x 45, Backward 64 x 64.
    if (btnSize.x * btnSize.x + btnSize.y * btnSize.y < 1e-10f) btnSize = Row(buttonType).btnSize;
    button->_currentType = buttonType;
    const float w = btnSize.x;
    const float h = btnSize.y;

    engine::SlicedSprite* body = object->GetComponent<engine::SlicedSprite>();
    float c = 1.0f;
    if (body)
    {
        // c is the factor from the template's rendered height to the wanted one: a 45-unit button
        // from a 64-unit template gives 45 / 64, about 0.70. It is measured before the sprite may
        // be swapped below, and the icon is scaled by it too.
        const float renderedHeight = body->Size().y;
        c = renderedHeight > 0.0f ? h / renderedHeight : 1.0f;
        if (PelluviaController::IsNewNavi) WidgetParts::ShowSliced(*body, collectionName, "button2");
        body->scale *= c;
        // Height comes from the uniform scale and width from the sliced dimensions, so a wide
        // button does not stretch its corners. A 128 x 64 button gets dimensions.x equal to twice
        // dimensions.y.
        if (h > 0.0f && w / h != 1.0f) body->dimensions = {w / h * body->dimensions.y, body->dimensions.y};
        button->_buttonSprite = body;
    }
    if (engine::Object* offLine = object->FindChild("offLine"))
    {
        if (auto* mark = offLine->GetComponent<engine::SlicedSprite>(); mark && body)
        {
            // Matching the body's scale and dimensions makes the mark cover it exactly. The equal
            // scale is also how SetButtonWidth later recognises the mark as something to resize.
            mark->scale = body->scale;
            mark->dimensions = body->dimensions;
        }
        button->_offLineTrfm = offLine;
    }
    // A border width below 1 means no outline. Such a button gets a shadow instead, except under
    // the new navigation, where it gets neither.
    if (borderWidth < 1.0f)
    {
        if (!PelluviaController::IsNewNavi) button->MakeShadow(btnSize);
    }
    else
    {
        button->MakeOutline(btnSize, borderWidth);
    }
    auto* collider = object->GetComponent<engine::BoxCollider>();
    if (!collider) collider = &object->AddComponent<engine::BoxCollider>();
    collider->size = {w, h, 0.0f};
    if (body) body->color = ThemeButtonColor(btnColor);

    // This search has to come before the caption and any custom picture are created, while the
    // template's icon is still the sprite to be found.
    if (engine::SpriteRenderer* icon = FirstActiveSprite(*object))
    {
        if (buttonType == ButtonTypes::NoIcon || buttonType == ButtonTypes::CustomIcon)
        {
            // A custom icon is created by its own overload, so the template's icon goes in both
            // cases.
            world->DestroyImmediate(icon->GetObject());
        }
        else
        {
            const Button_Type& row = Row(buttonType);
            object->SetName("Button_" + row.iconName);
            ShowIcon(*icon, row.iconName);
            icon->flipX = row.flip;
            engine::Object& iconObject = icon->GetObject();
            // Centres the icon in the square at the button's left end. At 200 x 64, x is (64 -
            // 200) / 2 = -68, which is 32 units in from the left edge at -100; on a square button
            // it is 0.
            iconObject.SetLocalPosition(
                {(h - w) / 2.0f, PelluviaController::IsNewNavi ? 0.04f * h : 0.0f, -1.0f});
            // The table's rotate counts quarter turns: Download has 1, so its arrow is turned by
            // 90 degrees.
            iconObject.SetLocalEulerAngles({0.0f, 0.0f, 90.0f * static_cast<float>(row.rotate)});
            // Combines the button's scale with the row's: Close at 45 units high turns the
            // template's 40 into 40 * 0.703 * 1.2 = 33.75.
            icon->size *= c * row.iconScale;
            iconObject.SetName("icon");
            button->_iconSprite = icon;
            button->_trIcon = &iconObject;
            button->scaleDef = 1.0f;
        }
    }
    // Comes after _currentType and buttonColor are set, since the caption reads the first for its
    // layout and the second for its outline.
    if (!btnCaption.empty()) button->CreateCaptionText(btnSize, btnCaption);
    return button;
}

ButtonS_UI* ButtonS_UI::CreateButtonS(engine::Object* parent, engine::Vec3 localPosition,
                                      ButtonTypes buttonType, ButtonColors btnColor,
                                      std::string_view btnCaption, float borderWidth)
{
    // The zero size makes the main factory use the size in the type's row.
    return CreateButtonS(parent, localPosition, buttonType, engine::Vec2(0.0f), btnColor, btnCaption,
                         borderWidth, 45);
}

ButtonS_UI* ButtonS_UI::CreateButtonS(engine::Object* parent, float x, float y, float z,
                                      ButtonTypes buttonType, float width, float height, ButtonColors color,
                                      std::string_view caption, float borderWidth, float maxFontSize)
{
    // Both dimensions must be positive to count. A width of 200 with a height of 0 drops the 200
    // as well, and the type's own size is used.
    const engine::Vec2 size =
        width > 0.0f && height > 0.0f ? engine::Vec2{width, height} : engine::Vec2(0.0f);
    // The limit is truncated to a whole number, so 32.9 becomes 32; zero or less selects 45.
    const int fontMax = maxFontSize > 0.0f ? static_cast<int>(maxFontSize) : 45;
    return CreateButtonS(parent, {x, y, z}, buttonType, size, color, caption, borderWidth, fontMax);
}

ButtonS_UI* ButtonS_UI::CreateButtonS(engine::Object* parent, engine::Vec3 localPosition,
                                      std::shared_ptr<engine::Texture> customIconTexture,
                                      bool fitCustomIconSize, engine::Vec2 btnSize,
                                      engine::Color customBtnColor, std::string_view btnCaption,
                                      float borderWidth)
{
    // Blue is a placeholder for the theme colour: the body is repainted below, while buttonColor
    // stays Blue and the caption's outline is derived from it.
    ButtonS_UI* button = CreateButtonS(parent, localPosition, ButtonTypes::CustomIcon, btnSize,
                                       ButtonColors::Blue, btnCaption, borderWidth, 45);
    // Without a texture the caller gets the button as built so far, with a Blue body and no icon.
    if (!button || !customIconTexture) return button;
    const float w = btnSize.x;
    const float h = btnSize.y;
    if (engine::SlicedSprite* body = button->ButtonSprite()) body->color = customBtnColor;
    // The shadow would show through a translucent body.
    if (customBtnColor.a < 1.0f) button->DropShadow();
    const float texW = static_cast<float>(customIconTexture->Width());
    const float texH = static_cast<float>(customIconTexture->Height());
    // Shrinks the picture to fit a square of the button's height, keeping its proportions and
    // never enlarging it. For a 200 x 100 texture on a 64-unit-high button, the height gives d =
    // 0.64; the width would then be 128, so d becomes 64 / 200 = 0.32 and the picture 64 x 32.
    float d = 1.0f;
    if (h < texH) d = h / texH;
    if (d * texW > h) d = h / texW;
    const bool clear = ColorUtils::IsClear(customBtnColor);
    engine::Object& pictureObject = button->GetWorld().CreateObject("CustomIcon", &button->GetObject());
    button->_trIcon = &pictureObject;
    const float objectScaleX = button->GetObject().LocalScale().x;
    // Cancels the button's own object scale so that the size below holds in the parent's units: a
    // button scaled by 0.5 gives the picture 2. The zero test avoids a division by zero.
    pictureObject.SetLocalScale(
        fitCustomIconSize || objectScaleX == 0.0f ? engine::Vec3(1.0f) : engine::Vec3(1.0f / objectScaleX));
    pictureObject.SetLocalPosition(
        {(w - h) * -0.5f, clear ? 0.0f : PelluviaController::padding * 0.25f, -1.0f});
    // On a visible body the picture leaves a margin, at 72 percent of the fitted size: 64 x 32
    // becomes about 46 x 23. With a clear body the picture is the whole button and keeps its full
    // size.
    const float k = clear ? 1.0f : 0.72f;
    const engine::Vec2 quad =
        fitCustomIconSize ? engine::Vec2(w, h) : engine::Vec2(d * texW * k, d * texH * k);
    auto& renderer = pictureObject.AddComponent<engine::SpriteRenderer>();
    renderer.drawMode = engine::SpriteDrawMode::Sliced;
    // The texture pointer is moved away here, so its width and height have to be read before this
    // point.
    renderer.SetSprite(engine::Sprite::Create(std::move(customIconTexture)));
    renderer.size = quad;
    renderer.color = {1.0f, 1.0f, 1.0f, 1.0f};
    // Kept apart from _iconSprite: SetCustomIcon uses this handle, while type changes and the
    // enabled fade work on _iconSprite.
    button->customIconRenderer = &renderer;
    return button;
}

void ButtonS_UI::MakeShadow(engine::Vec2 btnSize)
{
    // The shadow takes the body's dimensions and scale as they are now, so the body must already
    // have its final size. The equal scale also lets SetButtonWidth widen the shadow along with
    // the body.
    engine::SlicedSprite* body = ButtonSprite();
    if (!body) return;
    engine::Object& copy = GetWorld().CreateObject("shadow", &GetObject());
    auto& sprite = copy.AddComponent<engine::SlicedSprite>();
    WidgetParts::ShowSliced(sprite, collectionName, "shadow");
    sprite.dimensions = body->dimensions;
    sprite.scale = body->scale;
    sprite.color = {0.0f, 0.0f, 0.0f, 0.62f};
    // The offset grows with the button: 1.8 and 3 units on a 64-unit-high button.
    const float c = btnSize.y / templateHeight;
    copy.SetLocalPosition({1.8f * c, -3.0f * c, 0.1f});
    shadow = &copy;
}

void ButtonS_UI::DropShadow()
{
    // Does nothing on a button that has no shadow, so callers need not check first.
    if (engine::Object* copy = shadow.Get()) GetWorld().DestroyImmediate(*copy);
}

void ButtonS_UI::SetFlatBody(const engine::Color& color)
{
    // buttonColor is not changed, so a later enabled-look change still picks its target from the
    // theme colour and not from this one.
    if (engine::SlicedSprite* body = ButtonSprite()) body->SetColor(color);
    DropShadow();
}

void ButtonS_UI::MakeOutline(engine::Vec2 btnSize, float borderWidth)
{
    // The outline is a capsule: two half circles of radius h / 2 joined by straight lines, with
    // centres at -x0 and x0. For 200 x 64, r is 32 and x0 is 68, so the ends reach -100 and 100.
    const float r = btnSize.y / 2.0f;
    const float x0 = btnSize.x / 2.0f - r;
    constexpr float degrees = 3.14159265358979f / 180.0f;
    std::vector<engine::Vec3> points;
    points.reserve(50);
    for (int i = 0; i < 24; ++i)
    {
        // The angle starts at the top and runs clockwise in steps of 7.5 degrees, because x uses
        // the sine and y the cosine. The right end covers 0 to 172.5 degrees; the left end
        // continues from 180.
        const float a = 7.5f * static_cast<float>(i) * degrees;
        points.push_back({x0 + r * std::sin(a), r * std::cos(a), 0.0f});
    }
    points.push_back({-x0, -r, 0.0f});
    for (int i = 0; i < 24; ++i)
    {
        const float a = (180.0f + 7.5f * static_cast<float>(i)) * degrees;
        points.push_back({-x0 + r * std::sin(a), r * std::cos(a), 0.0f});
    }
    // Repeats the first point, (68, 32) at 200 x 64, which draws the top edge and closes the loop.
    points.push_back({x0, r, 0.0f});
    engine::Object& line = GetWorld().CreateObject("border", &GetObject());
    line.SetLocalPosition({0.0f, 0.0f, 0.2f});
    border = DrawingUtils::DrawLine(line, points, ColorUtils::Theme(PelluviaColors::White), borderWidth,
                                    borderWidth);
}

void ButtonS_UI::CreateCaptionText(engine::Vec2 btnSize, std::string_view caption)
{
    const float w = btnSize.x;
    const float h = btnSize.y;
    IPelText* text = UTextCreate::CreateUiTextGO(&GetObject(), "caption", true);
    if (!text) return;
    _captionText = text;
    text->Object().SetLocalPosition({0.0f, PelluviaController::IsNewNavi ? 0.04f * h : 0.0f, -1.0f});
    // The box for a caption alone, centred on the button: 200 x 64 gives 142.4 x 57.6, which
    // leaves the rounded ends free.
    text->SetTextContainerSize({w - 0.9f * h, 0.9f * h});
    text->FontSize(static_cast<float>(classState.fontMaxSize), 5.0f);
    text->SetColor(ColorUtils::Theme(PelluviaColors::TextInverse));
    text->SetOutline(CaptionOutline(buttonColor), captionRimShare);
    text->SetText(caption);
    if (_currentType != ButtonTypes::NoIcon)
    {
        // With an icon the box is narrower and moves right to clear it. At 200 x 64 it is 104 wide
        // and centred on 24, so it spans -28 to 76, while the icon's square ends at -36.
        text->SetTextContainerSize({w - 1.5f * h, 0.9f * h});
        const engine::Vec3 at = text->Object().LocalPosition();
        text->Object().SetLocalPosition({0.375f * h, at.y, at.z});
    }
}

// ---- lifecycle ----

void ButtonS_UI::Awake()
{
    ButtonS::Awake();
    // Fills in references the factory has not set, for instance on a button that did not come from
    // CreateButtonS. Ones already set are kept.
    if (_currentType != ButtonTypes::NoIcon && !_iconSprite)
        if (engine::Object* icon = GetObject().FindChild("icon"))
            _iconSprite = icon->GetComponent<engine::SpriteRenderer>();
    if (!_offLineTrfm) _offLineTrfm = GetObject().FindChild("offLine");
}

void ButtonS_UI::OnDestroy()
{
    // The tweens write to the icon, body and caption on later frames, so they must not outlive the
    // button. The caption fade needs this most, as its lambdas hold a plain pointer to the text.
    ButtonS::OnDestroy();
    fadeIconColorTw.Kill();
    fadeCaptionColorTw.Kill();
    setTypeTw.Kill();
    fadeColorTw.Kill();
}

// ---- properties ----

engine::SpriteRenderer* ButtonS_UI::IconSprite() const
{
    return _iconSprite.Get();
}

engine::SlicedSprite* ButtonS_UI::ButtonSprite() const
{
    // The factory and FadeButtonColor store the body here; until then it is looked up on the
    // button's own object. The result can be null, which callers check.
    if (engine::SlicedSprite* body = _buttonSprite.Get()) return body;
    return GetObject().GetComponent<engine::SlicedSprite>();
}

std::string ButtonS_UI::SpriteName() const
{
    // The button's own sprite comes first, then one among its children. SetSpriteName searches in
    // the same order, so both refer to the same sprite; with none, the name is empty.
    if (const auto* own = GetObject().GetComponent<engine::SpriteBase>()) return own->SpriteName();
    if (const auto* child = GetObject().GetComponentInChildren<engine::SpriteBase>(true))
        return child->SpriteName();
    return {};
}

void ButtonS_UI::SetSpriteName(std::string_view name)
{
    engine::SpriteBase* target = GetObject().GetComponent<engine::SpriteBase>();
    if (!target) target = GetObject().GetComponentInChildren<engine::SpriteBase>(true);
    if (!target) return;
    // Sliced and plain sprites are loaded by different helpers, so the concrete type decides which
    // one is used.
    if (auto* sliced = dynamic_cast<engine::SlicedSprite*>(target))
        WidgetParts::ShowSliced(*sliced, collectionName, name);
    else if (auto* plain = dynamic_cast<engine::SpriteRenderer*>(target))
        ShowIcon(*plain, name);
}

void ButtonS_UI::SetBorderColor(const engine::Color& color)
{
    // A button created with a border width below 1 has no line, and the call then has no effect.
    if (engine::LineRenderer* line = border.Get())
    {
        line->startColor = color;
        line->endColor = color;
    }
}

void ButtonS_UI::SetCustomIcon(std::shared_ptr<engine::Texture> texture)
{
    engine::SpriteRenderer* renderer = customIconRenderer.Get();
    if (!renderer || !texture) return;
    // Just the picture is exchanged. The size worked out from the first texture is not computed
    // again, so replacements should have similar proportions.
    renderer->SetSprite(engine::Sprite::Create(std::move(texture)));
}

std::u16string ButtonS_UI::ButtonCaptionText() const
{
    return _captionText ? _captionText->Text() : std::u16string();
}

void ButtonS_UI::SetButtonCaptionText(std::string_view caption)
{
    // The first non-empty caption creates the text object, using the button's present size; later
    // ones reuse it.
    if (!caption.empty())
    {
        if (_captionText)
            _captionText->SetText(caption);
        else
            CreateCaptionText(Size(), caption);
        return;
    }
    // An empty caption blanks the text but keeps the object, ready for the next one. The icon goes
    // back to the place the factory gives it.
    if (!_captionText) return;
    _captionText->SetText(std::string_view());
    if (engine::SpriteRenderer* icon = _iconSprite.Get())
    {
        const float bh = BodyHeight();
        icon->GetObject().SetLocalPosition(
            {(bh - ButtonWidth()) / 2.0f, PelluviaController::IsNewNavi ? 0.04f * bh : 0.0f, -1.0f});
    }
}

void ButtonS_UI::SetButtonCaptionTextColor(PelluviaColors color)
{
    if (!_captionText) return;
    _captionText->SetColor(ColorUtils::Theme(color));
    // Only a light caption needs the dark outline; a dark one reads on the button as it is.
    _captionText->SetOutline(color == PelluviaColors::TextInverse ? CaptionOutline(buttonColor)
                                                                  : engine::Color{0.0f, 0.0f, 0.0f, 0.0f},
                             captionRimShare);
}

float ButtonS_UI::BodyHeight() const
{
    const engine::SlicedSprite* body = ButtonSprite();
    return body ? body->Size().y : 0.0f;
}

engine::Vec2 ButtonS_UI::Size() const
{
    return {ButtonWidth(), BodyHeight()};
}

float ButtonS_UI::ButtonWidth() const
{
    const engine::SlicedSprite* body = ButtonSprite();
    return body ? body->Size().x : 0.0f;
}

void ButtonS_UI::SetButtonWidth(float width)
{
    engine::SlicedSprite* body = ButtonSprite();
    if (!body || !body->GetSprite()) return;
    // World units covered by one unit of the sliced dimensions. With a scale of 0.5 and 2 pixels
    // per unit this is 0.25, so a width of 200 needs dimensions.x = 800.
    const float unitsPerDimension = body->scale.x / body->GetSprite()->PixelsPerUnit();
    // The shadow and off mark copied their scale from the body, so the exact float comparison
    // picks them out; sliced children at another scale keep their width.
    for (engine::SlicedSprite* sliced : GetObject().GetComponentsInChildren<engine::SlicedSprite>(true))
        if (sliced->scale.x == body->scale.x) sliced->dimensions.x = width / unitsPerDimension;
    if (auto* collider = GetObject().GetComponent<engine::BoxCollider>())
        collider->size = {width, collider->size.y, 0.0f};
    const float bh = BodyHeight();
    engine::SpriteRenderer* icon = _iconSprite.Get();
    // The icon follows the left end just when it shares the button with a caption; its height and
    // depth stay as they were.
    if (_currentType != ButtonTypes::NoIcon && _captionText && icon)
    {
        const engine::Vec3 at = icon->GetObject().LocalPosition();
        icon->GetObject().SetLocalPosition({(bh - width) / 2.0f, at.y, at.z});
    }
    if (!_captionText) return;
    const engine::Vec2 box = _captionText->TextContainerSize();
    if (_currentType == ButtonTypes::NoIcon)
    {
        _captionText->SetTextContainerSize({width - 0.2f * bh, box.y});
        _captionText->Object().SetLocalPosition({0.0f, 0.0f, -1.0f});
    }
    else
    {
        // At a width of 200 and a height of 64 the box is 129.6 wide and centred on 28.8. It runs
        // from -36, where the icon's square ends, to 93.6.
        _captionText->SetTextContainerSize({width - 1.1f * bh, box.y});
        _captionText->Object().SetLocalPosition({0.45f * bh, 0.0f, -1.0f});
    }
}

// ---- type change ----

void ButtonS_UI::ApplyRow(ButtonTypes value)
{
    // Without an icon nothing changes, _currentType included.
    engine::SpriteRenderer* icon = _iconSprite.Get();
    if (!icon) return;
    const Button_Type& row = Row(value);
    ShowIcon(*icon, row.iconName);
    // The icon's own size follows the body's scale, as in the factory; its object scale is the
    // one the type change animates.
    const float base = ButtonSprite() ? BodyHeight() / templateHeight * templateIconSize
                                      : icon->size.y / Row(_currentType).iconScale;
    // A 45-unit body gives a base of 28.125, so Star at 0.5 gets an icon of about 14. With no
    // body, the base is recovered by dividing the present size by the old row's scale, which is
    // why _currentType must not be updated before this point.
    icon->size = engine::Vec2(base * row.iconScale);
    icon->flipX = row.flip;
    // The rotation stays: a rotate handler may hold the icon turned.
    _currentType = value;
}

void ButtonS_UI::ButtonType(ButtonTypes value)
{
    // The picture can change from one table icon to another, but not to NoIcon or CustomIcon: the
    // factory builds those without the template's icon.
    engine::SpriteRenderer* icon = _iconSprite.Get();
    if (!icon || value == ButtonTypes::NoIcon || value == ButtonTypes::CustomIcon) return;
    // While this flag is set the new row is applied at once and no scale tween is started on the
    // icon.
    if (pingpongStatusLast)
    {
        ApplyRow(value);
        return;
    }
    engine::TweenManager& tweens = engine::TweenManager::Of(GetWorld());
    engine::Object& iconObject = icon->GetObject();
    // Stops whatever is still scaling the icon, so that two tweens do not drive it at once.
    if (setTypeTw)
    {
        setTypeTw.Kill();
        setTypeTw = {};
    }
    else
    {
        tweens.Kill(iconObject);
    }
    // Asking for the present type is not a no-op: an interrupted change may have left the icon
    // shrunken, so it grows back to full scale.
    if (value == _currentType)
    {
        setTypeTw = tweens.Scale(iconObject, 1.0f, 0.2f);
        return;
    }
    const Button_Type& row = Row(value);
    const bool sameSprite = icon->SpriteName() == row.iconName && icon->flipX == Row(_currentType).flip;
    if (!PelluviaController::IsNewNavi || sameSprite)
    {
        ApplyRow(value);
    }
    else
    {
        // The button can be destroyed during the 0.2 seconds of shrinking, so the completion step
        // holds a handle and checks it instead of capturing this.
        const engine::Handle<ButtonS_UI> self(this);
        setTypeTw = tweens.Scale(iconObject, PelluviaController::nearZeroVector, 0.2f)
                        .OnComplete(
                            [self, value]
                            {
                                ButtonS_UI* button = self.Get();
                                if (!button) return;
                                // The picture is swapped while the icon is almost invisible, so
                                // the change is not seen to jump. On this path _currentType keeps
                                // the old type until now, about 0.2 seconds after the call.
                                button->ApplyRow(value);
                                engine::SpriteRenderer* shown = button->_iconSprite.Get();
                                if (!shown) return;
                                shown->GetObject().SetLocalScale(PelluviaController::nearZeroVector);
                                // Replaces the finished shrink tween with the growing one, so a
                                // further type change during the second 0.2 seconds finds it and
                                // can stop it.
                                button->setTypeTw = engine::TweenManager::Of(button->GetWorld())
                                                        .Scale(shown->GetObject(), 1.0f, 0.2f);
                            });
    }
    if (engine::Object* mark = _offLineTrfm.Get()) mark->SetActive(false);
}

// ---- colour and enabled look ----

void ButtonS_UI::FadeButtonColor(ButtonColors btnColor, float duration, std::function<void()> callback)
{
    engine::SlicedSprite* body = ButtonSprite();
    // With nothing to fade, the callback runs at once so that the caller's next step still
    // happens.
    if (!body)
    {
        if (callback) callback();
        return;
    }
    _buttonSprite = body;
    // The earlier fade is completed, not just dropped, before buttonColor changes and the new fade
    // begins.
    fadeColorTw.Complete();
    fadeColorTw = {};
    const ButtonColors old = buttonColor;
    buttonColor = btnColor;
    // The outline is derived from the button's colour and must follow it. A caption in another
    // colour has no outline to update.
    if (_captionText && _captionText->Color() == ColorUtils::Theme(PelluviaColors::TextInverse))
        _captionText->SetOutline(CaptionOutline(btnColor), captionRimShare);
    // Fading to the colour already set takes no time, whatever duration was passed.
    fadeColorTw = engine::TweenManager::Of(GetWorld())
                      .Tint(*body, ThemeButtonColor(btnColor), btnColor == old ? 0.0f : duration);
    if (callback) fadeColorTw.OnComplete(std::move(callback));
}

void ButtonS_UI::EnableButtonUI(bool enable, std::function<void()> callback)
{
    // The scale is reset just on the step from enabled to disabled, so this test has to run before
    // _enabled is overwritten.
    if (_enabled && !enable) ResetScale();
    _enabledByTimer = enable;
    _enabled = enable;
    if (!enable) StopPingPong();
    EnableButtonEffect(enable, std::move(callback));
}

// Maps a colour to its enabled or disabled partner: Red with false gives RedDisabled, and
// RedDisabled with true gives Red. A colour already in the wanted look, or without a partner, is
// returned unchanged, so repeated calls are harmless.
ButtonColors ButtonS_UI::LookColor(ButtonColors color, bool enabled)
{
    const std::pair<ButtonColors, ButtonColors> pairs[] = {
        {ButtonColors::Red, ButtonColors::RedDisabled},
        {ButtonColors::Blue, ButtonColors::BlueDisabled},
        {ButtonColors::Green, ButtonColors::GreenDisabled},
        {ButtonColors::Yellow, ButtonColors::YellowDisabled}};
    for (const auto& [normal, disabled] : pairs)
    {
        if (enabled && color == disabled) return normal;
        if (!enabled && color == normal) return disabled;
    }
    return color;
}

void ButtonS_UI::EnableButtonEffect(bool enable, std::function<void()> callback)
{
    // Raised before the colours change, so listeners still see the old buttonColor.
    lookChanged.Raise(GetObject(), enable);
    const ButtonColors target = LookColor(buttonColor, enable);
    // The callback belongs to the colour fade and is handed over just when the colour changes.
    if (target != buttonColor) FadeButtonColor(target, 0.3f, std::move(callback));
    const float alpha = enable ? 1.0f : 0.4f;
    engine::TweenManager& tweens = engine::TweenManager::Of(GetWorld());
    if (_currentType != ButtonTypes::NoIcon)
    {
        if (engine::SpriteRenderer* icon = _iconSprite.Get())
        {
            // Completing the running fade first makes the new one start from a settled alpha, even
            // when the look is switched twice within 0.3 seconds.
            fadeIconColorTw.Complete();
            fadeIconColorTw = tweens.Fade(*icon, alpha, 0.3f);
        }
    }
    if (_captionText)
    {
        fadeCaptionColorTw.Complete();
        IPelText* text = _captionText;
        // Only the alpha fades: a caption colour given while it fades (or before an earlier fade
        // is completed) stays.
        fadeCaptionColorTw = tweens.To<float>(
            text->Object(), [text] { return text->Color().a; },
            [text](float a)
            {
                const engine::Color now = text->Color();
                text->SetColor({now.r, now.g, now.b, a});
            },
            enable ? 1.0f : disabledCaptionAlpha, 0.3f);
    }
}

void ButtonS_UI::SetButtonOff(bool)
{
    // Changes the look without touching _enabled here; EnableButtonUI is the call that sets that
    // flag.
    onLook = false;
    EnableButtonEffect(false, {});
    if (engine::Object* mark = _offLineTrfm.Get())
    {
        mark->SetActive(true);
        const auto* own = GetObject().GetComponent<engine::Drawable>();
        // The mark is shown just if the button's own drawable is, so a body with its renderer
        // switched off does not leave a grey mark behind.
        if (auto* markRenderer = mark->GetComponent<engine::Drawable>())
            markRenderer->SetEnabled(!own || own->Enabled());
    }
}

void ButtonS_UI::SetButtonOn(bool)
{
    onLook = true;
    EnableButtonEffect(true, {});
    if (engine::Object* mark = _offLineTrfm.Get()) mark->SetActive(false);
}

void ButtonS_UI::SetVisible(bool value)
{
    GetObject().SetActive(value);
}

// ---- timer and rotation ----

CircleTimerScript* ButtonS_UI::FindTimer() const
{
    if (GetObject().ChildCount() == 0) return nullptr;
    // A timer on the button itself wins over one on a child. The result may be null; the start,
    // stop and pause calls then do nothing, and IsTimerRun answers false.
    if (auto* own = GetObject().GetComponent<CircleTimerScript>()) return own;
    return GetObject().GetComponentInChildren<CircleTimerScript>(true);
}

bool ButtonS_UI::IsTimerRun() const
{
    const CircleTimerScript* timer = FindTimer();
    return timer && timer->IsTimerRun();
}

CircleTimerScript* ButtonS_UI::AttachTimer(float parentScale, float radiusMaxShift, PelluviaColors color,
                                           float radiusMinShift)
{
    // Adds a new component on every call, so it is meant to be called once per button, before
    // SetWithTimer.
    auto& timer = GetObject().AddComponent<CircleTimerScript>();
    timer.SetShowMode(false, false, parentScale, radiusMaxShift, ColorUtils::Theme(color), radiusMinShift);
    return &timer;
}

void ButtonS_UI::SetWithTimer(int timeSec)
{
    if (CircleTimerScript* timer = FindTimer()) timer->SetCircleTimer(timeSec, false, ButtonTypes::NoIcon);
}

void ButtonS_UI::SetStopTimer()
{
    if (CircleTimerScript* timer = FindTimer()) timer->timStop();
}

void ButtonS_UI::SetPauseTimer(bool value)
{
    if (CircleTimerScript* timer = FindTimer()) timer->SetTimPaused(value);
}

RotateHandler* ButtonS_UI::SetRotateble(engine::Vec3 firstPos, engine::Vec3 secondPos, engine::Ease easeType)
{
    // The handler sits on the button but turns the icon's object. ApplyRow leaves the rotation
    // alone for this reason, so a type change does not undo a turn in progress.
    auto& handler = GetObject().AddComponent<RotateHandler>();
    engine::Object* target = nullptr;
    if (engine::SpriteRenderer* icon = _iconSprite.Get())
        target = &icon->GetObject();
    else if (engine::Object* child = GetObject().FindChild("icon"))
        target = child;
    handler.SetProp(target, firstPos, secondPos, easeType);
    return &handler;
}

void ButtonS_UI::RotateToFirst(float duration, bool toSecondAfterFirst)
{
    // Needs a handler from SetRotateble; without one the call logs a warning and the icon stays as
    // it is. AnimToSecond behaves the same way.
    if (auto* handler = GetObject().GetComponent<RotateHandler>())
        handler->AnimToFirst(duration, toSecondAfterFirst);
    else
        engine::Log::Warning("Try rotate button " + std::string(ButtonTypeName(_currentType)) +
                             ", but rotateHandler=null!");
}

void ButtonS_UI::AnimToSecond(float duration)
{
    if (auto* handler = GetObject().GetComponent<RotateHandler>())
        handler->AnimToSecond(duration);
    else
        engine::Log::Warning("Try rotate button " + std::string(ButtonTypeName(_currentType)) +
                             ", but rotateHandler=null!");
}

} // namespace pelluvia
