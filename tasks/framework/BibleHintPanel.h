#pragma once

#include "app/ButtonColors.h"
#include "app/ButtonTypes.h"
#include "content/BibleVerse.h"
#include "tasks/reading/TextViewer.h"
#include "tasks/toolkit/DraggablePanel.h"
#include "ui/widgets/ButtonS_UI.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/tween/TweenHandle.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Object;
}

namespace pelluvia
{

class Lesson;
class PelSprite;
class Task;

// The lesson's Bible text (key verses, then the Bible story) in a panel that waits beyond the
// right edge of the screen with only its Bible icon peeking in; the icon, the Bible hint, a
// Bible link or the task screen slides it in over the task. One panel at a time (Instance),
// created by the task screen under its own object and destroyed with the task.
//
// Sizes: W, H the screen, p the padding unit, c = 2.5 p the close button unit; the panel is
// (W - 2 p) x the given height (Compact) or reaches down to the navigation bar (Extend). Its round
// buttons are 1.16 c, never less than minButtonSide, and stand whole inside it with their tap
// areas: the close button in the top right corner, the others in the bottom strip. The text
// is shown in a scrolling TextViewer built anew for every text and font size; its mark-up: a
// heading line "***~RRGGBBAA~" + text, each part ">##" + reference, then its text, an extra part
// for a passage missing from the text "##" + reference (see SetBibleTexts). The font multiplier
// is clamped to 0.62..1.5 and kept in the preference "bibleFontSizeMul".
//
// The small player plays a part's voice-over on PelluviaController::voiceOverAudio4BibleHint
// (the panel sets and releases its source; it stops with the panel), limited to the matched
// hint's span (voStart..voEnd seconds, 0 for none); with PlayAllParts it goes on part by part
// and stops after the last part with a voice-over. An audio file that cannot be loaded leaves the
// play button disabled.
//
// States are the slide's (DraggingHandler); each showing reports one "biblePanel" analytics
// event when it ends (close, swipe out, navigation). Main thread only.
class BibleHintPanel final : public DraggablePanel
{
public:
    enum Flag
    {
        None = 0,
        LessonTitle = 1,
        ShowImages = 4,
        ScrollToPart = 8,
        PlayAllParts = 16,
    };

    enum class SizeState
    {
        Compact = 0,
        Extend = 1,
    };

    // One part of the text: a verse entry, or the extra part of a hint (id 0).
    struct BiblePart
    {
        int id = 0;
        // Text lines before the part (headings not counted).
        int paragraphIdx = 0;
        // Relative to the lesson's audio folder; "" when none.
        std::string voiceoverPath;
        std::u16string reference;
        friend bool operator==(const BiblePart&, const BiblePart&) = default;
    };

    // An inline picture: a stored image file, shown in the text where a "[key]" line stands.
    struct ImageItem
    {
        std::string imagePath;
        std::string key;
    };

    static constexpr float slideDuration = 0.5f;
    static constexpr float resizeBtnHeight = 22.0f;
    static constexpr float titleHeight = 70.0f;
    // The least side of the panel's round buttons, scene units: a finger's tap.
    static constexpr float minButtonSide = 44.0f;
    static constexpr float pauseFadeDuration = 0.3f;
    static constexpr float fontSizeMulMin = 0.62f;
    static constexpr float fontSizeMulMax = 1.5f;
    // The factor by which the extended panel (the lesson information screen's sheet) draws
    // every text larger than the chosen font size, the same for every lesson: at the 7-12 year
    // olds' default size its headings ("Key verse:") reach 28 units and the verses 31 (14 and
    // 15 px on a 640x360 phone). The compact panel over a task keeps the chosen size.
    static constexpr float readingScale = 1.45f;
    // Seconds after the last plus or minus press before the zoom buttons close.
    static constexpr float fontZoomCloseTime = 2.0f;
    static constexpr std::string_view fontSizePreference = "bibleFontSizeMul";
    // The answer area height that stands for "no task screen" (CreateObj).
    static constexpr float noTaskScreen = -1.0f;
    // The answer strip counted without a task screen, scene units.
    static constexpr float answerAreaWithoutScreen = 200.0f;

