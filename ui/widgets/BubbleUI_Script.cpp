/*
 * Builds and lays out a speech bubble: a sliced picture, an optional tail and up to three texts
 * whose font sizes are fitted to it. Create instantiates the template, and BubbleInit then
 * connects the parts, makes the title and runs the first layout. BubbleAllUpdate splits the text
 * and lets ScaleAllToHeight size and stack the pieces. BubbleUpdateFitText instead fits a title
 * alone, and BubbleAnswersUpdate stacks one picture for each answer. They share the part
 * references and textWidth, and BubbleInit has to come first because it finds the parts and
 * creates the title.
 */
#include "ui/widgets/BubbleUI_Script.h"

#include "app/AppConstants.h"
#include "app/ColorUtils.h"
#include "app/PelluviaColors.h"
#include "app/PelluviaController.h"
#include "app/TextUtils.h"
#include "settings/Settings.h"
#include "ui/text/IPelText.h"
#include "ui/text/UTextCreate.h"
#include "ui/drawing/WidgetParts.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Canvas.h"
#include "engine/render/Color32.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{
namespace
{
// The constant stands for "no colour given": BubbleInit replaces it with a default. The whole
// colour is compared, not just its alpha.
bool IsTransparent(const engine::Color& color)
{
    return color == BubbleUI_Script::transparent;
}

// Layout anchor (lower row first) to text alignment (upper row first): same column.
engine::TextAlignment AnchorToTextAlignment(int anchor)
{
    // Only 0 to 8 name a cell of the three by three grid; other values fall back to upper centre.
    if (anchor < 0 || anchor > 8) return engine::TextAlignment::UpperCenter;
    // Rows swap and columns stay: 1 gives (2 - 0) * 3 + 1 = 7, 6 gives 0, and 4 stays 4.
    return static_cast<engine::TextAlignment>((2 - anchor / 3) * 3 + anchor % 3);
}

// Null when nothing is found for the path, so callers need a fallback: BuildBubble uses a plain
// picture, UseBubblePicture keeps the one already set.
std::shared_ptr<engine::Texture> LoadTexture(engine::World& world, std::string_view path)
{
    if (const auto bytes =
            world.GetOrAddSystem<engine::Resources>().LoadBytes(path, {".png", ".jpg", ".jpeg"}))
        return engine::ImageCodec::Decode(*bytes);
    return nullptr;
}

// The whole texture as a sliced picture: a border of 16 on every side, pivot at the centre.
// One scene unit is one pixel at the design size, so the border stays 16 units.
std::shared_ptr<engine::Sprite> BubblePicture(std::shared_ptr<engine::Texture> texture)
{
    // Both sizes are read before the texture is moved into the sprite; afterwards the pointer
    // would be empty.
    const float w = static_cast<float>(texture->Width());
    const float h = static_cast<float>(texture->Height());
    return std::make_shared<engine::Sprite>(std::move(texture), engine::Rect{0.0f, 0.0f, w, h},
                                            engine::Vec2(0.5f), 1.0f, engine::Vec4(16.0f));
}

// A missing or hidden text counts as no height, so a sub-title left over from an earlier text
// takes no room in the layout.
float HeightOf(IPelText* text)
{
    return text && text->Object().ActiveSelf() ? text->PreferredHeight() : 0.0f;
}

// Builds the template's object tree. The child names are the ones BubbleInit looks up, so they
// must change together. The title is not part of the tree; BubbleInit adds it.
engine::Object& BuildBubble(engine::World& world, engine::Object* parent)
{
    engine::Object& root = world.CreateObject("BubbleUI", parent);
    root.AddComponent<BubbleUI_Script>();
    engine::Object& image = world.CreateObject("bubbleSprite", &root);
    auto& body = image.AddComponent<engine::SpriteRenderer>();
    body.drawMode = engine::SpriteDrawMode::Sliced;
    if (auto texture = LoadTexture(world, BubbleUI_Script::bubbleTexture))
        body.SetSprite(BubblePicture(std::move(texture)));
    else
        body.SetSprite(engine::Sprite::Create(engine::Texture::Solid(2, 2, engine::Color{})));
    // Just a starting size; the layout methods set their own through SetImageSize.
    body.size = {200.0f, 115.0f};
    for (const char* name : {"tailT", "tailB"})
    {
        engine::Object& tail = world.CreateObject(name, &root);
        auto& picture = tail.AddComponent<engine::SpriteRenderer>();
        picture.drawMode = engine::SpriteDrawMode::Sliced;
        if (auto sprite = WidgetParts::CollectionSprite(world, "ButtonIconCollection", "bubbleTail",
                                                        engine::Anchor::MiddleCenter))
            picture.SetSprite(std::move(sprite));
        // SetTail reads this height to work out how far the tail stands from the picture's centre.
        picture.size = {40.0f, 40.0f};
        // The collection's tail points down; the upper one is its mirror image.
        picture.flipY = std::string_view(name) == "tailT";
        // Both tails start hidden; SetTail shows at most one of them.
        tail.SetActive(false);
    }
    return root;
}
} // namespace

