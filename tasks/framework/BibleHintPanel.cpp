/*
 * Slides a panel with Bible verses in from the screen's right edge, highlights a passage in them
 * and plays their recordings. CreateObj builds the parts and sets the sizes the rest relies on, so
 * it comes first. SetBibleTexts then fills txt and bibleParts, UpdateText turns txt into a fresh
 * TextViewer, and LoadVoicoverForBiblePart fetches the recording that PlayVoiceoverBv starts and
 * pauses. The drag base reports each change of state to OnStateChanged, which shows or hides the
 * parts, while Update handles dragging, the end of a voice span and the font buttons' timeout.
 * Loads finish later, so their callbacks hold handles and check them.
 */
#include "tasks/framework/BibleHintPanel.h"

#include "app/AppRoot.h"
#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "app/TextUtils.h"
#include "audio/AudioControlBase.h"
#include "audio/AudioSoundControl.h"
#include "audio/StreamingAudioSourceInterop.h"
#include "content/Lesson.h"
#include "content/LessonInPlay.h"
#include "content/tasks/Task.h"
#include "scores/AchievementsHandler.h"
#include "scores/PlayGamesScript.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "storage/Storage.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/framework/TaskScript.h"
#include "tasks/reading/TextViewer.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/ButtonS.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/ClickProtection2d.h"
#include "ui/text/IPelText.h"
#include "ui/text/TextLinkObjsController.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"
#include "ui/drawing/WidgetParts.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Color32.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/CharInfo.h"
#include "engine/text/Utf.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{

namespace
{

// Counts the lines that hold at least one character. For "a\n\nb" the spans are 0..1, 2..2 and
// 3..4, and the middle one is empty, so the result is 2. Empty text gives 0, and a trailing line
// break adds nothing. A line of spaces counts.
int NonEmptyLines(std::u16string_view text)
{
    int lines = 0;
    std::size_t start = 0;
    // The test is <= so that the span after a final line break is visited too; it is empty there
    // and is not counted. Since start moves to end + 1, the loop ends one past the text's size.
    while (start <= text.size())
    {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string_view::npos) end = text.size();
        if (end > start) ++lines;
        start = end + 1;
    }
    return lines;
}

// No-break spaces become spaces and the typographic hyphen a hyphen-minus.
std::u16string NormalizeReference(std::u16string_view reference)
{
    // Both sides of a comparison go through here, so a reference typed with a no-break space or a
    // typographic hyphen equals the same one typed plainly.
    std::u16string out(reference);
    for (char16_t& c : out)
    {
        if (c == TextUtils::spaceNoBreake)
            c = u' ';
        else if (c == TextUtils::hyphen)
            c = TextUtils::hyphenMinus;
    }
    return out;
}

// The display form of a hint text without its reference: the part before the first "{"
// (and the line break just before it), trimmed; "" when the text begins with "{".
std::u16string GetTextForSeach(std::u16string_view s)
{
    if (s.empty()) return u"";
    // The text is prepared before the brace is looked up, so the offsets below belong to the
    // prepared string and not to s.
    std::u16string prepared = TextUtils::PreprocessText(s, Settings::Language());
    const std::size_t brace = prepared.find(u'{');
    // Without a brace the text comes back untrimmed; SetBibleTexts trims the passage itself before
    // it is used.
    if (brace == std::u16string::npos) return prepared;
    // Also keeps the look at prepared[end - 1] below inside the string.
    if (brace == 0) return u"";
    std::size_t end = brace;
    // For "Love\n{Jn 3}" the brace is at 5 and the character before it is a line break, so end
    // becomes 4 and "Love" is left.
    if (prepared[end - 1] == u'\n') --end;
    return TextUtils::Trim(std::u16string_view(prepared).substr(0, end));
}

// Of the characters IsWordChar lets through, these three end a word in SearchWords; another
// separator would stay inside the word.
bool IsSpaceBreak(char16_t c)
{
    return c == u' ' || c == TextUtils::spaceNoBreake || c == TextUtils::hairSpaceChar;
}

// What this refuses, such as digits and punctuation, is dropped from a word without ending it:
// "Hear, O" gives "Hear" and "O", because the space splits and the comma just vanishes.
bool IsWordChar(char16_t c)
{
    return engine::CharInfo::IsLetter(c) || engine::CharInfo::IsSeparator(c) ||
           TextUtils::IsApostropheMark(c);
}

// The passage's words: its letters, separators and apostrophes (in any script), split at the
// spaces.
std::vector<std::u16string> SearchWords(std::u16string_view passage)
{
    std::vector<std::u16string> words;
    std::u16string word;
    for (char16_t c : passage)
    {
        if (!IsWordChar(c)) continue;
        if (IsSpaceBreak(c))
        {
            // Two spaces in a row must not yield an empty word: an empty string is found in any
            // text and would raise the share of found words in SetBibleTexts.
            if (!word.empty()) words.push_back(word);
            word.clear();
        }
        else
            word.push_back(c);
    }
    // The last word has no space after it to push it.
    if (!word.empty()) words.push_back(word);
    return words;
}

// Returns one line of the viewer's markup: "***~", the colour's hex, "~", the translated caption,
// a colon and a line break. SetBibleTexts puts it before the key verses and, when there are such,
// before the story.
std::u16string Heading(std::string_view key)
{
    // The heading colour: the dark text colour, opaque. The heading is set smaller than the
    // verses, and at a phone's size the default brown's thin strokes read pale grey on the white
    // panel; the heading keeps apart from the verses by its size.
    engine::Color color{0.165f, 0.165f, 0.165f, 1.0f};
    // The theme's dark text colour replaces the literal grey where the theme has one; the alpha is
    // then forced to 1, since a theme entry may carry its own.
    const auto themed = ColorUtils::pelluviaColors.find(PelluviaColors::TextDark);
    if (themed != ColorUtils::pelluviaColors.end()) color = themed->second;
    color.a = 1.0f;
    const std::string hex = ColorUtils::ColorToHex(engine::Color32::From(color), false);
    return u"***~" + engine::Utf::ToUtf16(hex) + u"~" + engine::Utf::ToUtf16(Localization::Translate(key)) +
           u":\n";
}

// The close button unit.
float CloseUnit()
{
    return 2.5f * PelluviaController::padding;
}

// The side of the panel's round buttons: 1.16 close button units, and never less than a finger.
float ButtonSide()
{
    return std::max(1.16f * CloseUnit(), BibleHintPanel::minButtonSide);
}

// Centre to centre of neighbouring bar buttons: a unit and a padding, or more where the buttons
// grew to a finger, so that they never overlap.
float ButtonStep()
{
    const float p = PelluviaController::padding;
    // At a side of 1.16 units, which is 2.9 paddings, the terms are 3.5 and 3.4 paddings and the
    // first wins. Once the finger minimum lifts the side above 3 paddings the second wins, and
    // half a padding stays between neighbours.
    return std::max(CloseUnit() + p, ButtonSide() + p / 2);
}

// The close button's place in the top right corner, whole inside the panel with half a padding
// unit to spare, so that no part of it reaches out of the window where the panel touches its top.
engine::Vec2 CloseButtonAt(engine::Vec2 panel)
{
    const float inset = ButtonSide() / 2 + PelluviaController::padding / 2;
    return {panel.x / 2 - inset, panel.y / 2 - inset};
}

// The one clock for showTime and startTime. Display and listening times are differences of its
// values, so both ends of a span must be read here.
float Now(const engine::World& world)
{
    return static_cast<float>(world.GetTime().RealtimeSinceStartup());
}

// Looked up at each use, because the player is shared and may be gone; callers check for null.
AudioControlBase* BibleVoice()
{
    return PelluviaController::voiceOverAudio4BibleHint.Get();
}

// The pointer is borrowed from the voice-over player and lasts as long as the player keeps that
// source. Fetch it again after a call that may change the source instead of storing it.
StreamingAudioSourceInterop* BibleSource()
{
    AudioControlBase* voice = BibleVoice();
    return voice ? voice->audioSource().get() : nullptr;
}

// The object's tweens are killed first; one still running would write its own scale over this one
// at its next step.
void ScaleAtOnce(engine::Object& object, engine::Vec3 scale)
{
    object.GetWorld().GetOrAddSystem<engine::TweenManager>().Kill(object);
    object.SetLocalScale(scale);
}

} // namespace

// The text between the first "{" and the next "}", without the braces. In "Love {Jn 3}" the braces
// are at 5 and 10, so four characters from 6 give "Jn 3". A missing brace gives an empty string,
// and so does "{}".
std::u16string BibleHintPanel::FirstReference(std::u16string_view s)
{
    const std::size_t open = s.find(u'{');
    if (open == std::u16string_view::npos) return u"";
    const std::size_t close = s.find(u'}', open + 1);
    if (close == std::u16string_view::npos) return u"";
    return std::u16string(s.substr(open + 1, close - open - 1));
}

// Finds the panel or makes a bare one under objectsTrf; the visible parts come with CreateObj.
// Returns null when there is no current world, so callers must check.
BibleHintPanel* BibleHintPanel::Instance()
{
    if (BibleHintPanel* panel = instance.Get()) return panel;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::Object& obj = world->CreateObject("BibleHintPanel", PelluviaController::objectsTrf.Get());
    return &obj.AddComponent<BibleHintPanel>();
}

// Asks without creating, unlike Instance().
bool BibleHintPanel::IsInstance()
{
    return static_cast<bool>(instance);
}

// The object is destroyed at once and not at the end of the frame, so OnDestroy has stopped the
// voice-over by the time this returns and a following Instance() builds a new panel.
void BibleHintPanel::DestroyInstance()
{
    if (BibleHintPanel* panel = instance.Get()) panel->GetWorld().DestroyImmediate(panel->GetObject());
    instance = nullptr;
}

// Keeps a single panel: a second one destroys its own object and returns before it subscribes, so
// a clicked link is answered once. OnDestroy makes the same comparison with instance.
void BibleHintPanel::Awake()
{
    if (instance && instance.Get() != this)
    {
        GetWorld().Destroy(GetObject());
        return;
    }
    instance = this;
    TextLinkObjsController::linkClicked.Subscribe(
        *this, [this](const std::u16string& searchText, const std::u16string& reference)
        { OnLinkClick(searchText, reference); });
}