    // A showing began (Shown): the navigation bar owner subscribes its buttons for the panel
    // (calling OnNaviButton with the button type's name) without replacing the bar's own
    // navigation; the second signal ends that when the panel is destroyed.
    static inline engine::Signal<BibleHintPanel&> naviButtonsSubscribeRequested;
    static inline engine::Signal<BibleHintPanel&> naviButtonsUnsubscribeRequested;

    // The panel, created on first use (nullptr without a world); a second panel added anywhere
    // destroys its own object.
    static BibleHintPanel* Instance();
    static bool IsInstance();
    static void DestroyInstance();

    // Builds the panel once under parentTrf (nothing when built): centred at posY, height high,
    // hidden. answerAreaHeight is the task screen's answer strip above the panel (0 when the
    // screen has none); without a task screen (below 0) the strip counts as 200 units.
    void CreateObj(engine::Object* parentTrf, float posY, float height, const engine::Color& backgrdColor,
                   int flags, float answerAreaHeight = noTaskScreen);
    // The first text between "{" and "}" (a hint's or clue's Bible reference); "" when none.
    static std::u16string FirstReference(std::u16string_view text);
    // Fills the panel with the lesson's key verses and bibleTexts; the passage to mark is the
    // first Bible hint of the lesson scene's task (Task::CurrentTask), its reference the hint's
    // first "{...}".
    void SetBibleTexts(const std::vector<BibleVerse>& bibleTexts);
    // The same with the lesson's key verses and a given passage to find and mark (textForSearch)
    // and a hint reference to match (refForSearch).
    void SetBibleTexts(const std::vector<BibleVerse>& bibleTexts, std::u16string_view textForSearch,
                       std::u16string_view refForSearch);
    void SetBibleTexts(const std::vector<BibleVerse>& bibleTexts, const std::vector<BibleVerse>& keyVerses,
                       std::u16string_view textForSearch, std::u16string_view refForSearch);
    // Builds the text view again for this text (also after a font size change) and marks
    // textForHighlight in it; a passage not (completely) found is a "NoMatchInBibleText" warning.
    void UpdateText(std::u16string_view text, std::u16string_view textForHighlight);
    // Inline pictures for the next text build: loaded now, each a sprite named after its key.
    void AddImagesToText(const std::vector<ImageItem>& images);

    void ShowPanel(float duration) override;
    void HidePanel(float duration) override;
    void EnableBibleIcon(bool enable);
    void ResizePanel(SizeState newState);
    void SetSize(engine::Vec2 value) override;
    engine::Vec2 Size() const override { return size; }
    bool Extended() const { return sizeState == SizeState::Extend; }
    bool IsHidden() const { return state == StateOfShow::Hidden; }
    int Flags() const { return flags; }
    // Enables the resize button at scale 1, or disables it and shrinks it away.
    void EnableResizeBtn(bool enable);
    // World position of the Bible icon; zero without it.
    engine::Vec3 BibleIconPos() const;
    // The rectangle left of the icon that speech bubbles keep clear of.
    engine::Rect GetBibleIconLeftEdgePos() const;
    void SetPause(bool value);
    bool IsPaused() const { return isPause; }
    // The icon was pulled: the panel opens with the reason "pullTab"; the icon ignores further
    // clicks until the panel is hidden again.
    void OnBibleIconClick();
    // The close button: the due event is sent ("panelClose") and the panel slides out.
    void OnCloseClick();
    // A navigation-bar button pressed while the bar reports to the panel sends the showing's due
    // event ("navigation:" + name); nothing when none is due.
    void OnNaviButton(std::string_view buttonTypeName);
    // A Bible link tapped in a text (the panel listens while it is the instance): inside a lesson
    // scene with a lesson, the panel opens with the reason "link" over slideDuration and shows the
    // lesson's texts with the current task's hint of that reference marked; otherwise nothing.
    void OnLinkClick(std::u16string_view searchText, std::u16string_view reference);