// Create calls this each time, so the check keeps the builder from being registered twice.
void BubbleUI_Script::RegisterTemplate(engine::Templates& templates)
{
    if (!templates.Has(templatePath)) templates.Register(std::string(templatePath), BuildBubble);
}

// Returns null without a world, or when the template gives no object with this component. The
// remaining work is left to BubbleInit.
BubbleUI_Script* BubbleUI_Script::Create(std::u16string_view sText, engine::Vec2 fitSize,
                                         std::string nameBubble, engine::Object* parent, float posZ,
                                         bool tileRightOrient, float tailYpos, float tailXpos,
                                         engine::Vec4 padding, std::string_view spriteResurcePath,
                                         engine::Color bgColor, engine::Color textColor,
                                         engine::Color textShadowColor, bool boxCollider, int textAlignment,
                                         std::string subTitleColorStr)
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    auto& templates = world->GetOrAddSystem<engine::Templates>();
    RegisterTemplate(templates);
    engine::Object* root = templates.Instantiate(templatePath, parent);
    auto* bubble = root ? root->GetComponent<BubbleUI_Script>() : nullptr;
    if (!bubble) return nullptr;
    // Both colour strings must be set before BubbleInit, whose first layout already reads them for
    // the sub-title. The first assignment copies, so the string is still whole when the second one
    // moves it.
    bubble->subTitleColorStr = subTitleColorStr;
    bubble->linkColorStr = std::move(subTitleColorStr);
    // Passing transparent as the highlight colour makes BubbleInit choose its own link colour.
    bubble->BubbleInit(sText, fitSize, std::move(nameBubble), parent, posZ, tileRightOrient, tailYpos,
                       tailXpos, padding, spriteResurcePath, bgColor, textColor, textShadowColor, boxCollider,
                       textAlignment, transparent);
    return bubble;
}

// Connects the component to its child objects and brings it to a first complete state. Existing
// canvas and collider components are reused, so a second call adds no duplicates of them.
engine::Object& BubbleUI_Script::BubbleInit(std::u16string_view titleText, engine::Vec2 fitSize,
                                            std::string name, engine::Object* parent, float,
                                            bool bRightOrient, float tailYpos, float tailXpos,
                                            engine::Vec4 textPadding, std::string_view spriteResurcePath,
                                            engine::Color bgColor, engine::Color textColor,
                                            engine::Color textShadowColor, bool boxCollider,
                                            int textAlignment, engine::Color fontHighLightColor)
{
    engine::Object& root = GetObject();
    oBubble = root;
    _textAlignment = AnchorToTextAlignment(textAlignment);
    _padding = textPadding;
    _fontHighLightColor = fontHighLightColor;

    root.SetName(std::move(name));
    // Create has already instantiated the bubble under parent, so this matters when BubbleInit is
    // called with a different one.
    if (root.Parent() != parent) root.SetParent(parent, false);
    auto* canvas = root.GetComponent<engine::Canvas>();
    if (!canvas) canvas = &root.AddComponent<engine::Canvas>();
    canvas->overrideSorting = true;
    if (boxCollider)
    {
        auto* box = root.GetComponent<engine::BoxCollider>();
        bubbleBoxCollider = box ? box : &root.AddComponent<engine::BoxCollider>();
    }
    // These references are what the other methods work through; a child that is not found leaves
    // its reference null, which they test for.
    oBubbleSprite = root.FindChild("bubbleSprite");
    tailTObj = root.FindChild("tailT");
    tailBObj = root.FindChild("tailB");
    if (!spriteResurcePath.empty() && oBubbleSprite) UseBubblePicture(*oBubbleSprite, spriteResurcePath);
    if (engine::SpriteRenderer* image = Image()) image->color = bgColor;

    SetTail(bRightOrient, tailYpos, tailXpos, bgColor);

    // The title is a child of the picture, so AnswersPass gets a title with each copy of the
    // picture and finds it again by this name.
    IPelText* title = UTextCreate::CreateUiTextGO(oBubbleSprite.Get(), "titleText", false);
    if (title)
    {
        scptTextUI = title->Object();
        title->SetEnableCanvas(false);
        title->SetAlignment(static_cast<int>(_textAlignment));
        title->SetFitMode(fitMode);
        title->SetNotBoxColliderForAllTextOnTextLink(NotBoxColliderForAllTextOnTextLink);
        // BubbleAllUpdate starts from this size again for each new text, so it has to match the
        // upper size set on the next line.
        defFontSizeMax = 45;
        title->FontSize(45.0f, 15.0f);
        title->SetColor(IsTransparent(textColor) ? engine::Color{0.15f, 0.15f, 0.15f, 1.0f} : textColor);
        engine::Color link = fontHighLightColor;
        if (IsTransparent(link))
        {
            // Looked up with find because the table may lack the entry; a fixed yellow then takes
            // its place.
            const auto found = ColorUtils::pelluviaColors.find(PelluviaColors::Yellow);
            link = found != ColorUtils::pelluviaColors.end() ? found->second
                                                             : engine::Color{1.0f, 0.8f, 0.0f, 1.0f};
        }
        title->SetTextLinkColor(ColorUtils::ColorToHex(engine::Color32::From(link), true));
        // Without a given shadow, the text colour decides: red and green both above 0.5 count as
        // light and get the dark shadow, others a white one. Text of 0.15 in each channel gets
        // white. Blue plays no part.
        engine::Color shadow = textShadowColor;
        if (IsTransparent(shadow))
            shadow = textColor.r > 0.5f && textColor.g > 0.5f ? AppConstants::defaultBlackColor
                                                              : engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
        title->SetShadow(shadow);
        // Kept because the sub-title is created later, in BubbleAllUpdate, and takes the same
        // shadow.
        titleShadow = shadow;
    }

    root.SetLocalPosition(engine::Vec3(0.0f));
    // Has to be stored before BubbleAllUpdate, which sizes the picture from it.
    _fitSize = fitSize;
    // An empty title skips the text layout and gives the picture a fixed blank height.
    if (titleText.empty())
        SetImageSize({fitSize.x, _bubbleBlankHeight});
    else
        BubbleAllUpdate(titleText, u"", fitSize, false);
    return root;
}