void BibleHintPanel::OnDestroy()
{
    // A second panel that removed itself leaves the voice-over of the first alone.
    if (instance.Get() != this)
    {
        DraggablePanel::OnDestroy();
        return;
    }
    // The end handler is removed before the stop, so that stopping cannot be taken for the end of
    // a part and start the next one.
    if (AudioControlBase* voice = BibleVoice())
    {
        voice->UnsubscribeOnEndPlay();
        voice->StopAudio();
    }
    // Undoes the request raised at the first showing; a panel that was never shown has nothing to
    // withdraw.
    if (naviSubscribed) naviButtonsUnsubscribeRequested.Raise(*this);
    naviSubscribed = false;
    instance = nullptr;
    DraggablePanel::OnDestroy();
}

// The task's lesson comes first, and the lesson in play serves when there is no task or its lesson
// has expired. The result may be null, and callers test it. Holding the shared pointer keeps the
// lesson alive during the call.
std::shared_ptr<Lesson> BibleHintPanel::PanelLesson() const
{
    if (currTask)
        if (auto lesson = currTask->lesson.lock()) return lesson;
    return LessonInPlay::Get();
}

// 0 stands for no task; SetBibleTexts relies on that to check the number of verses for a lesson's
// own text alone.
int BibleHintPanel::TaskId() const
{
    return currTask ? currTask->taskId : 0;
}

// Builds the parts under the panel's object and leaves it hidden: waiting beyond the right edge,
// paused, its body inactive and its play button disabled. Sizes are set first because the Create
// methods below read them.
void BibleHintPanel::CreateObj(engine::Object* parentTrf, float posY, float height,
                               const engine::Color& backgrdColor, int panelFlags, float answerAreaHeight)
{
    // Once the body exists a second call does nothing, so its position, size, flags and colour are
    // ignored.
    if (panelSpr) return;
    const float w = PelluviaController::ScreenWidth;
    const float h = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    flags = panelFlags;
    // A negative height asks for the default strip. Zero is kept as zero, and SetSize then leaves
    // half a padding above the panel instead.
    answerStrip = answerAreaHeight < 0.0f ? answerAreaWithoutScreen : answerAreaHeight;
    defaultPanelPosY = posY;
    // defaultSize is what ResizePanel returns to for the compact state, so it is stored apart from
    // size, which changes.
    defaultSize = size = {w - 2 * p, height};
    engine::Object& root = GetObject();
    if (parentTrf) root.SetParent(parentTrf, false);
    // Catches the touches that would reach the task behind the panel.
    auto& box = root.AddComponent<engine::BoxCollider>();
    box.size = {size.x, size.y, 0};
    box.center = {0, 0, 1};

    const float b = PelluviaController::GetNaviBarHeight();
    // The height left by the navigation bar, a padding and the answer strip. With a screen of
    // 1280, a bar of 100, a padding of 20 and a strip of 60 it is 1100.
    extendedSize = {size.x, h - b - p - answerStrip};

    // Nine-sliced, so the corners keep their round at any panel size.
    PelSprite* sprite = PelSprite::CreateSpriteFromCollection(
        "biblePanelSpr", &root, size, "ButtonIconCollection", "circleR40", false, true, 0.5f, 0.3f);
    if (sprite)
    {
        sprite->SetColor(backgrdColor);
        // This button has no click handler; Update polls it for a double click, which toggles the
        // panel's size.
        panelAsButton = sprite->GetObject().AddComponent<ButtonS>();
    }
    // Stored before the Create methods run: the close button, the bottom bar, the lines and the
    // title hang on this sprite and are left out when it is null.
    panelSpr = sprite;

    bibleIconSize = 4.5f * p;
    PelSprite* icon = PelSprite::CreateSpriteFromTexture(
        "buttonBibleSpr", &root, {bibleIconSize, bibleIconSize}, "Textures/bible_hint", false, true,
        engine::Vec4{0.0f}, false, engine::Anchor::MiddleCenter, false);
    if (icon)
    {
        icon->GetObject().SetLocalEulerAngles({0, 0, 24});
        bibleIconSpr = icon;
        CreateBibleIconButton();
    }

    CreateCloseButton();
    CreateBottomBar();
    CreateLines();
    if (flags & LessonTitle)
    {
        const auto lesson = PanelLesson();
        if (lesson) CreateTitle(lesson->title, lesson->iconPath);
    }
    // Runs after the parts exist, since it passes over those whose handles are still empty.
    Place();
    // Out of the panel's left edge at mid height, so that it peeks in at the screen's right edge.
    if (icon)
    {
        // Must follow Place, which puts the icon level with the panel's top. The tab is built from
        // the same hidden place.
        icon->GetObject().SetLocalPosition({BibleIconHiddenPos(), 0, -5});
        CreateIconTab(backgrdColor);
    }
    const float z = PelluviaController::biblePanelPosZ;
    // The share of the screen's width in the drag margins below. A safeAspect of 0.5 gives 0.25,
    // cut to 0.2; 0.56 gives 0.16; 0.75 gives a negative value, raised to 0.15. SetSize repeats
    // the formula, so change both together.
    const float k = std::clamp(1.0f - 1.5f * PelluviaController::safeAspect, 0.15f, 0.2f);
    // The panel waits beyond the right edge and slides in from there.
    SetDragProperties({0, defaultPanelPosY, z}, {w / 2 + size.x / 2, defaultPanelPosY, z},
                      DirectionMode::Horizontal, 8 * p, 0.5f * p, engine::Vec4{12 * p, 0, k * w, 0});
    SetAnimProp(slideDuration, engine::Ease::OutQuart);
    // These are the names the sprites get at their creation here and in CreateIconTab. Rename a
    // sprite and this list together, or the drag no longer finds it.
    SetDragTransfNames("biblePanelSpr;buttonBibleSpr;bibleIconTab");
    root.SetLocalPosition({w / 2 + size.x / 2, defaultPanelPosY, z});
    SubscribeOnChangeStatePanelEvent(*this, [this](StateOfShow value) { OnStateChanged(value); });
    // A hidden panel's body is inactive, and a drag starts before the state changes, so the body
    // is switched on here; otherwise the finger would pull in an empty panel.
    SubscribeOnDragBeganEvent(*this,
                              [this]
                              {
                                  PelSprite* body = panelSpr.Get();
                                  if (body && !body->GetObject().ActiveSelf())
                                      body->GetObject().SetActive(true);
                              });
    // The button stays disabled until a recording has arrived; LoadVoicoverForBiblePart enables
    // it.
    if (ButtonS_UI* play = playBtn.Get()) play->EnableButtonUI(false);
    // Set by hand together with the body's visibility below. The two must agree, because SetPause
    // returns early when the value does not change and would not correct a mismatch.
    isPause = true;
    if (sprite) sprite->GetObject().SetActive(false);
}

// Puts the icon's hit area on a child object and routes its taps to OnBibleIconClick. The button
// is kept in bibleIconBtn so that it can be paused while the panel is open.
void BibleHintPanel::CreateBibleIconButton()
{
    PelSprite* icon = bibleIconSpr.Get();
    if (!icon) return;
    engine::Object& protect = GetWorld().CreateObject("bibleIconProt", &icon->GetObject());
    protect.SetLocalPosition({0, 0, 1});
    protect.AddComponent<engine::BoxCollider>().size = {bibleIconSize, bibleIconSize, 0.5f};
    ButtonS& button = protect.AddComponent<ButtonS>();
    // The page-flip sound of the Showing state answers the tap instead.
    button.muteClickSound = true;
    button.SubscribeOnButtonClick(*this, [this](const std::string&) { OnBibleIconClick(); });
    bibleIconBtn = button;
}

// Lays a plate behind the icon so that the tap target is larger than the picture. With a panel 600
// wide, an edge margin of 10 and an icon of 90, the icon's centre is at -355, the plate is 144
// high, and it runs from -427 to -300, the panel's left edge.
void BibleHintPanel::CreateIconTab(const engine::Color& backgrdColor)
{
    const float p = PelluviaController::padding;
    // A finger's tap high, the icon standing in its rounded left end.
    const float high = std::max(1.6f * bibleIconSize, 80.0f);
    const float left = BibleIconHiddenPos() - high / 2;
    // The screen's right edge while the panel is hidden: the tab ends there, square.
    const float right = -size.x / 2;
    const float rim = 0.25f * p;
    // The window's top band holds the task's title and the score counters: a panel resting
    // there, as over a task in a tall window or in the older look's title row, keeps its icon
    // alone rather than laying the tab over the title's end or a counter.
    const engine::Object* holder = GetObject().Parent();
    // The resting height in the world: the holder's own y plus the panel's y within it. On a
    // screen 1200 high a panel resting at 350 is beyond the limit of 300 and gets no tab. The
    // tab's handles then stay empty, and the methods that use them check.
    const float restY = (holder ? holder->Position().y : 0.0f) + defaultPanelPosY;
    if (std::abs(restY) > PelluviaController::ScreenHeight / 4) return;
    // A rounded plate with a square-cornered block over its right end, so that it meets the
    // screen's edge without a notch.
    const auto plate = [this, high](std::string name, engine::Object* parent, engine::Vec2 plateSize,
                                    engine::Color color) -> PelSprite*
    {
        PelSprite* round =
            PelSprite::CreateSpriteFromCollection(std::move(name), parent, plateSize, "ButtonIconCollection",
                                                  "circleR40", false, false, 0.5f, 0.3f);
        if (!round) return nullptr;
        round->SetColor(color);
        PelSprite* square = PelSprite::CreateSpriteFromCollection(
            "square", &round->GetObject(), {high / 2, plateSize.y}, "ButtonIconCollection", "circleR40",
            false, false, 0.5f, 0.01f);
        // SetIconColor looks this child up by its name "square".
        if (square)
        {
            square->SetColor(color);
            // Brings the block's right edge onto the plate's. For a plate 127 wide and 144 high
            // the block is 72 wide and its centre is at 27.5, so it ends at 63.5, half the plate's
            // width.
            square->GetObject().SetLocalPosition({(plateSize.x - high / 2) / 2, 0, -0.01f});
        }
        return round;
    };
    // A soft grey edge, so the white plate shows on a pale sky or picture without a hard frame.
    PelSprite* rimSprite = plate("bibleIconTabRim", &GetObject(), {right - left + rim, high + 2 * rim},
                                 engine::Color{0.78f, 0.81f, 0.86f, 1.0f});
    if (!rimSprite) return;
    // The rim shows on the left, above and below but not on the right, where the tab meets the
    // screen's edge. With a rim of 5 the back plate is 132 wide and centred at -366, so it too
    // ends at -300.
    rimSprite->GetObject().SetLocalPosition({(left - rim + right) / 2, 0, -4});
    PelSprite* front = plate("bibleIconTab", &rimSprite->GetObject(), {right - left, high}, backgrdColor);
    if (!front) return;
    engine::Object& tab = front->GetObject();
    // Half a rim to the right of the back plate's centre, so that both plates end at the same
    // right edge.
    tab.SetLocalPosition({rim / 2, 0, -0.25f});
    // The plate has its own collider and calls the same handler as the icon, so a tap beside the
    // picture opens the panel too.
    tab.AddComponent<engine::BoxCollider>().size = {right - left, high, 0.5f};
    tab.AddComponent<ButtonS>().SubscribeOnButtonClick(*this,
                                                       [this](const std::string&) { OnBibleIconClick(); });
    iconTabRim = rimSprite;
    iconTab = front;
}