    // ---- player ----
    // The player's buttons: 0 play or pause, -1 previous and +1 next voice-over part; ignored
    // while paused or without a play button.
    void OnClickPlayBtn(int id);
    // Plays or pauses the Bible voice-over (fade in seconds); a pause rewinds to the hint's span
    // start when near its end, else by pauseFadeDuration.
    void PlayVoiceoverBv(bool play, float fadeDuration);
    // Loads part i's voice-over (a part without one keeps the audio loaded), playing it once
    // loaded and scrolling to it when asked.
    void LoadVoicoverForBiblePart(int i, bool playAfterLoad, bool scrollToVoiceover);
    // Nearest part below (above) i with a voice-over; -1 (0) when none.
    int PrevVoiceoverPart(int i) const;
    int NextVoiceoverPart(int i) const;
    void ShowPlayerButtons(bool show);
    // Scrolls the text so that part i stands at the top (only when the text is taller than the
    // view).
    void ScrollToBiblePart(int i);
    // The part of the first paragraph with marks; -1 without view or marks.
    int GetBiblePartIdxFromSelection() const;

    // ---- font ----
    // The font buttons: 0 opens the zoom buttons, +1 and -1 change the multiplier by 0.05.
    void OnClickFontBtn(int id);
    float FontSizeMultiplyer() const { return fontSizeMultiplyer; }
    bool FontZoomOpen() const { return fontZoom; }

    const std::u16string& Text() const { return txt; }
    const std::u16string& TextForHighlight() const { return txtForHighlight; }
    const std::vector<BiblePart>& Parts() const { return bibleParts; }
    int BiblePartIdx() const { return biblePartIdx; }
    float VoStart() const { return voStart; }
    float VoEnd() const { return voEnd; }
    const std::string& AudioPath() const { return audioPath; }
    bool IsPlayingBv() const { return isPlayingBv; }
    bool HasVoiceover() const { return _hasVoiceover; }
    // Seconds the Bible voice-over was listened to in this panel.
    float VoListenTime() const { return _voListenTime; }
    // The height of the strip along the panel's bottom edge that holds the bar's buttons and the
    // resize handle, scene units: the handle's resizeBtnHeight, or a button's side where that is
    // more; the text view and the panel's own tap area end above it.
    static float BottomStrip();
    // The size the text view is (to be) built and resized with.
    engine::Vec2 TextViewSize() const;
    // The Bible icon's x on the open panel (panel units; the panel stands at the screen's middle).
    float ShownIconX() const;
    // The hidden panel's icon x, local to the panel: out of its left edge, so the whole round tab
    // shows inside the screen's right edge, as far from it as the navigation bar's outermost
    // buttons are.
    float BibleIconHiddenPos() const;
    TextViewer* GetTextViewer() const { return textViewer.Get(); }
    ButtonS_UI* PlayButton() const { return playBtn.Get(); }
    ButtonS_UI* PrevButton() const { return prevBtn.Get(); }
    ButtonS_UI* NextButton() const { return nextBtn.Get(); }
    ButtonS_UI* CloseButton() const { return closeBtn.Get(); }
    ButtonS_UI* FontButton() const { return fontInBtn.Get(); }
    ButtonS_UI* MinusButton() const { return fontOutBtn.Get(); }
    ButtonS* ResizeButton() const { return resizeBtn.Get(); }
    ButtonS* BibleIconButton() const { return bibleIconBtn.Get(); }