void BubbleUI_Script::UseBubblePicture(engine::Object& image, std::string_view path)
{
    auto texture = LoadTexture(GetWorld(), path);
    if (!texture)
    {
        // A path that names no texture keeps the stored picture.
        engine::Log::Warning("BubbleUI_Script: no bubble texture \"" + std::string(path) + "\".");
        return;
    }
    if (auto* renderer = ImageOf(&image)) renderer->SetSprite(BubblePicture(std::move(texture)));
}

engine::SpriteRenderer* BubbleUI_Script::ImageOf(engine::Object* object)
{
    return object ? object->GetComponent<engine::SpriteRenderer>() : nullptr;
}

engine::SpriteRenderer* BubbleUI_Script::Image() const
{
    return ImageOf(oBubbleSprite.Get());
}

// The text is looked up through its object on each call instead of being kept as a pointer.
// Callers must expect null, for instance before the object has been created; the same goes for the
// two getters below.
IPelText* BubbleUI_Script::TitleTextMesh() const
{
    return IPelText::Of(scptTextUI.Get());
}

IPelText* BubbleUI_Script::SubTitleTextMesh() const
{
    return IPelText::Of(scrtSubTextUI.Get());
}

IPelText* BubbleUI_Script::AnswerTextMesh() const
{
    return IPelText::Of(scrtAnswTextUI.Get());
}

engine::Vec2 BubbleUI_Script::BubbleSize() const
{
    const engine::SpriteRenderer* image = Image();
    return image ? image->size : engine::Vec2(0.0f);
}

// Picture and collider are resized together so that the area that reacts matches the one that is
// seen.
void BubbleUI_Script::SetImageSize(engine::Vec2 size)
{
    if (engine::SpriteRenderer* image = Image()) image->size = size;
    if (auto* box = bubbleBoxCollider.Get()) box->size = {size.x, size.y, 0.0f};
}

// A tailXpos of zero or less means no tail. tailYpos only chooses the side: 80 shows the upper
// tail, 20 the lower one. The exact height comes from PlaceTailAgainstImage.
void BubbleUI_Script::SetTail(bool bRightOrient, float tailYpos, float tailXpos, engine::Color bgColor)
{
    if (auto* tail = tailBObj.Get()) tail->SetActive(false);
    if (auto* tail = tailTObj.Get()) tail->SetActive(false);
    oBubbleTail = nullptr;
    if (tailXpos > 0.0f)
    {
        _isTailTop = tailYpos > 50.0f;
        oBubbleTail = _isTailTop ? tailTObj : tailBObj;
    }
    engine::Object* tail = oBubbleTail.Get();
    if (!tail) return;
    tail->SetActive(true);
    const engine::Vec3 scale = tail->LocalScale();
    // Taking the absolute value first makes the result independent of earlier calls; merely
    // flipping the sign would turn the tail round at each call.
    tail->SetLocalScale({bRightOrient ? std::fabs(scale.x) : -std::fabs(scale.x), scale.y, scale.z});
    if (auto* picture = ImageOf(tail))
    {
        bubbleTailHeight = picture->size.y;
        picture->color = bgColor;
    }
    // The y kept here is provisional, as the next call replaces it. That call also needs
    // bubbleTailHeight, set just above.
    tail->SetLocalPosition({tailXpos, tail->LocalPosition().y, 0.0f});
    PlaceTailAgainstImage();
}

