#pragma once

#include "app/PelluviaController.h"
#include "content/tasks/PelTextBase.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/font/TextSettings.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class BoxCollider;
class Object;
class SpriteRenderer;
class Templates;
} // namespace engine

namespace pelluvia
{

class IPelText;

// A speech bubble: a rounded bubble image ("bubbleSprite") with an optional tail pointing up
// ("tailT") or down ("tailB") at the speaker, a title text fitted into it, an optional
// sub-title (the part of the title in square brackets, smaller and in its own colour) and an
// optional answer below them; or a column of answer bubbles under it. Made from the stored
// object "Prefabs/Tasks/Common/BubbleUI" (registered here when missing); owns its texts.
//
// Units: scene units; font sizes are size units (60 = the template's glyph size). Padding is
// (x left, y top, z right, w bottom). Anchors given to Create are layout anchors (0 lower left
// .. 8 upper right, TaskUtils' numbering), turned into text alignments (0 upper left ..).
class BubbleUI_Script final : public PelluviaController
{
public:
    static constexpr std::string_view templatePath = "Prefabs/Tasks/Common/BubbleUI";
    static constexpr std::string_view bubbleTexture = "Textures/white_bubble";
    // Layout anchor upper centre.
    static constexpr int upperCenterAnchor = 7;

    // Registers the stored bubble object when `templates` has none: the white bubble sliced with
    // a border of 16, and the collection's tail picture as both tails.
    static void RegisterTemplate(engine::Templates& templates);

    // Instantiates the bubble and sets it up (BubbleInit with a transparent link colour); posZ
    // takes no effect. Null without a world or template.
    static BubbleUI_Script* Create(std::u16string_view sText, engine::Vec2 fitSize, std::string nameBubble,
                                   engine::Object* parent, float posZ, bool tileRightOrient, float tailYpos,
                                   float tailXpos, engine::Vec4 padding,
                                   std::string_view spriteResurcePath = "",
                                   engine::Color bgColor = transparent, engine::Color textColor = transparent,
                                   engine::Color textShadowColor = transparent, bool boxCollider = false,
                                   int textAlignment = upperCenterAnchor, std::string subTitleColorStr = "");

    engine::Object& BubbleInit(std::u16string_view titleText, engine::Vec2 fitSize, std::string name,
                               engine::Object* parent, float posZ, bool bRightOrient, float tailYpos,
                               float tailXpos, engine::Vec4 textPadding, std::string_view spriteResurcePath,
                               engine::Color bgColor, engine::Color textColor, engine::Color textShadowColor,
                               bool boxCollider, int textAlignment, engine::Color fontHighLightColor);

    // A title (with an optional sub-title in square brackets) and an answer; a zero fitSize
    // uses the set-up size for the text area.
    void BubbleAllUpdate(std::u16string_view sText, std::u16string_view answerText = u"",
                         engine::Vec2 fitSize = engine::Vec2(0.0f), bool bNotSetPos = false);
    // One preprocessed text fitted into a bubble of exactly fitSize.
    void BubbleUpdateFitText(std::u16string_view sText, engine::Vec2 fitSize);
    // The column of answer bubbles (entry 0 the bubble image itself); returns the total height.
    float BubbleAnswersUpdate(const std::vector<std::u16string>& answerTexts, engine::Vec2 fitSize);
    // tailXpos > 0 shows a tail: up when tailYpos > 50, else down; mirrored unless bRightOrient.
    void SetTail(bool bRightOrient, float tailYpos, float tailXpos, engine::Color bgColor = transparent);

    void DoFade(float endValue, float duration, std::function<void()> callback = {});
    void StopFadeEffect();

    void ForceSetFontSize(int fontSize);
    void ForceSetFontSize(int fontSizeMax, int fontSizeMin);
    void SetTextAligement(engine::TextAlignment textAlignment);
    void SetTextToCenter();
    // The title's size as an integer; 0 without a title.
    int GetFontSize() const;
    engine::Color TextColor() const;
    void SetTextColor(const engine::Color& color);
    bool IsCanvas() const;
    void SetIsCanvas(bool value);
    // Destroys every answer bubble (entry 0, the bubble image, too) and forgets them.
    void DestroySpriteBubbles();