    Task* currTask = nullptr;
    // Why the panel was opened ("auto", "hint", "link", "pullTab"); "" while hidden.
    std::string openReasonTag;
    // Raised each time the panel is shown; subscriptions end with their owner.
    engine::Signal<> onPanelShown;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnStateChanged(StateOfShow value);
    void SendStat(std::string_view exitReason);
    void AppendVerses(const std::vector<BibleVerse>& verses, int& lines, int& nonEmpty);
    void AppendMissingPassage(int& lines);
    // The row of the lesson's title at the panel's top, with the lesson's icon (iconPath, a
    // storage path; none when empty) loaded in the background.
    void CreateTitle(std::u16string_view caption, const std::string& iconPath);
    void CreateCloseButton();
    void CreateBottomBar();
    void CreateBibleIconButton();
    // The plate behind the hidden icon, from the icon to beyond the screen's right edge: the
    // panel's pull tab, so that the icon reads as the handle of the panel waiting off screen.
    void CreateIconTab(const engine::Color& backgrdColor);
    // The icon's colour; the tab takes its alpha.
    void SetIconColor(const engine::Color& color);
    void CreateLines();
    ButtonS_UI* CreateSmallButton(engine::Object& parent, engine::Vec3 at, ButtonTypes type,
                                  ButtonColors color, int id, float colliderGrow, float colliderShiftX);
    void Place();
    // The bottom bar's y on the panel: the middle of the bottom strip and the half padding unit
    // below it.
    float BarY() const;
    void ToggleSize();
    void ZoomButtons(bool open);
    void OnPartEnded();
    // Play or Pause on the play button (its icon changes in an animation of its own).
    void ShowOnPlayButton(ButtonTypes type);
    // Builds the text view again at the panel's size; a text that fits stands at its top.
    void RebuildText();
    void ReadFontSizeMultiplyer();
    std::shared_ptr<Lesson> PanelLesson() const;
    int TaskId() const;

    static inline engine::Handle<BibleHintPanel> instance;

    int flags = None;
    engine::Vec2 size{0.0f};
    engine::Vec2 defaultSize{0.0f};
    engine::Vec2 extendedSize{0.0f};
    float defaultPanelPosY = 0.0f;
    // The task screen's answer area height; answerAreaWithoutScreen without a screen.
    float answerStrip = answerAreaWithoutScreen;
    SizeState sizeState = SizeState::Compact;
    engine::Handle<PelSprite> panelSpr;
    engine::Handle<ButtonS> panelAsButton;
    engine::Handle<PelSprite> bibleIconSpr;
    engine::Handle<ButtonS> bibleIconBtn;
    // The tab's plate and its rim (the rim the plate's parent), children of the panel's object.
    engine::Handle<PelSprite> iconTab;
    engine::Handle<PelSprite> iconTabRim;
    engine::Handle<engine::Object> titleRow;
    engine::Handle<ButtonS_UI> closeBtn;
    engine::Handle<ButtonS> resizeBtn;
    engine::Handle<engine::Object> bottomBar;
    engine::Handle<engine::Object> buttonsPanel;
    engine::Handle<ButtonS_UI> playBtn;
    engine::Handle<ButtonS_UI> prevBtn;
    engine::Handle<ButtonS_UI> nextBtn;
    engine::Handle<engine::Object> fontSizePanel;
    engine::Handle<ButtonS_UI> fontInBtn;
    engine::Handle<ButtonS_UI> fontOutBtn;
    engine::Handle<engine::Object> line1;
    engine::Handle<engine::Object> line2;
    engine::Handle<TextViewer> textViewer;
    // The inline pictures by their keys, kept across the rebuilds of the view.
    std::vector<std::pair<std::string, engine::Handle<engine::Object>>> imageItems;
    engine::TweenHandle dofadeCo;
    float bibleIconSize = 0.0f;
    bool isPause = false;
    bool wasHidden = true;
    bool sendStat = false;
    bool naviSubscribed = false;
    float showTime = -1.0f;
    float fontSizeMultiplyer = -1.0f;
    bool showZoom = false;
    bool fontZoom = false;
    float fontZoomTime = 0.0f;
    std::u16string txt;
    std::u16string txtForHighlight;
    std::vector<BiblePart> bibleParts;
    int biblePartIdx = -1;
    std::string audioPath;
    std::string audioPathLast;
    // Serial of the latest recording request.
    int audioRequest = 0;
    bool isPlayingBv = false;
    ButtonTypes playBtnShows = ButtonTypes::Play;
    // A pause is fading out; the span check waits for it.
    bool fadingOut = false;
    float voStart = 0.0f;
    float voEnd = 0.0f;
    bool _hasVoiceover = false;
    float _voListenTime = 0.0f;
    float startTime = 0.0f;
};

} // namespace pelluvia