void BubbleUI_Script::PlaceTailAgainstImage()
{
    engine::Object* tail = oBubbleTail.Get();
    if (!tail || !tail->ActiveSelf()) return;
    // Centre to centre distance at which the two edges touch: a picture 115 high and a tail 40
    // high give 57.5 + 20 = 77.5, negative for the lower tail. It depends on the picture's height,
    // so BubbleAllUpdate places the tail again after resizing.
    const float offset = BubbleSize().y / 2.0f + bubbleTailHeight / 2.0f;
    const engine::Vec3 at = tail->LocalPosition();
    tail->SetLocalPosition({at.x, _isTailTop ? offset : -offset, at.z});
}

// Lays out a new text in three steps: cut it into title and sub-title, set the texts at their
// starting sizes, then let ScaleAllToHeight shrink and place them. Sub-title and answer objects
// are made on first need and afterwards hidden, not destroyed, so later texts reuse them.
void BubbleUI_Script::BubbleAllUpdate(std::u16string_view sText, std::u16string_view answerText,
                                      engine::Vec2 fitSize, bool bNotSetPos)
{
    IPelText* title = TitleTextMesh();
    if (!title) return;
    // A zero fitSize stands for the size given to BubbleInit.
    const engine::Vec2 f = fitSize == engine::Vec2(0.0f) ? _fitSize : fitSize;
    SetImageSize(_fitSize);
    // Padding holds left, top, right and bottom in x, y, z and w: 300 wide with 20 on both sides
    // leaves 260 for text.
    textWidth = f.x - _padding.x - _padding.z;
    textHeight = f.y - _padding.y - _padding.w;

    title->SetTextContainerSize({textWidth, 0.0f});
    title->SetVerticalOverflow(1);
    title->SetAlignment(static_cast<int>(_textAlignment));
    // Going back to the largest size lets a short text grow again after a long one had shrunk the
    // title.
    title->FontSize(static_cast<float>(defFontSizeMax));
    title->SetNotBoxColliderForAllTextOnTextLink(NotBoxColliderForAllTextOnTextLink);
    title->SetFitMode(fitMode);

    // The first bracket starts the sub-title, unless it is the very first character:
    // "Rome[capital]" splits into "Rome" and "capital", while "[Rome]" stays whole as the title.
    const std::size_t bracket = sText.find(u'[');
    const bool hasSub = bracket != std::u16string_view::npos && bracket >= 1;
    _titleText = std::u16string(hasSub ? sText.substr(0, bracket) : sText);
    title->SetText(_titleText);

    IPelText* sub = SubTitleTextMesh();
    if (hasSub)
    {
        if (!sub)
        {
            sub = UTextCreate::CreateUiTextGO(oBubbleSprite.Get(), "subTextUI", false);
            if (sub) scrtSubTextUI = sub->Object();
        }
        if (sub)
        {
            sub->Object().SetActive(true);
            sub->SetTextContainerSize({textWidth, 0.0f});
            sub->SetVerticalOverflow(1);
            sub->SetHorizontalOverflow(0);
            sub->SetAlignment(1);
            sub->FontSize(std::floor(title->GetFontSize() / subFontScaleDef));
            sub->SetNotBoxColliderForAllTextOnTextLink(NotBoxColliderForAllTextOnTextLink);
            sub->SetFitMode(fitMode);
            // Without colour strings of its own, the sub-title follows the title's present text
            // and link colours.
            sub->SetColor(subTitleColorStr.empty() ? title->Color()
                                                   : ColorUtils::HexToColor(subTitleColorStr));
            sub->SetTextLinkColor(linkColorStr.empty() ? title->TextLinkColor() : linkColorStr);
            // The sub-title stands on the same picture as the title: it keeps the title's shadow.
            if (!IsTransparent(titleShadow)) sub->SetShadow(titleShadow);
            // Every bracket is removed, not just the outer pair, and text after the closing one is
            // kept: "Rome[old] city" gives "old city".
            std::u16string rest(sText.substr(bracket));
            std::erase(rest, u'[');
            std::erase(rest, u']');
            _subTitleText = rest;
            sub->SetText(_subTitleText);
        }
    }
    else
    {
        // A text without a sub-title leaves none behind from the text before.
        _subTitleText.clear();
        if (sub) sub->Object().SetActive(false);
    }

    std::u16string answer(answerText);
    IPelText* answerMesh = AnswerTextMesh();
    if (!answer.empty())
    {
        // One leading line break is dropped. An answer made of nothing else becomes empty here and
        // is left out of the height layout.
        if (answer.front() == u'\n') answer.erase(0, 1);
        if (!answerMesh)
        {
            // Copying the title gives the answer the title's look to start with, so only size,
            // alignment and container are set below.
            engine::Object& copy = GetWorld().Instantiate(title->Object(), title->Object().Parent());
            copy.SetName("answText");
            scrtAnswTextUI = copy;
            answerMesh = IPelText::Of(&copy);
        }
        if (answerMesh)
        {
            answerMesh->Object().SetActive(true);
            answerMesh->SetTextContainerSize({textWidth, 0.0f});
            answerMesh->SetVerticalOverflow(1);
            answerMesh->SetHorizontalOverflow(0);
            answerMesh->SetAlignment(1);
            answerMesh->FontSize(std::floor(title->GetFontSize() / answerFontScaleDef));
            _answerText = answer;
            answerMesh->SetText(_answerText);
        }
    }
    else if (answerMesh)
    {
        answerMesh->Object().SetActive(false);
    }

    // An answer object can outlive its text; passing null keeps it from being measured or placed.
    IPelText* shownAnswer = answer.empty() ? nullptr : answerMesh;
    // The last argument is the top centre of the text area: a height of 200 with a top padding of
    // 20 gives y = 100 - 20 = 80.
    ScaleAllToHeight(*title, hasSub ? sub : nullptr, shownAnswer, textHeight,
                     {0.0f, f.y / 2.0f - _padding.y});
    // A list of answers a line each can crowd the title below a readable size (15 px of a
    // 720 px high screen): the list then runs on in one paragraph across the bubble's width.
    if (shownAnswer && _answerText.find(u'\n') != std::u16string::npos && !ReadsAtItsSize(*title))
    {
        std::replace(_answerText.begin(), _answerText.end(), u'\n', u' ');
        // The first fit has already shrunk the fonts. Without going back to the starting sizes,
        // the second one would begin from the small size and gain nothing from the shorter list.
        title->FontSize(static_cast<float>(defFontSizeMax));
        if (hasSub && sub) sub->FontSize(std::floor(title->GetFontSize() / subFontScaleDef));
        shownAnswer->FontSize(std::floor(title->GetFontSize() / answerFontScaleDef));
        shownAnswer->SetText(_answerText);
        ScaleAllToHeight(*title, hasSub ? sub : nullptr, shownAnswer, textHeight,
                         {0.0f, f.y / 2.0f - _padding.y});
    }

    // With bNotSetPos the bubble, its picture and the tail stay where they are; otherwise they are
    // centred again, and the bubble keeps its z.
    if (!bNotSetPos)
    {
        GetObject().SetLocalPosition({0.0f, 0.0f, GetObject().LocalPosition().z});
        if (auto* image = oBubbleSprite.Get()) image->SetLocalPosition(engine::Vec3(0.0f));
        PlaceTailAgainstImage();
    }
}