// The icon takes the whole colour, while the tab keeps its own colours and follows just the alpha,
// so both fade as one in EnableBibleIcon.
void BibleHintPanel::SetIconColor(const engine::Color& color)
{
    if (PelSprite* icon = bibleIconSpr.Get()) icon->SetColor(color);
    const auto fade = [&color](PelSprite* part)
    {
        if (!part) return;
        const engine::Color own = part->Color();
        part->SetColor({own.r, own.g, own.b, color.a});
        // The square block is a sprite of its own and needs the alpha too; without it the tab's
        // right end would stay visible after the fade.
        if (engine::Object* square = part->GetObject().FindChild("square"))
            if (auto* block = square->GetComponent<PelSprite>())
                block->SetColor({block->Color().r, block->Color().g, block->Color().b, color.a});
    };
    fade(iconTabRim.Get());
    fade(iconTab.Get());
}

// Makes a bar button whose id tells the shared click handler which one was pressed. colliderGrow
// widens the touch area beyond the picture, and colliderShiftX moves that area without moving the
// button. Returns null when the button cannot be made.
ButtonS_UI* BibleHintPanel::CreateSmallButton(engine::Object& parent, engine::Vec3 at, ButtonTypes type,
                                              ButtonColors color, int id, float colliderGrow,
                                              float colliderShiftX)
{
    const float c = CloseUnit();
    const float side = ButtonSide();
    ButtonS_UI* button =
        ButtonS_UI::CreateButtonS(&parent, at, type, engine::Vec2{side, side}, color, "", 0.0f, 45);
    if (!button) return nullptr;
    button->SetId(id);
    if (auto* collider = button->GetObject().GetComponent<engine::BoxCollider>())
    {
        // Up and down only as far as the bottom strip, so the taps stay on the panel.
        const float high =
            std::min(collider->size.y * colliderGrow, BottomStrip() + PelluviaController::padding / 2);
        collider->size = {collider->size.x * colliderGrow, high, collider->size.z};
        collider->center = {colliderShiftX, 0, 0};
    }
    ClickProtection2d::Set2DProtection(button->GetObject(), {1.5f * c, 1.5f * c});
    return button;
}

void BibleHintPanel::CreateCloseButton()
{
    PelSprite* sprite = panelSpr.Get();
    if (!sprite) return;
    const float p = PelluviaController::padding;
    const float c = CloseUnit();
    const float side = ButtonSide();
    const engine::Vec2 at = CloseButtonAt(size);
    ButtonS_UI* close =
        ButtonS_UI::CreateButtonS(&sprite->GetObject(), engine::Vec3{at.x, at.y, -p}, ButtonTypes::Close,
                                  engine::Vec2{side, side}, ButtonColors::Blue, "", 0.0f, 45);
    if (!close) return;
    engine::Object& object = close->GetObject();
    // A round hit area that reaches the panel's edges and no further: the button sits in the
    // panel's rounded corner.
    if (auto* box = object.GetComponent<engine::BoxCollider>()) GetWorld().Destroy(*box);
    // Side / 2 + p / 2 is the distance CloseButtonAt keeps between the button's centre and the
    // panel's edges, so the hit circle just touches the top and the right edge. Change the two
    // together.
    object.AddComponent<engine::SphereCollider>().radius = side / 2 + p / 2;
    ClickProtection2d::Set2DProtection(object, {1.5f * c, 1.5f * c});
    close->SubscribeOnButtonClick(*this, [this](int) { OnCloseClick(); });
    closeBtn = close;
}

// Builds the player buttons at the right, the font buttons at the left and the resize handle
// between them. Both groups start folded: the buttons lie on one another, and ShowPlayerButtons
// and ZoomButtons slide them apart.
void BibleHintPanel::CreateBottomBar()
{
    PelSprite* sprite = panelSpr.Get();
    if (!sprite) return;
    const float p = PelluviaController::padding;
    const float side = ButtonSide();
    engine::World& world = GetWorld();
    engine::Object& bar = world.CreateObject("BottomBar", &sprite->GetObject());
    bar.SetLocalPosition({0, BarY(), 0});
    bottomBar = bar;

    // The outer tap areas end at the panel's side edges, so the outer buttons stand whole inside.
    constexpr float playerTapGrow = 1.3f;
    constexpr float fontTapGrow = 1.45f;
    engine::Object& players = world.CreateObject("ButtonsPanel", &bar);
    // Chosen for the outermost button: half its grown touch area plus its shift of p / 3 ends
    // exactly at the panel's right edge. Change playerTapGrow or that shift together with this.
    players.SetLocalPosition({size.x / 2 - playerTapGrow * side / 2 - p / 3, 0, -1 - p});
    buttonsPanel = players;
    const auto onPlayer = [this](int id) { OnClickPlayBtn(id); };
    // The ids are read by OnClickPlayBtn: 0 toggles playback, -1 goes to the previous recording
    // and 1 to the next. Play stands in front of next at the same place and uncovers it by sliding
    // left.
    playBtn = CreateSmallButton(players, {0, 0, -1}, ButtonTypes::Play, ButtonColors::Yellow, 0,
                                playerTapGrow, 0.0f);
    prevBtn = CreateSmallButton(players, {-ButtonStep(), 0, 0}, ButtonTypes::RewindBack, ButtonColors::Yellow,
                                -1, playerTapGrow, -p / 3);
    nextBtn = CreateSmallButton(players, {0, 0, 0}, ButtonTypes::Rewind, ButtonColors::Yellow, 1,
                                playerTapGrow, p / 3);
    for (ButtonS_UI* button : {playBtn.Get(), prevBtn.Get(), nextBtn.Get()})
        if (button) button->SubscribeOnButtonClick(*this, onPlayer);
    // Previous and next stay shrunk until playback calls ShowPlayerButtons.
    for (ButtonS_UI* button : {prevBtn.Get(), nextBtn.Get()})
        if (button) button->GetObject().SetLocalScale(PelluviaController::nearZeroVector);

    engine::Object& fonts = world.CreateObject("FontSizePanel", &bar);
    // Half the grown touch area in from the left, so that the minus button's area ends at the
    // panel's left edge.
    fonts.SetLocalPosition({fontTapGrow * side / 2 - size.x / 2, 0, -1 - p});
    fontSizePanel = fonts;
    // Id 0 means "open the font buttons". ZoomButtons changes it to 1, after which a press
    // enlarges the text; the minus button keeps -1.
    fontInBtn = CreateSmallButton(fonts, {0, 0, -2}, ButtonTypes::FontSize, ButtonColors::Brown, 0,
                                  fontTapGrow, 0.8f * p);
    fontOutBtn =
        CreateSmallButton(fonts, {0, 0, 0}, ButtonTypes::Minus, ButtonColors::Yellow, -1, fontTapGrow, 0.0f);
    for (ButtonS_UI* button : {fontInBtn.Get(), fontOutBtn.Get()})
        if (button) button->SubscribeOnButtonClick(*this, [this](int id) { OnClickFontBtn(id); });
    if (ButtonS_UI* minus = fontOutBtn.Get())
        minus->GetObject().SetLocalScale(PelluviaController::nearZeroVector);

    // The resize handle: the play button's icon object turned into an angle bracket along the bar.
    ButtonS_UI* play = playBtn.Get();
    engine::SpriteRenderer* playIcon = play ? play->IconSprite() : nullptr;
    // Without the play button's icon there is nothing to copy; the bar then has no resize handle,
    // resizeBtn stays empty and its users check for that.
    if (!playIcon) return;
    engine::Object& handle = world.Instantiate(playIcon->GetObject(), &bar);
    handle.SetName("ResizeButton");
    constexpr float handleScale = 0.6f;
    handle.SetLocalPosition({0, 0, -p});
    handle.SetLocalScale({handleScale, handleScale, 1});
    // -90 degrees goes with the compact panel; ResizePanel turns the handle to 90 for the extended
    // one.
    handle.SetLocalEulerAngles({0, 0, -90});
    if (auto* icon = handle.GetComponent<engine::SpriteRenderer>())
    {
        if (auto picture = WidgetParts::CollectionSprite(world, "ButtonIconCollection", "angleBracketIcon",
                                                         engine::Anchor::MiddleCenter))
            icon->SetSprite(std::move(picture));
        icon->SetColor(ColorUtils::Theme(PelluviaColors::DragHandle));
    }
    // Rotated with the handle: 44 units across the bar, the bar's length along it, as the panel
    // measures them (the collider shrinks with the handle's scale).
    handle.AddComponent<engine::BoxCollider>().size = {44 / handleScale, (size.x - 4 * p) / handleScale, 1};
    ButtonS& resize = handle.AddComponent<ButtonS>();
    resize.SubscribeOnButtonClick(*this, [this](const std::string&) { ToggleSize(); });
    // A swipe that is mostly sideways is left alone, as it belongs to sliding the panel. Down
    // extends and up compacts, because SetSize holds the top edge and moves the bottom one.
    resize.SubscribeOnSwipe(*this,
                            [this](engine::Vec2 movement)
                            {
                                if (std::abs(movement.y) <= std::abs(movement.x)) return;
                                ResizePanel(movement.y > 0 ? SizeState::Compact : SizeState::Extend);
                            });
    resizeBtn = resize;
}