    const std::u16string& GetAnswerText() const { return _answerText; }
    const std::u16string& GetTitleText() const { return _titleText; }
    const std::u16string& SubTitleText() const { return _subTitleText; }
    IPelText* TitleTextMesh() const;
    IPelText* SubTitleTextMesh() const;
    IPelText* AnswerTextMesh() const;
    engine::Vec2 BubbleSize() const;
    bool IsTailTop() const { return _isTailTop; }
    engine::Object* Tail() const { return oBubbleTail.Get(); }
    const std::vector<engine::Handle<engine::Object>>& SpriteBubbles() const { return spriteBubbles; }

    // Fitting of the title, passed on to the texts (callers may set them before an update).
    PelTextBase::TextFitMode fitMode = PelTextBase::TextFitMode::Default;
    bool NotBoxColliderForAllTextOnTextLink = false;
    std::string linkColorStr;
    std::string subTitleColorStr;
    // The title's shadow, which its sub-title wears too; fully clear until the bubble is made.
    engine::Color titleShadow = transparent;
    int defSizeFontA = 0;
    int defFontSizeMax = 45;
    // Largest size the sub-title is fitted to in its box (it never outgrows the title's share).
    int subFontSizeMax = 30;

    static constexpr engine::Color transparent{0.0f, 0.0f, 0.0f, 0.0f};

private:
    // Steps of BubbleAllUpdate: every text to the height m, placed from the reference point;
    // returns the total height.
    float ScaleAllToHeight(IPelText& title, IPelText* sub, IPelText* answer, float m, engine::Vec2 reference);
    // Whether a text's size shows at least 15 px of a 720 px high screen (the shorter side).
    static bool ReadsAtItsSize(const IPelText& text);
    // The size at which the longest word of text fits width (0 when nothing had to shrink).
    static int LongestWordFit(IPelText& text, std::u16string_view value, float width);
    // One pass over the answers; returns its total height, or -1 when a size fell below 4.
    float AnswersPass(const std::vector<std::u16string>& answers, engine::Vec2 fitSize, bool first);
    void SetImageSize(engine::Vec2 size);
    void PlaceTailAgainstImage();
    engine::SpriteRenderer* Image() const;
    static engine::SpriteRenderer* ImageOf(engine::Object* object);
    void UseBubblePicture(engine::Object& image, std::string_view path);

    engine::Handle<engine::Object> oBubble;
    float textWidth = 0.0f;
    float textHeight = 0.0f;
    engine::Handle<engine::Object> scptTextUI;
    engine::Handle<engine::Object> oBubbleSprite;
    engine::Handle<engine::Object> oBubbleTail;
    bool _isTailTop = false;
    std::u16string _answerText;
    std::vector<engine::Handle<engine::Object>> spriteBubbles;
    float _bubbleBlankHeight = 115.0f;
    float bubbleTailHeight = 0.0f;
    engine::Vec4 _padding{0.0f};
    engine::Handle<engine::BoxCollider> bubbleBoxCollider;
    engine::Handle<engine::Object> tailBObj;
    engine::Handle<engine::Object> tailTObj;
    engine::TextAlignment _textAlignment = engine::TextAlignment::UpperCenter;
    engine::Handle<engine::Object> scrtSubTextUI;
    engine::Handle<engine::Object> scrtAnswTextUI;
    engine::Vec2 _fitSize{0.0f};
    engine::Color _fontHighLightColor = transparent;
    float alltextHeightLast = 0.0f;
    float subFontScaleDef = 1.2f;
    float answerFontScaleDef = 1.15f;
    std::u16string _titleText;
    std::u16string _subTitleText;
};

} // namespace pelluvia