bool BubbleUI_Script::ReadsAtItsSize(const IPelText& text)
{
    const engine::Object* parent = text.Object().Parent();
    // A mirrored parent has a negative scale, hence the absolute value.
    const float scale = parent ? std::abs(parent->LossyScale().y) : 1.0f;
    const float shorter = std::min(PelluviaController::ScreenWidth, PelluviaController::ScreenHeight);
    // The limit grows with the shorter screen side: 1080 gives 22.5, so a font size of 20 at scale
    // 1 does not pass.
    return text.GetFontSize() * scale >= 15.0f * shorter / 720.0f;
}

// Fits the texts into the height m, then stacks them downwards from reference, the top centre of
// the area. The fonts must already stand at their starting sizes, since the search only goes down.
// Returns the height used, with the gap before the answer included.
float BubbleUI_Script::ScaleAllToHeight(IPelText& title, IPelText* sub, IPelText* answer, float m,
                                        engine::Vec2 reference)
{
    const bool subShown = sub && sub->Object().ActiveSelf();
    float hT = HeightOf(&title);
    float hS = HeightOf(sub);
    float hA = HeightOf(answer);
    const float g = subShown ? _padding.y / 2.0f : 0.0f;
    float total = hT + hS + hA;

    // A first coarse step spares the loop below many measurements. A title twice as high as m is
    // divided by (2 - 1) / 3 + 1 = 1.33, so 45 becomes 34.
    if (m > 0.0f && hT / m > 1.5f)
    {
        title.FontSize(std::ceil(title.GetFontSize() / ((hT / m - 1.0f) / 3.0f + 1.0f)));
        hT = HeightOf(&title);
        total = hT + hS + hA + g;
    }
    // Goes down one size at a time and measures again, because line breaks change with the size.
    // It ends at 8 even when the texts are still too tall.
    while (total > m && title.GetFontSize() > 8.0f)
    {
        title.FontSize(title.GetFontSize() - 1.0f);
        // Sub-title and answer are derived from the title's size each time, which keeps the
        // proportions between the three.
        if (subShown) sub->FontSize(std::floor(title.GetFontSize() / subFontScaleDef));
        if (answer) answer->FontSize(std::floor(title.GetFontSize() / answerFontScaleDef));
        hT = HeightOf(&title);
        hS = HeightOf(sub);
        hA = HeightOf(answer);
        total = g + hT + hS + hA;
    }

    title.SetAlignment(static_cast<int>(_textAlignment));
    // From here on the measured heights are fixed: they become the container heights and also
    // decide the positions below.
    title.SetTextContainerSize({textWidth, hT});
    // The call replaces the title's text while measuring, so the text is set again afterwards. Its
    // 0 means the longest word already fits, and the usual largest size is used.
    int largest = LongestWordFit(title, _titleText, textWidth);
    if (largest < 1) largest = defFontSizeMax;
    title.FontSize(static_cast<float>(largest), 8.0f);
    title.SetText(_titleText);

    if (subShown)
    {
        sub->SetAlignment(4);
        sub->SetTextContainerSize({textWidth, hS});
        sub->FontSize(static_cast<float>(subFontSizeMax), 8.0f);
        sub->SetText(_subTitleText);
    }
    if (answer)
    {
        answer->SetAlignment(4);
        answer->SetTextContainerSize({textWidth, hA});
        answer->FontSize(30.0f, 8.0f);
        answer->SetText(_answerText);
    }

    // A gap that follows the font size, 5 for size 30. It separates the answer from the texts
    // above and counts in the total even without an answer.
    const float c = title.GetFontSize() / 6.0f;
    total += c;
    // Spare height is shared between top and bottom: with m 160 and a total of 100, the stack
    // starts 30 below reference. A stack that is too tall starts at reference and runs over at the
    // bottom.
    const float top = total < m ? reference.y - (m - total) / 2.0f : reference.y;
    const float z = title.Object().Parent() ? title.Object().Parent()->LocalPosition().z - 1.0f : -1.0f;
    // Positions are centres, so half of a text's own height is taken off. With top 80, hT 40, g 10
    // and hS 20 the title sits at 60 and the sub-title at 20; with c 5 and hA 30 the answer sits
    // at -10.
    title.Object().SetLocalPosition({reference.x, top - hT / 2.0f, z});
    if (subShown) sub->Object().SetLocalPosition({reference.x, top - hT - g - hS / 2.0f, z});
    if (answer) answer->Object().SetLocalPosition({reference.x, top - c - hT - g - hS - hA / 2.0f, z});
    return total;
}