// Draws the separators under the top edge or the title and above the bottom strip. Place works out
// the same positions again for each new size, so the formulas here and there must stay equal.
void BibleHintPanel::CreateLines()
{
    PelSprite* sprite = panelSpr.Get();
    if (!sprite) return;
    const float p = PelluviaController::padding;
    const float width = PelluviaController::IsNewNavi ? size.x - 2 * p : size.x;
    // Without a title row the upper line has a positive z, away from the other parts, which stand
    // at negative z; Place keeps the same choice.
    const float z = (flags & LessonTitle) ? -1.0f : 1.0f;
    line1 = TaskUtils::CreatePanel(&sprite->GetObject(), {0, (size.y - p) / 2, z}, {width, 0.1f * p}, 0.01f,
                                   PelluviaColors::DragHandle, 0);
    line2 = TaskUtils::CreatePanel(&sprite->GetObject(), {0, (p - size.y) / 2 + BottomStrip() - p / 24, -1},
                                   {width, 0.1f * p}, 0.01f, PelluviaColors::DragHandle, 0);
}

// Lays out the title row beside the close button, with the icon at the end where reading starts.
// With a padding of 20, a panel 600 wide and left-to-right text, the icon spans -240 to -177 and
// the text starts at -137, two paddings on.
void BibleHintPanel::CreateTitle(std::u16string_view caption, const std::string& iconPath)
{
    PelSprite* sprite = panelSpr.Get();
    if (!sprite) return;
    const float p = PelluviaController::padding;
    const float tw = size.x - 2 * p;
    constexpr float iconSide = 63.0f;
    const bool withIcon = !iconPath.empty();
    engine::Object& row = sprite->GetObject().GetWorld().CreateObject("Title");
    row.SetParent(&sprite->GetObject(), false);
    row.SetLocalPosition({0, (size.y - titleHeight) / 2, -10});
    titleRow = row;
    IPelText* text = UTextCreate::CreateUiTextGO(&row, "TitleText", false);
    // The text is set before its direction is asked for below.
    if (text) text->SetText(caption);
    // The close button sits in the top right corner: the title keeps a padding clear of it, and a
    // centred one stays centred. A right-to-left title starts at the right, so its icon stands
    // there too, as far left of the button as a left-to-right icon stands from the panel's left
    // edge, and the text runs on from the icon to the left, as far as a left-to-right icon's edge.
    const bool rightToLeft = text && text->IsRightToLeftAt(0);
    const float closeReach = ButtonSide() + p;
    const float iconReach = iconSide + 4 * p;
    const float closeLeft = CloseButtonAt(size).x - ButtonSide() / 2;
    // Where a left-to-right title's icon starts.
    const float leftEdge = 2 * p - tw / 2;
    const float iconX = rightToLeft ? closeLeft - 3 * p - iconSide / 2 : leftEdge + iconSide / 2;
    // Without an icon the left and right limits are mirror images, so the text box is centred on
    // the panel and still clears the close button.
    const float left = withIcon ? (rightToLeft ? leftEdge : iconReach - tw / 2) : closeReach - tw / 2;
    const float right = withIcon && rightToLeft ? iconX - iconSide / 2 - 2 * p : tw / 2 - closeReach;
    if (text)
    {
        text->SetTextContainerSize({right - left, titleHeight});
        text->FontSize(35, 26);
        const auto color = ColorUtils::pelluviaColors.find(PelluviaColors::TextDefault);
        if (color != ColorUtils::pelluviaColors.end()) text->SetColor(color->second);
        // 3 middle at the line's start, beside the icon (the right for a right-to-left title), 4
        // middle centre alone.
        text->SetAlignment(withIcon ? 3 : 4);
        text->Object().SetLocalPosition({(left + right) / 2, -0.25f * p, -1});
    }
    if (!withIcon) return;
    // The picture may arrive after the row is destroyed, so the callback holds a handle and not a
    // reference.
    const engine::Handle<engine::Object> rowHandle = row;
    Storage::GetTexture(iconPath,
                        [rowHandle, iconX, p](std::shared_ptr<engine::Texture> texture)
                        {
                            // The panel may be gone by the time the picture arrives.
                            engine::Object* target = rowHandle.Get();
                            if (!target || !texture) return;
                            PelSprite* icon = PelSprite::CreateSpriteFromTexture(
                                "icon", target, {iconSide, iconSide}, texture, false, false, 0.27f);
                            if (icon) icon->GetObject().SetLocalPosition({iconX, -0.25f * p, -2});
                        });
}

// The height reserved at the panel's foot, enough for both the resize handle and the buttons. The
// text view, the lower line, the body's collider and the buttons' touch areas are all measured
// from it.
float BibleHintPanel::BottomStrip()
{
    return std::max(resizeBtnHeight, ButtonSide());
}

// The middle of the bottom strip, a quarter padding up. With a height of 400, a strip of 80 and a
// padding of 20 it is 40 + 5 - 200 = -155.
float BibleHintPanel::BarY() const
{
    return BottomStrip() / 2 + PelluviaController::padding / 4 - size.y / 2;
}

// What the text may fill: the panel less a padding, the bottom strip and the title row if there is
// one. A panel of 400 with a padding of 20, a strip of 80 and a title of 60 leaves 240.
engine::Vec2 BibleHintPanel::TextViewSize() const
{
    const float p = PelluviaController::padding;
    return {size.x, size.y - p - BottomStrip() - ((flags & LessonTitle) ? titleHeight : 0.0f)};
}

// Puts each existing part where the current size wants it and creates nothing, so it can run again
// after a change of size. Parts that are missing are passed over.
void BibleHintPanel::Place()
{
    const float p = PelluviaController::padding;
    const float strip = BottomStrip();
    if (PelSprite* sprite = panelSpr.Get())
    {
        sprite->SetSize(size);
        // The bottom strip belongs to the resize handle.
        if (engine::BoxCollider2D* collider = sprite->Collider2d())
        {
            // For a height of 400 and a strip of 80 the collider is 320 high and centred 40 up, so
            // it covers -120 to 200 and leaves the strip below it to the handle.
            collider->size = {size.x, size.y - strip};
            collider->offset = {0, strip / 2};
        }
    }
    if (auto* collider = GetObject().GetComponent<engine::BoxCollider>())
        collider->size = {size.x, size.y, 0};
    if (ButtonS_UI* close = closeBtn.Get())
    {
        const engine::Vec2 at = CloseButtonAt(size);
        close->GetObject().SetLocalPosition({at.x, at.y, close->GetObject().LocalPosition().z});
    }
    if (PelSprite* icon = bibleIconSpr.Get())
    {
        const engine::Vec3 at = icon->GetObject().LocalPosition();
        // Keeps the icon's x, which belongs to the sliding, and changes the height alone.
        icon->GetObject().SetLocalPosition({at.x, size.y / 2 - bibleIconSize / 2 - p, at.z});
    }
    if (engine::Object* bar = bottomBar.Get()) bar->SetLocalPosition({0, BarY(), 0});
    if (engine::Object* line = line1.Get())
        line->SetLocalPosition((flags & LessonTitle) ? engine::Vec3{0, (size.y - p) / 2 - titleHeight, -1}
                                                     : engine::Vec3{0, (size.y - p) / 2, 1});
    if (engine::Object* line = line2.Get())
        line->SetLocalPosition({0, (p - size.y) / 2 + strip - p / 24, -1});
    if (engine::Object* row = titleRow.Get()) row->SetLocalPosition({0, (size.y - titleHeight) / 2, -10});
    if (TextViewer* viewer = textViewer.Get()) viewer->Resize(TextViewSize());
}

// Resizes the panel with its top edge held still. With a screen of 1200 and 62 units kept free
// above, a height of 400 gives y = 338 and a height of 900 gives y = 88; the top is at 538 both
// times.
void BibleHintPanel::SetSize(engine::Vec2 value)
{
    size = value;
    const float h = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    // The space above the panel: the answer strip and a tenth of a padding, or half a padding when
    // there is no strip.
    const float a = answerStrip > 0.0f ? answerStrip + 0.1f * p : 0.5f * p;
    const engine::Vec3 at = GetObject().LocalPosition();
    const float y = h / 2 - a - size.y / 2;
    const float w = PelluviaController::ScreenWidth;
    const float k = std::clamp(1.0f - 1.5f * PelluviaController::safeAspect, 0.15f, 0.2f);
    // Both resting places of the drag carry the new y; with the old ones the next slide would
    // return the panel to its former height.
    SetDragProperties({0, y, at.z}, {w / 2 + size.x / 2, y, at.z}, DirectionMode::Horizontal, 8 * p, 0.5f * p,
                      engine::Vec4{12 * p, 0, k * w, 0});
    GetObject().SetLocalPosition({at.x, y, at.z});
    Place();
    // The text view takes the panel's new size.
    if (textViewer) RebuildText();
}

void BibleHintPanel::ResizePanel(SizeState newState)
{
    // Rebuilding the text is the costly part of a resize, and the Hiding state asks for the
    // compact size even when the panel has it already.
    if (newState == sizeState) return;
    // Set before SetSize, whose text rebuild picks the font scale for the new state.
    sizeState = newState;
    SetSize(sizeState == SizeState::Extend ? extendedSize : defaultSize);
    if (ButtonS* resize = resizeBtn.Get())
        resize->GetObject().SetLocalEulerAngles({0, 0, sizeState == SizeState::Extend ? 90.0f : -90.0f});
}

void BibleHintPanel::ToggleSize()
{
    ResizePanel(sizeState == SizeState::Extend ? SizeState::Compact : SizeState::Extend);
}

void BibleHintPanel::EnableResizeBtn(bool enable)
{
    ButtonS* resize = resizeBtn.Get();
    if (!resize) return;
    resize->SetEnabled(enable);
    ScaleAtOnce(resize->GetObject(), enable ? engine::Vec3{1.0f} : PelluviaController::nearZeroVector);
}

