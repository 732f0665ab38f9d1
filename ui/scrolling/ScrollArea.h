#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

class ButtonS_UI;
class IPelText;
class ScrollingHandler;
class ScrollingHelper;

// The title of a ScrollArea (ScrollArea::TitleProp).
struct ScrollAreaTitleProp
{
    // The title box height; 0: automatic.
    float titleHeight = 0.0f;
    // Extra space below the title taken from the scroll view.
    float titleExtAreaHeight = 0.0f;
};

// The base of the app's titled pages that scroll vertically (settings, info menu, language
// selection, text pages): it builds the frame in code, the title at the top with an optional
// audio button, a thin line under it, the back and home buttons in a bottom area above a second
// line, labelled buttons stacked down the page, the vertical scroll view of the content and an
// optional click protection. Subclasses fill scrollAreaTrf, call AddScroller and override the
// three hooks. The page's origin is its centre, y up; P is PelluviaController::padding. Its own
// per-frame step runs the scroll view, then OnUpdate. Main thread only.
class ScrollArea : public PelluviaController
{
public:
    using TitleProp = ScrollAreaTitleProp;

    ScrollArea();

    float titleWidth = 0.0f;
    float audioButtonHeight = 40.0f;
    std::string titleStr;
    engine::Vec2 scrollViewSize{0.0f};
    float scrollViewYpos = 0.0f;
    engine::Vec2 size{0.0f};
    float titleBottomYPos = 0.0f;
    engine::Vec2 buttonSize{0.0f};
    float buttonShiftYpos = 0.0f;
    engine::Handle<engine::Object> scrollAreaTrf;
    float bottomAreaTopYPos = 0.0f;
    // The objects of the labelled buttons' captions, in creation order (ButtonTexts).
    std::vector<engine::Handle<engine::Object>> buttonTexts;
    int minFontSize = 100;
    int textIdx = 0;
    float sliderOffset = 0.0f;
    float shiftTitlePosY = 0.0f;
    // (0, 0, 0, 0): the theme's TextDefault.
    engine::Color titleColor{0.0f, 0.0f, 0.0f, 0.0f};
    // The title text's object (TitleText).
    engine::Handle<engine::Object> textUIScpt;
    bool scrolling = false;
    float viewHeight = 0.0f;
    // 0: computed by CreateBaseObj.
    float naviBtnPosY = 0.0f;
    float naviBtnPosX = 0.0f;
    engine::Vec2 btnWithLabelSize{0.0f};

    const std::string& Title() const { return titleStr; }
    IPelText* TitleText() const;
    // Captions of the labelled buttons still alive, in creation order.
    std::vector<IPelText*> ButtonTexts() const;
    engine::Vec2 Size() const { return size; }
    ScrollingHelper* Scroll() const { return scrollingHelper.Get(); }
    ScrollingHandler* Scroller() const { return scroller.Get(); }
    // Shows text unless it is empty; titleStr stays.
    void SetTitleText(std::string_view text);
    void CreateBaseObj(std::string scrollName, engine::Object* parentTrf, engine::Vec3 posA,
                       engine::Vec2 sizeA, std::string sTitle, bool isPlayButton, bool isBackButton,
                       bool isHomeButton = false, bool isLine = true, bool isBottomLine = false,
                       TitleProp titleProp = {});
    // A vertical scroll view with masks on scrollObj (upper anchor), masked up to the parent of
    // scrollObj's parent.
    void AddScroller(engine::Object& scrollObj, engine::Vec2 viewSize, bool isBotProtect = false,
                     bool isTopProtect = false, float contentExt = 0.0f);
    // Brings the content item at local y posY (<= 0) to the middle of the view, at once.
    void ScroolToPos(float posY);
    ButtonS_UI* AddAudioPlayButton();
    ButtonS_UI* AddBackButton();
    ButtonS_UI* AddHomeButton();
    void AddBootomLine(float bottomHeight);
    ButtonS_UI* AddAboutButton();
    // A 3D collider and a ClickProtection2d child of size, so touches do not pass the page.
    void SetBoxColliders(engine::Vec2 colliderSize);
    // Moves lpos down by buttonShiftYpos + the button height and makes a labelled button there
    // under scrollAreaTrf; OnClick gets the button object's name.
    ButtonS_UI* CreateButtonWithLabel(ButtonTypes btnType, std::string_view keyForLocalization,
                                      engine::Vec3& lpos, std::function<void(const std::string&)> OnClick,
                                      ButtonColors btnColor = ButtonColors::Blue);

    // The list's plates are a mid-tone that white reads on only with a heavy rim: every labelled
    // button's caption takes one size and near black, which reads on each plate colour at 4.5 : 1
    // or more without a rim. The size is the list's smallest fitted size (minFontSize), or less,
    // down to minOneLineCaptionSize, where that keeps every caption on one line.
    void FitListCaptions();
    // The largest size up to fontSize (size units) at which caption's text stays on one line of
    // its box; the caption is left at fontSize.
    static float OneLineCaptionSize(IPelText& caption, float fontSize);
    // 14 pixels on a 360-pixel-high phone: no caption shrinks below it to keep to one line.
    static constexpr float minOneLineCaptionSize = 28.0f;
    // Enables or disables a labelled button whose plate is listColor (Blue, Green, Yellow or Red;
    // nothing without a button). A disabled one keeps its caption whole, in near black or white,
    // whichever reads on the theme's disabled plate, and without a rim where white reads alone.
    static void ShowListButtonEnabled(ButtonS_UI* button, bool on, ButtonColors listColor);

    void Update() override;

protected:
    virtual void OnUpdate() {}
    virtual void OnBackBtnClick(int) {}
    virtual void OnClickHomeBtn(int) {}

private:
    engine::Handle<ScrollingHelper> scrollingHelper;
    engine::Handle<ScrollingHandler> scroller;
};

} // namespace pelluvia