// Lowers the font until the longest word fits on one line, and returns that size, or 0 when no
// change was needed. It leaves a test word in the text, so the caller has to set the real text
// afterwards.
int BubbleUI_Script::LongestWordFit(IPelText& text, std::u16string_view value, float width)
{
    const std::u16string word = TextUtils::GetLongestWordFromString(value);
    text.SetText(word);
    const float w1 = text.PreferredWidth();
    // A row of N of the same length is a second, more cautious estimate of the width.
    text.SetText(std::u16string(word.size(), u'N'));
    const float w2 = text.PreferredWidth();
    // The row of N is still set at this point. The word goes back only if it is wider, so the loop
    // measures the wider of the two.
    if (w1 > w2) text.SetText(word);
    int last = 0;
    if (width < std::max(w1, w2))
        while (text.PreferredWidth() > width)
        {
            last = static_cast<int>(text.GetFontSize()) - 1;
            text.FontSize(static_cast<float>(last));
            // Stops at 8 whether or not the word fits, so the result is a lower bound, not a
            // guarantee.
            if (last <= 8) break;
        }
    return last;
}

// Fits a title alone: the container gets a real height and the font a range from 40 down to 8,
// with no measuring loop. Sub-title and answer are not touched, so this suits bubbles without
// them.
void BubbleUI_Script::BubbleUpdateFitText(std::u16string_view sText, engine::Vec2 fitSize)
{
    IPelText* title = TitleTextMesh();
    if (!title) return;
    const std::u16string text = TextUtils::PreprocessText(sText, Settings::Language());
    textWidth = fitSize.x - _padding.x - _padding.z;
    textHeight = fitSize.y - _padding.y - _padding.w;
    SetImageSize(fitSize);
    title->SetTextContainerSize({textWidth, textHeight});
    title->FontSize(40.0f, 8.0f);
    title->SetFitMode(fitMode);
    title->SetNotBoxColliderForAllTextOnTextLink(NotBoxColliderForAllTextOnTextLink);
    if (!linkColorStr.empty()) title->SetTextLinkColor(linkColorStr);
    _titleText = text;
    title->SetText(text);

    GetObject().SetLocalPosition({0.0f, 0.0f, GetObject().LocalPosition().z});
    if (auto* image = oBubbleSprite.Get()) image->SetLocalPosition(engine::Vec3(0.0f));
    title->Object().SetLocalPosition({0.0f, 0.0f, -1.0f});
    if (engine::Object* tail = oBubbleTail.Get(); tail && tail->ActiveSelf())
    {
        const engine::Vec3 at = tail->LocalPosition();
        // Here the tail's centre is set just inside the picture's edge, whatever the tail's
        // height: a fitSize 200 high gives 95 for the upper tail and -99 for the lower one.
        tail->SetLocalPosition({at.x, _isTailTop ? fitSize.y / 2.0f - 5.0f : -fitSize.y / 2.0f + 1.0f, at.z});
    }
}