// Reacts to the four stages of the slide. Showing and Hiding prepare the parts for the movement;
// Shown arms the statistics and the player; Hidden shuts the panel down and sends the statistics.
// The order within a stage matters where noted.
void BibleHintPanel::OnStateChanged(StateOfShow value)
{
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    const float p = PelluviaController::padding;
    const auto pageFlip = []
    {
        if (AudioSoundControl* sound = PelluviaController::soundControl.Get())
            sound->PlayRandomAudio(sound->pageFlip, "pageFlip_", 0.75f);
    };
    PelSprite* icon = bibleIconSpr.Get();
    switch (value)
    {
    case StateOfShow::Showing:
        if (HandHelper* hand = HandHelper::isGameObject()) hand->AnimHelperStop(false);
        // Activates the body before the slide; it is inactive while the panel is hidden.
        SetPause(false);
        if (icon)
        {
            tweens.Kill(icon->GetObject());
            tweens.LocalMove(icon->GetObject(), {ShownIconX(), size.y / 2 - bibleIconSize / 2 - p, -5}, 0.3f);
            // The open panel's top corner holds the title row and the text view's top mask, which
            // would leave only a sliver of the tab; the close button and the body serve instead.
            icon->GetObject().SetActive(false);
        }
        if (PelSprite* tab = iconTabRim.Get()) tab->GetObject().SetActive(false);
        pageFlip();
        break;
    case StateOfShow::Shown:
    {
        SetPause(false);
        onPanelShown.Raise();
        // An enabled button means that a recording is loaded. If it arrives later, the load's
        // callback brings the button in instead.
        if (ButtonS_UI* play = playBtn.Get(); play && play->Enabled())
            tweens.Scale(play->GetObject(), 1.0f, 0.3f).SetEase(engine::Ease::OutBounce, 1.9f);
        if (AudioControlBase* voice = BibleVoice(); voice && voice->IsPlaying()) ShowPlayerButtons(true);
        showTime = Now(GetWorld());
        const auto lesson = PanelLesson();
        // wasHidden limits the forced scroll to the first Shown after a full hide, so a drag that
        // springs back to the open place does not move the reader's text.
        if (wasHidden && (flags & ScrollToPart) && lesson && lesson->ForceShowBibleTextId() >= 0)
        {
            const auto forced = std::find_if(bibleParts.begin(), bibleParts.end(),
                                             [&](const BiblePart& part)
                                             { return part.id == lesson->ForceShowBibleTextId(); });
            if (forced != bibleParts.end()) ScrollToBiblePart(static_cast<int>(forced - bibleParts.begin()));
        }
        wasHidden = false;
        // Arms SendStat for one event; it disarms itself.
        sendStat = true;
        // Asked for once in the panel's life, at the first showing; OnDestroy withdraws it.
        if (!naviSubscribed)
        {
            naviSubscribed = true;
            naviButtonsSubscribeRequested.Raise(*this);
        }
        break;
    }
    case StateOfShow::Hiding:
        // Must come before the icon is moved below: the resize runs Place, which would lift the
        // icon back to the panel's top.
        ResizePanel(SizeState::Compact);
        if (icon)
        {
            // Back at once where it peeks in, so it rides out with the panel without crossing the text.
            tweens.Kill(icon->GetObject());
            icon->GetObject().SetLocalPosition({BibleIconHiddenPos(), 0, -5});
            icon->GetObject().SetActive(true);
        }
        if (PelSprite* tab = iconTabRim.Get()) tab->GetObject().SetActive(true);
        pageFlip();
        break;
    case StateOfShow::Hidden:
        // Ends the pause set in OnBibleIconClick, so the icon can open the panel again.
        if (ButtonS* iconButton = bibleIconBtn.Get()) iconButton->SetIsPaused(false);
        SetPause(true);
        if (ButtonS_UI* play = playBtn.Get())
            ScaleAtOnce(play->GetObject(), PelluviaController::nearZeroVector);
        ShowPlayerButtons(false);
        // After a close click the event has already gone out as "panelClose" and this call does
        // nothing; it takes effect when the panel was hidden some other way.
        SendStat("panelSwipeOut");
        // Cleared after the event is sent, since SendStat reads it.
        openReasonTag = "";
        wasHidden = true;
        break;
    default:
        break;
    }
}

void BibleHintPanel::ShowPanel(float duration)
{
    AnimToShowPanel(duration);
}

void BibleHintPanel::HidePanel(float duration)
{
    AnimToHidePanel(duration);
}

// Hides the icon and its tab at once and brings them back over half a second, by alpha alone.
void BibleHintPanel::EnableBibleIcon(bool enable)
{
    PelSprite* icon = bibleIconSpr.Get();
    if (!icon) return;
    // A fade still running would write its own alpha over the value set here.
    dofadeCo.Kill();
    engine::Color color = icon->Color();
    if (!enable)
    {
        color.a = 0.0f;
        SetIconColor(color);
        return;
    }
    dofadeCo = GetWorld().GetOrAddSystem<engine::TweenManager>().To<engine::Color>(
        *icon, [icon] { return icon->Color(); }, [this](engine::Color value) { SetIconColor(value); },
        engine::Color{color.r, color.g, color.b, 1.0f}, 0.5f);
}

float BibleHintPanel::ShownIconX() const
{
    // On the open panel's left edge; a panel about as wide as the screen keeps the (turned)
    // icon whole inside the screen's left edge.
    return std::max(-size.x / 2, 0.65f * bibleIconSize - PelluviaController::ScreenWidth / 2);
}

// Places the icon just outside the panel's left edge. With a panel 600 wide, a margin of 10 and an
// icon of 90 the result is -300 - 10 - 45 = -355, so the icon's right side is 10 units clear of
// the panel.
float BibleHintPanel::BibleIconHiddenPos() const
{
    return -size.x / 2 - PelluviaController::NaviBarButtonEdgeMargin() - bibleIconSize / 2;
}

engine::Vec3 BibleHintPanel::BibleIconPos() const
{
    const PelSprite* icon = bibleIconSpr.Get();
    return icon ? icon->GetObject().Position() : engine::Vec3{0.0f};
}

// The x is worked out from the screen and not from the icon, so it stays put while the icon
// slides. With a screen 640 wide, a margin of 10 and an icon of 90 it is 220, the icon's left side
// at rest. The y is the icon's current centre.
engine::Rect BibleHintPanel::GetBibleIconLeftEdgePos() const
{
    const float w = PelluviaController::ScreenWidth;
    const engine::Vec3 icon = BibleIconPos();
    return engine::Rect{w / 2 - PelluviaController::NaviBarButtonEdgeMargin() - bibleIconSize, icon.y,
                        bibleIconSize, bibleIconSize};
}

// Switches the body on or off and records it. While isPause is set, OnClickPlayBtn ignores presses
// and Update skips its text scrolling and the check of the play icon.
void BibleHintPanel::SetPause(bool value)
{
    if (isPause == value) return;
    isPause = value;
    if (PelSprite* sprite = panelSpr.Get()) sprite->GetObject().SetActive(!value);
}

void BibleHintPanel::OnBibleIconClick()
{
    ButtonS* iconButton = bibleIconBtn.Get();
    // Paused from the tap until the panel is hidden again, so a second tap on the way in does not
    // restart the slide.
    if (iconButton && iconButton->IsPaused()) return;
    // The task's idle help stops pointing at the icon once the child found it.
    if (engine::Object* parent = GetObject().Parent())
        if (auto* screen = parent->GetComponent<TaskScript>()) screen->SetBibleHintHelpsCount(10);
    openReasonTag = "pullTab";
    ShowPanel(slideDuration);
    if (iconButton) iconButton->SetIsPaused(true);
}

// Opens the panel for a reference clicked in some text. The event lets a listener report through
// the passed struct whether a scene exists; with no scene or no lesson the click is ignored.
void BibleHintPanel::OnLinkClick(std::u16string_view searchText, std::u16string_view reference)
{
    TaskScreenEvents::Scene scene;
    TaskScreenEvents::sceneAsked.Raise(scene);
    const auto lesson = PanelLesson();
    if (!scene.exists || !lesson) return;
    openReasonTag = "link";
    ShowPanel(slideDuration);
    SetBibleTexts(lesson->bibleTexts, searchText, reference);
}

void BibleHintPanel::OnCloseClick()
{
    // Sent before the slide starts: the first event wins, and Hidden would otherwise report a
    // swipe.
    SendStat("panelClose");
    HidePanel(slideDuration);
}

void BibleHintPanel::OnNaviButton(std::string_view buttonTypeName)
{
    SendStat("navigation:" + std::string(buttonTypeName));
}

// Sends one event for each showing, with the words displayed, the reason for opening and leaving,
// and the times. Further calls do nothing until the Shown state arms it again.
void BibleHintPanel::SendStat(std::string_view exitReason)
{
    if (!sendStat) return;
    // Disarmed before the lesson is checked, so a showing without a lesson is used up as well.
    sendStat = false;
    const auto lesson = PanelLesson();
    if (!lesson) return;
    // Counts words in paragraphs of type Text; other kinds are left out.
    int words = 0;
    if (const TextViewer* viewer = textViewer.Get())
        for (const TextViewer::Paragraph& paragraph : viewer->ParagraphsList())
            if (paragraph.type == TextViewer::ParagraphType::Text)
                words += static_cast<int>(paragraph.words.size());
    AnalyticsClient::Properties properties{
        {"lessonID", std::to_string(lesson->number)},
        {"themeTag", Lesson::catalogue.currentTag},
        {"wordsCount", words},
    };
    if (!lesson->GetMRIdString().empty()) properties.emplace_back("mrLessonID", lesson->GetMRIdString());
    if (!openReasonTag.empty()) properties.emplace_back("openReason", openReasonTag);
    if (!exitReason.empty()) properties.emplace_back("exitReason", std::string(exitReason));
    if (lesson->ForceShowBibleTextId() >= 0)
        properties.emplace_back("biblePartID", lesson->ForceShowBibleTextId());
    const float now = Now(GetWorld());
    if (showTime >= 0.0f) properties.emplace_back("displayTime", static_cast<double>(now - showTime));
    if (AudioControlBase* voice = BibleVoice(); voice && voice->IsPlaying())
    {
        // Adds the stretch still being heard and restarts it from now, so that a later pause does
        // not count the same seconds twice.
        _voListenTime += now - startTime;
        startTime = now;
        properties.emplace_back("voPlaying", std::string("true"));
    }
    // The listening time goes out when a recording has been loaded, even if it was not played,
    // with one decimal: 12.34 becomes "12.3".
    if (_hasVoiceover)
    {
        char listened[32];
        std::snprintf(listened, sizeof listened, "%.1f", _voListenTime);
        properties.emplace_back("voListenTime", std::string(listened));
    }
    AppRoot::SendEvent("biblePanel", std::move(properties));
}

// Appends verses to txt and records where each begins. A reference "Jn 3:16" with the text "a\nb"
// adds ">##Jn 3:16", "a" and "b" as lines; its part gets the value lines had before, and lines
// grows by 2. References and headings are not counted in lines, so the next part starts at 2.
void BibleHintPanel::AppendVerses(const std::vector<BibleVerse>& verses, int& lines, int& nonEmpty)
{
    for (const BibleVerse& verse : verses)
    {
        // A blank verse leaves no text, no part and no count, so the indices of bibleParts can
        // differ from those of the verses.
        if (TextUtils::Trim(verse.text).empty()) continue;
        ++nonEmpty;
        if (!verse.reference.empty()) txt += u">##" + verse.reference + u"\n";
        txt += verse.text + u"\n";
        bibleParts.push_back(BiblePart{verse.id, lines, verse.audioPath, verse.reference});
        lines += NonEmptyLines(verse.text);
    }
}