// Shows each answer in its own picture and returns the height of the stack. The first pass uses
// the starting font size; later ones go down a size until the stack fits, the height stops
// changing or the font gets too small.
float BubbleUI_Script::BubbleAnswersUpdate(const std::vector<std::u16string>& answerTexts,
                                           engine::Vec2 fitSize)
{
    if (answerTexts.empty()) return 0.0f;
    textWidth = 0.9f * fitSize.x;
    // Slot 0 is the bubble's own picture; AnswersPass fills the others with copies. The first list
    // fixes the number of slots, which holds until DestroySpriteBubbles clears them.
    if (spriteBubbles.empty())
    {
        spriteBubbles.resize(answerTexts.size());
        spriteBubbles[0] = oBubbleSprite;
    }
    float total = AnswersPass(answerTexts, fitSize, true);
    // No stack has a negative height, so the first comparison with it cannot end the loop.
    float previous = -1.0f;
    while (total > fitSize.y && total != previous)
    {
        previous = total;
        const float next = AnswersPass(answerTexts, fitSize, false);
        if (next < 0.0f) break;
        total = next;
    }
    alltextHeightLast = total;
    for (std::size_t i = 0; i < spriteBubbles.size() && i < answerTexts.size(); ++i)
        if (IPelText* text =
                IPelText::Of(spriteBubbles[i].Get() ? spriteBubbles[i]->FindChild("titleText") : nullptr))
        {
            // Runs after the height is settled, so a long word can only make a font smaller. The
            // measuring overwrites the text, which is why the answer is set again.
            const int size = LongestWordFit(*text, answerTexts[i], textWidth);
            if (size > 0) text->FontSize(static_cast<float>(size));
            text->SetText(answerTexts[i]);
        }
    return total;
}

// One round of measuring and stacking at one font size. Returns the stack's height, or -1 when the
// next size would be below 4.
float BubbleUI_Script::AnswersPass(const std::vector<std::u16string>& answers, engine::Vec2 fitSize,
                                   bool first)
{
    IPelText* titleMesh = TitleTextMesh();
    // Zero means no starting size is known yet. ForceSetFontSize may have set one earlier, and
    // that one is kept.
    if (defSizeFontA == 0 && titleMesh) defSizeFontA = static_cast<int>(titleMesh->GetFontSize());
    const float top = fitSize.y / 2.0f;
    const float gap = PelluviaController::padding;
    // A zero left in here means the picture was not measured in this pass; the stacking below then
    // uses its present size.
    std::vector<float> heights(spriteBubbles.size(), 0.0f);

    for (std::size_t i = 0; i < answers.size() && i < spriteBubbles.size(); ++i)
    {
        engine::Object* bubble = spriteBubbles[i].Get();
        if (answers[i].empty())
        {
            if (auto* image = ImageOf(bubble))
            {
                image->size = {fitSize.x, _bubbleBlankHeight};
                heights[i] = _bubbleBlankHeight;
            }
            continue;
        }
        // A filled answer prepares the slot after it when that slot is still empty. Slot 0 holds
        // the bubble's own picture, so the chain has a start.
        if (i + 1 < spriteBubbles.size() && !spriteBubbles[i + 1].Get() && oBubbleSprite)
        {
            engine::Object& image = *oBubbleSprite;
            engine::Object& copy = GetWorld().Instantiate(image, image.Parent());
            copy.SetName("bubbleSprite_" + std::to_string(i + 1));
            // Behind the bubbles made before it.
            copy.SetLocalPosition(image.LocalPosition() +
                                  engine::Vec3(0.0f, 0.0f, static_cast<float>(i + 1)));
            if (IPelText* text = IPelText::Of(copy.FindChild("titleText")))
            {
                text->SetHorizontalOverflow(0);
                // The copy arrives with the text of the picture it was made from; that is cleared
                // until its own turn comes.
                text->SetText(u"");
            }
            spriteBubbles[i + 1] = copy;
        }
        if (!bubble) continue;
        IPelText* text = IPelText::Of(bubble->FindChild("titleText"));
        if (!text) continue;
        text->SetAlignment(4);
        text->SetTextContainerSize({textWidth, 0.0f});
        text->SetHorizontalOverflow(0);
        const float size = first ? static_cast<float>(defSizeFontA) : text->GetFontSize() - 1.0f;
        // Leaves before the stacking, so the pictures keep their places from the pass before.
        if (size < 4.0f) return -1.0f;
        text->FontSize(size);
        text->SetText(answers[i]);
        const float h = text->PreferredHeight();
        if (auto* image = ImageOf(bubble))
        {
            // The padding stands above and below the text: 40 high with a gap of 10 makes 60.
            image->size = {fitSize.x, h + 2.0f * gap};
            heights[i] = image->size.y;
        }
        text->Object().SetLocalPosition({0.0f, 0.0f, -1.0f});
        UseBubblePicture(*bubble, bubbleTexture);
    }

    float total = 0.0f;
    float sum = 0.0f;
    for (std::size_t i = 0; i < spriteBubbles.size(); ++i)
    {
        engine::Object* bubble = spriteBubbles[i].Get();
        if (!bubble) continue;
        const float own = heights[i] > 0.0f ? heights[i] : (ImageOf(bubble) ? ImageOf(bubble)->size.y : 0.0f);
        const engine::Vec3 at = bubble->LocalPosition();
        // Stacks downwards from the top edge, by centres. With fitSize.y 400, a gap of 10 and
        // heights of 60 and 80, the centres are 200 - 30 = 170 and 200 - 60 - 40 - 10 = 90.
        bubble->SetLocalPosition({at.x, top - sum - own / 2.0f - gap * static_cast<float>(i), at.z});
        total = sum + own + gap;
        sum += own;
    }
    return total;
}

// Fades picture, tail and texts together over the same time. The callback goes with the title's
// fade alone, so it is not repeated for each part.
void BubbleUI_Script::DoFade(float endValue, float duration, std::function<void()> callback)
{
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    if (engine::SpriteRenderer* image = Image()) tweens.Fade(*image, endValue, duration);
    if (engine::SpriteRenderer* tail = ImageOf(oBubbleTail.Get())) tweens.Fade(*tail, endValue, duration);
    IPelText* title = TitleTextMesh();
    if (!title) return;
    // Each text keeps its own colour; only the alpha moves.
    const auto faded = [endValue](const IPelText& text)
    {
        engine::Color target = text.Color();
        target.a = endValue;
        return target;
    };
    title->DoColor(faded(*title), duration, std::move(callback));
    if (IPelText* sub = SubTitleTextMesh()) sub->DoColor(faded(*sub), duration);
    if (IPelText* answer = AnswerTextMesh()) answer->DoColor(faded(*answer), duration);
}

// Covers the same parts as DoFade; a part added there has to be stopped here too.
void BubbleUI_Script::StopFadeEffect()
{
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    if (engine::SpriteRenderer* image = Image()) tweens.Kill(*image);
    if (engine::SpriteRenderer* tail = ImageOf(oBubbleTail.Get())) tweens.Kill(*tail);
    for (IPelText* text : {TitleTextMesh(), SubTitleTextMesh(), AnswerTextMesh()})
        if (text) text->DoColorKill();
}

// Also sets the size from which BubbleAnswersUpdate starts. The largest size for BubbleAllUpdate
// is unchanged, so its next run goes back to that one.
void BubbleUI_Script::ForceSetFontSize(int fontSize)
{
    IPelText* title = TitleTextMesh();
    if (!title) return;
    title->FontSize(static_cast<float>(fontSize));
    defSizeFontA = fontSize;
    title->SetText(_titleText);
}

// Unlike the overload above, this changes the size BubbleAllUpdate starts from, and it is stored
// even while there is no title.
void BubbleUI_Script::ForceSetFontSize(int fontSizeMax, int fontSizeMin)
{
    defFontSizeMax = fontSizeMax;
    if (IPelText* title = TitleTextMesh())
        title->FontSize(static_cast<float>(fontSizeMax), static_cast<float>(fontSizeMin));
}

// Stored as well as applied, because BubbleAllUpdate sets the alignment again from the stored
// value.
void BubbleUI_Script::SetTextAligement(engine::TextAlignment textAlignment)
{
    _textAlignment = textAlignment;
    if (IPelText* title = TitleTextMesh()) title->SetAlignment(static_cast<int>(textAlignment));
}

// Applied but not stored: the next BubbleAllUpdate brings back the alignment set before.
void BubbleUI_Script::SetTextToCenter()
{
    if (IPelText* title = TitleTextMesh())
        title->SetAlignment(static_cast<int>(engine::TextAlignment::MiddleCenter));
}

// The fraction is cut off, so 14.7 reads as 14; 0 means there is no title.
int BubbleUI_Script::GetFontSize() const
{
    const IPelText* title = TitleTextMesh();
    return title ? static_cast<int>(title->GetFontSize()) : 0;
}

engine::Color BubbleUI_Script::TextColor() const
{
    const IPelText* title = TitleTextMesh();
    return title ? title->Color() : engine::Color{};
}

// Changes the title alone. A sub-title without its own colour string takes the new colour at the
// next BubbleAllUpdate that shows it.
void BubbleUI_Script::SetTextColor(const engine::Color& color)
{
    if (IPelText* title = TitleTextMesh()) title->SetColor(color);
}

bool BubbleUI_Script::IsCanvas() const
{
    return GetObject().GetComponent<engine::Canvas>() != nullptr;
}

// A canvas added here gets the same sorting override as in BubbleInit. Asking for the state that
// already holds changes nothing.
void BubbleUI_Script::SetIsCanvas(bool value)
{
    auto* canvas = GetObject().GetComponent<engine::Canvas>();
    if (value && !canvas) GetObject().AddComponent<engine::Canvas>().overrideSorting = true;
    if (!value && canvas) GetWorld().DestroyImmediate(*canvas);
}

// Slot 0 refers to the bubble's own picture, so that goes together with the copies. Emptying the
// list lets BubbleAnswersUpdate choose the number of slots anew.
void BubbleUI_Script::DestroySpriteBubbles()
{
    for (const auto& bubble : spriteBubbles)
        if (engine::Object* object = bubble.Get()) GetWorld().Destroy(*object);
    spriteBubbles.clear();
}

} // namespace pelluvia