// Takes the passage to highlight from the current task's first Bible hint. Without a task or such
// a hint both strings stay empty and nothing is highlighted.
void BibleHintPanel::SetBibleTexts(const std::vector<BibleVerse>& bibleTexts)
{
    std::u16string search;
    std::u16string reference;
    if (const Task* current = Task::CurrentTask())
    {
        const auto hint = std::find_if(current->hintsProp.begin(), current->hintsProp.end(),
                                       [](const HintsPanel::HintProp& prop)
                                       { return prop.name == HintsPanel::HintButtonName::BibleHint; });
        if (hint != current->hintsProp.end())
        {
            search = GetTextForSeach(hint->text);
            reference = BibleHintPanel::FirstReference(hint->text);
        }
    }
    SetBibleTexts(bibleTexts, search, reference);
}

void BibleHintPanel::SetBibleTexts(const std::vector<BibleVerse>& bibleTexts,
                                   std::u16string_view textForSearch, std::u16string_view refForSearch)
{
    const auto lesson = PanelLesson();
    SetBibleTexts(bibleTexts, lesson ? lesson->keyVerses : std::vector<BibleVerse>{}, textForSearch,
                  refForSearch);
}

// Refills the panel in a fixed order: reset, compose txt with its parts, settle the passage to
// highlight, add that passage if the text lacks it, rebuild the viewer, and last pick and load a
// recording. The last step reads the viewer's marks, so it cannot move ahead of the rebuild.
void BibleHintPanel::SetBibleTexts(const std::vector<BibleVerse>& bibleTexts,
                                   const std::vector<BibleVerse>& keyVerses,
                                   std::u16string_view textForSearch, std::u16string_view refForSearch)
{
    // The arguments may be this panel's own strings.
    const std::u16string search(textForSearch);
    const std::u16string wantedReference(refForSearch);
    txt.clear();
    txtForHighlight.clear();
    int lines = 0;
    int nonEmpty = 0;
    bibleParts.clear();
    // The old recording belongs to the parts just cleared; its end handler would step through the
    // new list.
    if (AudioControlBase* voice = BibleVoice())
    {
        voice->UnsubscribeOnEndPlay();
        voice->StopAudio();
    }
    if (!keyVerses.empty())
    {
        txt += Heading("KeyVerse");
        AppendVerses(keyVerses, lines, nonEmpty);
    }
    const bool withKeyVerses = !txt.empty();
    std::u16string story;
    // AppendVerses writes to txt, so the key verses are set aside here and the story's verses are
    // gathered on their own. That way its heading is added just when there are verses to follow
    // it. The line count runs on through both sections.
    std::swap(story, txt);
    AppendVerses(bibleTexts, lines, nonEmpty);
    std::u16string verses;
    std::swap(verses, txt);
    txt = story;
    if (!TextUtils::Trim(verses).empty())
    {
        if (withKeyVerses) txt += Heading("BibleStory2");
        txt += verses;
    }

    const auto lesson = PanelLesson();
    // Checked when no task is set and the lesson has a number; nonEmpty includes the key verses.
    if (lesson && TaskId() == 0 && lesson->number > 0 && nonEmpty != lesson->biblVersesCount)
        Dbg::LogDevWarning("Bible texts number not match source lang", "Bible texts number not match",
                           std::to_string(lesson->number), true);

    txtForHighlight = search;
    std::u16string matchedReference;
    std::u16string matchedText;
    if (currTask && !wantedReference.empty())
    {
        const std::u16string wanted = NormalizeReference(wantedReference);
        // The loop does not stop at a match, so of several hints with the same reference the last
        // one's text and voice span stay. A match replaces the search text that was passed in.
        for (const auto& hint : currTask->hintsProp)
        {
            if (hint.name != HintsPanel::HintButtonName::BibleHint || hint.text.empty()) continue;
            if (NormalizeReference(hint.bibleReference) != wanted) continue;
            txtForHighlight = GetTextForSeach(hint.text);
            voStart = hint.voStart;
            voEnd = hint.voEnd;
            matchedReference = hint.bibleReference;
            matchedText = hint.text;
        }
    }
    txtForHighlight = TextUtils::Trim(txtForHighlight);
    if (!txtForHighlight.empty())
    {
        const std::vector<std::u16string> words = SearchWords(txtForHighlight);
        std::size_t position = 0;
        int found = 0;
        // Each search starts where the last match was, so the words must occur in the passage's
        // order. A word that is missing leaves the position as it was and the rest can still be
        // found.
        for (const std::u16string& word : words)
        {
            const std::size_t at = txt.find(word, position);
            if (at == std::u16string::npos) continue;
            ++found;
            position = at;
        }
        // Just letters and spaces are kept, which reduces "John 3:16" to "John". A part of the
        // same book is enough for referenceFound, whatever its chapter and verse.
        std::u16string reduced;
        for (char16_t c : matchedReference)
            if (engine::CharInfo::IsLetter(c) || c == u' ') reduced.push_back(c);
        reduced = TextUtils::Trim(reduced);
        const bool referenceFound = std::any_of(
            bibleParts.begin(), bibleParts.end(),
            [&](const BiblePart& part)
            { return !part.reference.empty() && part.reference.find(reduced) != std::u16string::npos; });
        // The empty case is tested first so that the division never has a zero below the line.
        // With 10 words, 8 found give 0.8 and pass, while 6 give 0.6 and the passage is added to
        // the text.
        if (words.empty() || static_cast<float>(found) / static_cast<float>(words.size()) < 0.7f ||
            !referenceFound)
        {
            txt += u"##" + matchedReference + u"\n" + GetTextForSeach(matchedText) + u"\n";
            // The added part has no recording, so the voice-over methods step over it.
            bibleParts.push_back(BiblePart{0, lines, "", matchedReference});
            lines += NonEmptyLines(matchedText);
        }
    }
    // Must precede GetBiblePartIdxFromSelection, which looks for the highlight in the new viewer.
    RebuildText();
    if (!txt.empty())
    {
        if (ButtonS_UI* play = playBtn.Get())
        {
            // Disabled and shrunk until the recording for the new text is there; the load below
            // turns it on again, also when the same recording is still loaded.
            play->EnableButtonUI(false);
            ScaleAtOnce(play->GetObject(), PelluviaController::nearZeroVector);
        }
        // With PlayAllParts playback starts from the first part, otherwise from the part that
        // holds the highlight. That may be -1, and then nothing is loaded.
        biblePartIdx = (flags & PlayAllParts) ? 0 : GetBiblePartIdxFromSelection();
        // The view scrolls to the recording's part just when nothing is highlighted; otherwise it
        // would move away from the passage.
        LoadVoicoverForBiblePart(biblePartIdx, false, txtForHighlight.empty());
    }
    if (state == StateOfShow::Hidden) SetPause(true);
}

void BibleHintPanel::RebuildText()
{
    UpdateText(txt, txtForHighlight);
    // The scroll carried over from a smaller panel, where the text had to scroll, would cut off
    // the first lines of a text that now fits.
    if (TextViewer* viewer = textViewer.Get(); viewer && viewer->ContenSize().y <= viewer->ViewSize().y)
        viewer->SetScrollPos(0.0f);
}

void BibleHintPanel::ReadFontSizeMultiplyer()
{
    if (fontSizeMultiplyer >= 0.0f) return;
    const int age = Settings::UserAge();
    const float byAge = age < 7 ? 0.92f : (age <= 12 ? 0.83f : 0.75f);
    const engine::Preferences* store = Settings::Store();
    fontSizeMultiplyer = store ? store->GetFloat(fontSizePreference, byAge) : byAge;
    if (fontSizeMultiplyer < 0.0f) fontSizeMultiplyer = byAge;
}

// Replaces the viewer by a new one, which is how a change of text, panel size or font size takes
// effect. The scroll position and the pictures are carried over from the old one.
void BibleHintPanel::UpdateText(std::u16string_view text, std::u16string_view textForHighlight)
{
    const std::string content = engine::Utf::ToUtf8(text);
    const std::string passage = engine::Utf::ToUtf8(textForHighlight);
    ReadFontSizeMultiplyer();
    float oldScroll = 0.0f;
    float oldHeight = 0.0f;
    // The scroll and height are read, and the pictures moved out, before the old viewer is
    // destroyed; destroying it first would take its children with it.
    if (TextViewer* old = textViewer.Get())
    {
        oldScroll = old->ScrollPosition();
        oldHeight = old->ContenSize().y;
        // The pictures live on in the panel for the next view, under their keys again (a view
        // names its paragraphs after their place).
        for (const auto& [key, item] : imageItems)
            if (engine::Object* image = item.Get())
            {
                image->SetParent(&GetObject(), false);
                image->SetName(key);
            }
        GetWorld().DestroyImmediate(old->GetObject());
        textViewer = nullptr;
    }
    // The limits are applied here, so callers may step past them; OnClickFontBtn saves the value
    // after this call and therefore stores it within them.
    fontSizeMultiplyer = std::clamp(fontSizeMultiplyer, fontSizeMulMin, fontSizeMulMax);
    const float p = PelluviaController::padding;
    std::uint32_t viewFlags =
        TextViewer::ConvertToSuperscript | TextViewer::DisableSelection | TextViewer::MultiSearch;
    // Chinese is written without spaces between words, so the flag is left out for it.
    if (Settings::Language() != "zh") viewFlags |= TextViewer::WithSpaces;
    std::vector<engine::Object*> items;
    for (const auto& item : imageItems)
        if (engine::Object* image = item.second.Get()) items.push_back(image);
    // The view is centred between the title and the bottom strip: with a strip of 80 and a title
    // of 60 its y is 10. In a panel of 400 with a padding of 20 it then spans -110 to 130, half a
    // padding from either.
    TextViewer* viewer = TextViewer::Create(
        &GetObject(), {0, BottomStrip() / 2 - ((flags & LessonTitle) ? titleHeight / 2 : 0.0f), 50},
        TextViewSize(), content, 0.9f * size.x, &items, {-4 * p, 3 * p}, viewFlags,
        fontSizeMultiplyer * (Extended() ? readingScale : 1.0f), engine::Color{1, 1, 1, 0},
        engine::Color{0, 0, 0, 0}, false, "");
    textViewer = viewer;
    if (!viewer) return;
    // Reaching the end of the text unlocks the reading achievement, through Play Games as well
    // when the player is signed in. The callback uses shared state alone and needs no handle to
    // the panel.
    viewer->SubscribeOnBottomReached(
        *this,
        []
        {
            AchievementsHandler* handler = PelluviaController::achievementHandler.Get();
            if (!handler) return;
            const bool signedIn = PlayGamesScript::state.signedIn;
            if (signedIn)
                PlayGamesScript::UnlockAchievement(PlayGamesScript::GamesId(AchievementsIds::ReadBible));
            handler->UnlockAchievement(AchievementsIds::ReadBible, signedIn);
        });
    // Without a passage the reader's place is kept roughly, moving by three quarters of the change
    // in height: a scroll of 100 becomes 250 when the content grows from 800 to 1000. A text at
    // scroll 0 starts at the first part.
    if (passage.empty())
    {
        if (oldScroll != 0.0f)
            viewer->SetScrollPos(oldScroll + (viewer->ContenSize().y - oldHeight) * 0.75f);
        else
            ScrollToBiblePart(0);
        return;
    }
    // The passage leads the view here, so the old scroll is not restored. A passage found in part
    // or not at all is logged with the task's id.
    const bool found = viewer->Search(passage, true);
    if (found && viewer->MissingWords().empty()) return;
    const std::string what = found ? "Word not found = '" + viewer->MissingWords() + "'"
                                   : std::string("Not a single word not found!");
    Dbg::LogDevWarning("Bible hint panel: " + what + " taskId = " + std::to_string(TaskId()),
                       "NoMatchInBibleText", std::to_string(TaskId()), true);
}

// Loads pictures and files them in imageItems under their keys. UpdateText hands that list to the
// viewer it creates, so a picture that arrives later appears with the next rebuild.
void BibleHintPanel::AddImagesToText(const std::vector<ImageItem>& images)
{
    std::vector<std::string> paths;
    for (const ImageItem& image : images)
        paths.push_back(image.imagePath);
    // The panel can be destroyed before the textures arrive, so the callback holds a handle.
    const engine::Handle<BibleHintPanel> self = this;
    Storage::GetTextures(paths,
                         [self, images](std::vector<std::shared_ptr<engine::Texture>> textures)
                         {
                             BibleHintPanel* panel = self.Get();
                             if (!panel) return;
                             const float p = PelluviaController::padding;
                             // Textures are paired with images by index, and the shorter list sets
                             // the end. One that failed to load is skipped without shifting the
                             // others.
                             for (std::size_t i = 0; i < textures.size() && i < images.size(); ++i)
                             {
                                 const auto& texture = textures[i];
                                 if (!texture || texture->Width() <= 0) continue;
                                 const float width = static_cast<float>(texture->Width());
                                 const float height = static_cast<float>(texture->Height());
                                 // Square pictures take half the width, the others nearly all of it.
                                 const bool square = texture->Height() / texture->Width() == 1;
                                 const float target = square ? panel->size.x / 2 : panel->size.x - 3 * p;
                                 // Pictures are shrunk but not enlarged: 1000 wide for a target of
                                 // 540 gives 0.54, while 300 stays 300.
                                 const float scale = width > target ? target / width : 1.0f;
                                 PelSprite* sprite = PelSprite::CreateSpriteFromTexture(
                                     images[i].key, &panel->GetObject(), {width * scale, height * scale},
                                     texture);
                                 if (sprite)
                                     panel->imageItems.emplace_back(images[i].key, &sprite->GetObject());
                             }
                         });
}

// Scrolls until the first word of part i is near the top. Nothing happens for an index out of
// range, a missing viewer or a part whose first paragraph has no measured words.
void BibleHintPanel::ScrollToBiblePart(int i)
{
    TextViewer* viewer = textViewer.Get();
    if (bibleParts.empty() || !viewer || i < 0 || i >= static_cast<int>(bibleParts.size())) return;
    // When the view shows 95% of the content or more there is nothing worth scrolling to.
    if (viewer->ViewSize().y >= 0.95f * viewer->ContenSize().y) return;
    // The first part stands under the text's headings ("Key verse:"), which stay in view.
    if (i == 0)
    {
        viewer->SetScrollPosition(0.0f);
        return;
    }
    const auto& paragraphs = viewer->ParagraphsList();
    const int idx = bibleParts[static_cast<std::size_t>(i)].paragraphIdx;
    if (idx < 0 || idx >= static_cast<int>(paragraphs.size())) return;
    const TextViewer::Paragraph& paragraph = paragraphs[static_cast<std::size_t>(idx)];
    if (paragraph.words.empty() || paragraph.words.front().boundsList.empty()) return;
    const float top = paragraph.words.front().boundsList.front().Max().y;
    // Leaves two paddings above the word. With its top at -500 and a padding of 20 the scroll is
    // -40 + 500 = 460.
    viewer->SetScrollPosition(-2 * PelluviaController::padding - top);
}

// Finds the part that holds the first highlighted paragraph: the last one with a reference that
// starts at or before it. With parts starting at 0, 2 and 5, a mark in paragraph 3 gives part 1.
// Returns -1 when nothing is marked or no part fits.
int BibleHintPanel::GetBiblePartIdxFromSelection() const
{
    const TextViewer* viewer = textViewer.Get();
    if (!viewer) return -1;
    for (const TextViewer::Paragraph& paragraph : viewer->ParagraphsList())
    {
        if (paragraph.type != TextViewer::ParagraphType::Text || paragraph.markSelections.empty()) continue;
        int part = -1;
        for (std::size_t j = 0; j < bibleParts.size(); ++j)
            if (bibleParts[j].paragraphIdx <= paragraph.id && !bibleParts[j].reference.empty())
                part = static_cast<int>(j);
        return part;
    }
    return -1;
}

// The nearest part before i that has a recording, or -1. An i beyond the list is cut to its end,
// so the search stays in range.
int BibleHintPanel::PrevVoiceoverPart(int i) const
{
    for (int j = std::min(i, static_cast<int>(bibleParts.size())) - 1; j >= 0; --j)
        if (!bibleParts[static_cast<std::size_t>(j)].voiceoverPath.empty()) return j;
    return -1;
}

// The nearest part after i that has a recording, or 0 when there is none, which callers take as
// the wrap to the start. With recordings on 0 and 2, 0 leads to 2 and 2 leads to 0. An i of -1
// searches from the first part.
int BibleHintPanel::NextVoiceoverPart(int i) const
{
    for (int j = std::max(i + 1, 0); j < static_cast<int>(bibleParts.size()); ++j)
        if (!bibleParts[static_cast<std::size_t>(j)].voiceoverPath.empty()) return j;
    return 0;
}

// Makes the recording of part i the player's source, and plays it on arrival if asked. The source
// is built in the callback, so after this returns the player may still be empty and the play
// button disabled.
void BibleHintPanel::LoadVoicoverForBiblePart(int i, bool playAfterLoad, bool scrollToVoiceover)
{
    if (i < 0 || i >= static_cast<int>(bibleParts.size())) return;
    const BiblePart& part = bibleParts[static_cast<std::size_t>(i)];
    // A part without a recording leaves audioPath as it was, so the recording loaded before stays.
    if (!part.voiceoverPath.empty())
    {
        const auto lesson = PanelLesson();
        audioPath = (lesson ? lesson->audiosPath : std::string()) + part.voiceoverPath;
    }
    AudioControlBase* voice = BibleVoice();
    // Loads again when the path changed or the player has no source. A load still under way counts
    // as no source, so a second call asks again, and the request number drops the older answer.
    if (audioPath != audioPathLast || audioPath.empty() || !voice || !voice->audioSource())
    {
        audioPathLast = audioPath;
        if (voice)
        {
            voice->StopAudio();
            voice->SetAudioSource(nullptr);
        }
        if (!audioPath.empty())
        {
            const engine::Handle<BibleHintPanel> self = this;
            const std::string path = audioPath;
            // Numbered before the request is made, so the callback can tell whether a newer one
            // has followed.
            const int request = ++audioRequest;
            Storage::GetAudioSource(
                path,
                [self, path, request, playAfterLoad](std::unique_ptr<engine::AudioClip> clip)
                {
                    BibleHintPanel* panel = self.Get();
                    AudioControlBase* player = BibleVoice();
                    // Only the latest request counts: an older one (even for the same file) would
                    // replace a recording that already plays.
                    if (!panel || !player || !clip || panel->audioRequest != request) return;
                    auto source =
                        std::make_shared<StreamingAudioSourceInterop>(path, player->GetObject(), false);
                    source->SetClip(std::move(clip));
                    if (const AudioSoundControl* sound = PelluviaController::soundControl.Get();
                        sound && sound->voiceGroup2)
                        source->SetOutputGroup(*sound->voiceGroup2);
                    player->SetAudioSource(std::move(source));
                    if (ButtonS_UI* play = panel->playBtn.Get())
                    {
                        play->EnableButtonUI(true);
                        // Arrived while the panel stands open: the button comes in now, not at the
                        // next showing.
                        if (panel->state == StateOfShow::Shown)
                            panel->GetWorld().GetOrAddSystem<engine::TweenManager>().Scale(play->GetObject(),
                                                                                           1.0f, 0.3f);
                    }
                    // Called after the source is set, since PlayVoiceoverBv takes it from the
                    // player.
                    if (playAfterLoad) panel->PlayVoiceoverBv(true, pauseFadeDuration);
                    panel->_hasVoiceover = true;
                });
            if (scrollToVoiceover) ScrollToBiblePart(i);
        }
    }
    else if (ButtonS_UI* play = playBtn.Get(); play && !play->Enabled())
    {
        // The recording stays loaded: a new fill must not leave its button disabled.
        play->EnableButtonUI(true);
    }
    if (flags & PlayAllParts)
    {
        // Previous tests for >= 0 and next for > 0, because "none" is -1 for one and 0 for the
        // other.
        if (ButtonS_UI* prev = prevBtn.Get()) prev->EnableButtonUI(PrevVoiceoverPart(i) >= 0);
        if (ButtonS_UI* next = nextBtn.Get()) next->EnableButtonUI(NextVoiceoverPart(i) > 0);
    }
}

// Id 0 toggles playback; the others move to the neighbouring recording and play it once loaded.
void BibleHintPanel::OnClickPlayBtn(int id)
{
    ButtonS_UI* play = playBtn.Get();
    if (!play || isPause) return;
    if (id == 0)
    {
        // The icon the button was told to show, not the one it still shows while its icon
        // changes; a press during the fade of a pause waits for the pause, so that quick taps
        // never leave the icon at odds with the player.
        if (!fadingOut) PlayVoiceoverBv(playBtnShows == ButtonTypes::Play, pauseFadeDuration);
        return;
    }
    const int target = id < 0 ? PrevVoiceoverPart(biblePartIdx) : NextVoiceoverPart(biblePartIdx);
    if (target < 0) return;
    biblePartIdx = target;
    LoadVoicoverForBiblePart(biblePartIdx, true, true);
}

// Starts, resumes or pauses the recording and keeps the icon, the neighbouring buttons and the
// listening time in step. A pause fades out and then rewinds a little; a start also silences the
// task's own voice-over.
void BibleHintPanel::PlayVoiceoverBv(bool play, float fadeDuration)
{
    AudioControlBase* voice = BibleVoice();
    StreamingAudioSourceInterop* source = BibleSource();
    const float now = Now(GetWorld());
    if (!play)
    {
        // A pause that is already fading must not be started twice: the time would be added again
        // and the rewind done twice.
        if (!voice || !source || !source->isPlaying() || fadingOut) return;
        _voListenTime += now - startTime;
        ShowOnPlayButton(ButtonTypes::Play);
        const engine::Handle<BibleHintPanel> self = this;
        // Runs once the sound is silent. A pause at the end of a set span returns to voStart, so
        // the next press plays the span again; otherwise it goes back by the fade's length, so
        // what was lost in the fade is heard again. The span is ignored when voStart lies outside
        // the recording.
        const auto rewind = [self]
        {
            BibleHintPanel* panel = self.Get();
            StreamingAudioSourceInterop* paused = BibleSource();
            if (!panel) return;
            // Cleared before the source is checked; left set, it would block the play button for
            // good if the source had gone meanwhile.
            panel->fadingOut = false;
            if (!paused) return;
            const double at = paused->time();
            const bool spanInAudio = panel->voStart >= 0.0f && panel->voStart < paused->duration();
            if (panel->voEnd > 0.0f && at > panel->voEnd - pauseFadeDuration && spanInAudio)
                paused->SetTime(panel->voStart);
            else if (at > pauseFadeDuration)
                paused->SetTime(at - pauseFadeDuration);
        };
        if (fadeDuration > 0.0f)
        {
            // Set before the pause is asked for, since the callback clears it.
            fadingOut = true;
            voice->PauseAudio(fadeDuration, rewind);
        }
        else
        {
            voice->PauseAudio(0.0f, {});
            rewind();
        }
        ShowPlayerButtons(false);
        return;
    }
    isPlayingBv = false;
    ShowOnPlayButton(ButtonTypes::Pause);
    bool plays = false;
    if (voice && source)
    {
        if (source->isPausing())
        {
            voice->UnPauseAudio();
            isPlayingBv = plays = true;
        }
        else if (source->isPlaying())
        {
            voice->PauseAudio(0.0f, {});
        }
        else
        {
            voice->PlayAudio(false);
            // The end of a part is of interest just when the parts play in turn; with a single
            // part Update notices the stop and changes the icon.
            if (flags & PlayAllParts)
            {
                const engine::Handle<BibleHintPanel> self = this;
                voice->SubscribeOnEndPlay(
                    [self](const std::string&)
                    {
                        if (BibleHintPanel* panel = self.Get()) panel->OnPartEnded();
                    });
            }
            isPlayingBv = plays = true;
        }
    }
    // Two voices must not speak together, so the task's voice-over is paused once this one really
    // plays.
    if (plays)
        if (AudioControlBase* taskVoice = PelluviaController::voiceOverAudio.Get();
            taskVoice && taskVoice->IsPlaying())
            taskVoice->PauseAudio(0.0f, {});
    ShowPlayerButtons(true);
    // Starts the stretch that the next pause, part end or event adds to _voListenTime.
    startTime = now;
    // Jumps forward to the span's start: at 0 with voStart 12.5 in a recording of 40 seconds,
    // playback begins at 12.5. A resume inside the span stays where it is, and a voStart past the
    // end is ignored.
    if (StreamingAudioSourceInterop* current = BibleSource())
        if (current->time() < voStart && voStart < current->duration()) current->SetTime(voStart);
}

// playBtnShows keeps the icon that was asked for; OnClickPlayBtn decides by it, because the button
// itself may still be changing its picture.
void BibleHintPanel::ShowOnPlayButton(ButtonTypes type)
{
    playBtnShows = type;
    if (ButtonS_UI* play = playBtn.Get()) play->ButtonType(type);
}

// Adds the time heard and moves on. With recordings on parts 0 and 2, the end of 0 loads and plays
// 2, and the end of 2 returns to 0 and waits there.
void BibleHintPanel::OnPartEnded()
{
    const float now = Now(GetWorld());
    _voListenTime += now - startTime;
    startTime = now;
    if (biblePartIdx >= 0) biblePartIdx = NextVoiceoverPart(biblePartIdx);
    // Wrapping to part 0 ends the sequence: part 0 is loaded without playing.
    LoadVoicoverForBiblePart(biblePartIdx, (flags & PlayAllParts) && biblePartIdx > 0, true);
}

// Slides the player buttons apart or folds them. Shown, play stands one step to the left, previous
// two steps, and next at the place play has left. Without PlayAllParts there are no neighbours to
// offer and nothing moves.
void BibleHintPanel::ShowPlayerButtons(bool show)
{
    ButtonS_UI* play = playBtn.Get();
    ButtonS_UI* prev = prevBtn.Get();
    ButtonS_UI* next = nextBtn.Get();
    if (!(flags & PlayAllParts) || !play || !prev || !next) return;
    const float step = ButtonStep();
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    // A fold and an unfold can follow each other within 0.3 seconds; the earlier tweens would pull
    // the buttons the other way.
    for (ButtonS_UI* button : {play, prev, next})
        tweens.Kill(button->GetObject());
    const engine::Vec3 scale = show ? engine::Vec3{1.0f} : PelluviaController::nearZeroVector;
    tweens.LocalMoveX(play->GetObject(), show ? -step : 0.0f, 0.3f);
    tweens.LocalMoveX(prev->GetObject(), show ? -2 * step : -step, 0.3f);
    tweens.Scale(prev->GetObject(), scale, 0.3f);
    tweens.Scale(next->GetObject(), scale, 0.3f);
}

void BibleHintPanel::OnClickFontBtn(int id)
{
    if (id == 0)
    {
        ZoomButtons(true);
        return;
    }
    // A press restarts the countdown after which Update folds the font buttons.
    fontZoomTime = 0.0f;
    // One press is a step of 0.05: 0.83 becomes 0.88 with id 1 and 0.78 with id -1.
    fontSizeMultiplyer += static_cast<float>(id) / 20.0f;
    UpdateText(txt, txtForHighlight);
    // Saved after UpdateText, which has brought the value within its limits.
    if (engine::Preferences* store = Settings::Store())
        store->SetFloat(fontSizePreference, fontSizeMultiplyer);
}

// Opens or folds the two font buttons. showZoom refuses calls while they move; a fold refused this
// way is asked for again by Update, as fontZoom and the elapsed time still stand.
void BibleHintPanel::ZoomButtons(bool open)
{
    ButtonS_UI* font = fontInBtn.Get();
    ButtonS_UI* minus = fontOutBtn.Get();
    if (!font || !minus || showZoom || fontZoom == open) return;
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    showZoom = true;
    fontZoom = open;
    fontZoomTime = 0.0f;
    const engine::Handle<BibleHintPanel> self = this;
    const auto ended = [self]
    {
        if (BibleHintPanel* panel = self.Get()) panel->showZoom = false;
    };
    font->ButtonType(open ? ButtonTypes::PlusBold : ButtonTypes::FontSize);
    font->FadeButtonColor(open ? ButtonColors::Yellow : ButtonColors::Brown, 0.3f);
    font->SetId(open ? 1 : 0);
    if (open)
    {
        tweens.Scale(minus->GetObject(), 1.0f, 0.3f);
        // The end is hung on this move, which at 0.3 seconds is at least as long as the minus
        // button's scaling.
        tweens.LocalMoveX(font->GetObject(), ButtonStep(), 0.3f).OnComplete(ended);
    }
    else
    {
        tweens.Scale(minus->GetObject(), PelluviaController::nearZeroVector, 0.15f);
        tweens.LocalMoveX(font->GetObject(), 0.0f, 0.3f).OnComplete(ended);
    }
}

// The order counts: the drag is handled first with the permission left by the last frame, the end
// of the voice span is checked even while the panel is hidden, and the text scrolls last and sets
// the permission for the next frame.
void BibleHintPanel::Update()
{
    const float dt = GetWorld().GetTime().deltaTime;
    if (fontZoom)
    {
        fontZoomTime += dt;
        if (fontZoomTime > fontZoomCloseTime) ZoomButtons(false);
    }
    engine::Vec3 pointer = InputS::mousePosition();
    if (const engine::Camera* camera = PelluviaController::mainCamera.Get())
        pointer = camera->ScreenToWorldPoint(pointer);
    DragController(pointer);
    if (ButtonS* body = panelAsButton.Get(); body && body->IsDoubleClick()) ToggleSize();

    StreamingAudioSourceInterop* source = BibleSource();
    // The pause starts one fade's length before voEnd, so the sound is gone as the span ends.
    // While it fades, fadingOut keeps this from firing again. A voEnd of 0 or less means no end is
    // set.
    if (voEnd > 0.0f && !fadingOut && source && source->isPlaying() &&
        source->time() > voEnd - pauseFadeDuration)
        PlayVoiceoverBv(false, pauseFadeDuration);
    if (isPause) return;
    // Fetched again because the pause above may have changed the player's state.
    source = BibleSource();
    // The recording ran out or its source went away without a pause through the button, so the
    // icon is brought back here.
    if (isPlayingBv && (!source || !source->isPlaying()))
    {
        ShowOnPlayButton(ButtonTypes::Play);
        isPlayingBv = false;
    }
    // A drag that is more up and down than sideways goes to the text. While the viewer uses it,
    // the panel may not be dragged, so reading does not slide the panel away.
    const engine::Vec2 drag = MouseDragShift();
    if (TextViewer* viewer = textViewer.Get(); viewer && std::abs(drag.x) <= std::abs(drag.y))
        enableDragController = !viewer->UpdateTextViewer();
}

} // namespace pelluvia
