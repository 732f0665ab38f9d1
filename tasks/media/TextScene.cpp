/*
 * Puts up pages of text: a scrolled list of plain lines or tappable lessons, with a search field
 * if asked for, or a verse with its reference. The factories make the object, its panel and the
 * TextScene component, then run CreateBaseObj before content goes in. The scrolled content hangs
 * on one root, oTextsScrolled, which a search destroys and builds again from the full list the
 * page keeps. Awake hides the score panels, and Close gives them back, asks for the lesson objects
 * to be shown and destroys the page. A tap on a lesson reaches the subscriber through onClick with
 * that lesson's id.
 */
#include "tasks/media/TextScene.h"

#include "app/BackController.h"
#include "app/ColorUtils.h"
#include "app/TextUtils.h"
#include "scores/DiamondScorePanel.h"
#include "scores/ScorePanel.h"
#include "scores/StarScorePanel.h"
#include "settings/Settings.h"
#include "storage/Storage.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/ButtonS.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelInputText.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Canvas.h"
#include "engine/render/Texture.h"
#include "engine/text/Culture.h"
#include "engine/text/Utf.h"

#include <cmath>
#include <utility>

namespace pelluvia
{

namespace
{

// Cuts `cut` UTF-16 units off the end and appends `tail` while the text is wider than
// maxWidth; a text too short to cut further stays as it is.
void ShortenToWidth(IPelText& text, std::u16string shown, float maxWidth, std::size_t cut,
                    std::u16string_view tail)
{
    text.SetText(std::u16string_view(shown));
    // Each pass after the first also takes off the tail added before, so tail must be shorter than
    // cut or the text would stop shrinking. With a cut of 2 and a one-unit ellipsis, "abcdef"
    // becomes "abcd…" and then "abc…".
    while (text.PreferredWidth() > maxWidth && shown.size() > cut)
    {
        shown = shown.substr(0, shown.size() - cut) + std::u16string(tail);
        text.SetText(std::u16string_view(shown));
    }
}

// ё and Ё read as е and Е.
std::u16string FoldYo(std::u16string text)
{
    for (char16_t& c : text)
    {
        if (c == u'\u0451')
            c = u'\u0435';
        else if (c == u'\u0401')
            c = u'\u0415';
    }
    return text;
}

// The pivot at the upper left makes a position given by the caller that of the text's upper left
// corner. The container's height is a fixed 30, so callers that need the real height ask for
// PreferredHeight once the text is set.
IPelText* CreateListText(engine::Object& parent, std::string name, float width, int size,
                         PelluviaColors color, bool isCanvas)
{
    IPelText* text = UTextCreate::CreateUiTextGO(&parent, std::move(name), isCanvas);
    if (!text) return nullptr;
    text->SetColor(ColorUtils::Theme(color));
    text->SetPivot({0.0f, 1.0f});
    text->SetAlignment(0);
    text->SetTextContainerSize({width, 30.0f});
    text->SetVerticalOverflow(1);
    text->FontSize(static_cast<float>(size));
    return text;
}

} // namespace

// ---- factories ----

void TextScene::AddPanel(engine::Object& page, engine::Vec2 panelSize, bool circlePanel)
{
    engine::Object* panel =
        circlePanel
            ? TaskUtils::CreateCustomPanel(&page, {0.0f, 0.0f, 0.0f}, panelSize, "panelCircle", 1.0f)
            : TaskUtils::CreatePanel(&page, {0.0f, 0.0f, 0.0f}, panelSize, 0.8f, PelluviaColors::White, 0);
    if (panel) panel->SetName("Panel");
}

TextScene* TextScene::CreatePage(engine::Vec3 lpos, engine::Vec2 panelSize, bool circlePanel)
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    // The page goes under oObjects because OpenPage looks for open pages among that object's
    // children.
    engine::Object& page = world->CreateObject("TextScene", PelluviaController::oObjects.Get());
    page.SetLocalPosition(lpos);
    AddPanel(page, panelSize, circlePanel);
    return &page.AddComponent<TextScene>();
}

TextScene* TextScene::CreateCustomArea(std::string scrollName, engine::Object* parentTrf, engine::Vec3 lpos,
                                       engine::Vec2 sizeA, std::string sTitle, bool isPlayButton)
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    // The area's own object is created without a parent; parentTrf is only handed on to
    // CreateBaseObj.
    TextScene& scene = world->CreateObject(scrollName).AddComponent<TextScene>();
    scene.BuildCustomArea(std::move(scrollName), parentTrf, lpos, sizeA, std::move(sTitle), isPlayButton);
    return &scene;
}

void TextScene::BuildCustomArea(std::string scrollName, engine::Object* parentTrf, engine::Vec3 lpos,
                                engine::Vec2 sizeA, std::string sTitle, bool isPlayButton)
{
    const float p = PelluviaController::padding;
    // A size of zero in both directions asks for the whole screen less one padding on every side.
    // A size with just one zero is taken as it stands.
    if (sizeA == engine::Vec2(0.0f))
        sizeA = {PelluviaController::ScreenWidth - 2.0f * p, PelluviaController::ScreenHeight - 2.0f * p};
    AddPanel(GetObject(), sizeA, false);
    CreateBaseObj(std::move(scrollName), parentTrf, lpos, sizeA, std::move(sTitle), isPlayButton, false,
                  false, true, false, {});
}

TextScene* TextScene::CreateTextScene(std::string_view name, std::string_view sTitle,
                                      const std::vector<InfoItem>* infoItems, int itemFontSize,
                                      float itemStep, bool isSearch)
{
    if (!infoItems) return nullptr;
    const float p = PelluviaController::padding;
    const bool newNavi = PelluviaController::IsNewNavi;
    // The factor is shared by two opposite sides: 1.6 leaves 0.8 of a padding on each side of a
    // centred panel, 2.0 leaves a whole one.
    const float k = newNavi ? 1.6f : 2.0f;
    const engine::Vec2 panelSize{PelluviaController::ScreenWidth - k * p,
                                 PelluviaController::ScreenHeight - k * p};
    const engine::Vec3 lpos{0.0f, 0.0f, -300.0f};
    TextScene* scene = CreatePage(lpos, panelSize, newNavi);
    if (!scene) return nullptr;
    // Set before CreateBaseObj, which receives it below; CreateSearchPanel reads the same values
    // again to place the field under the title.
    if (isSearch) scene->titleProp = {4.0f * p, 4.0f * p};
    scene->CreateBaseObj(std::string(name), PelluviaController::oObjects.Get(), lpos, panelSize,
                         std::string(sTitle), false, true, false, true, true,
                         isSearch ? scene->titleProp : TitleProp{});
    if (isSearch) scene->CreateSearchPanel(nullptr, state.lastSearchText);
    // The page keeps the whole list, not the filtered one, so that a later search can bring back
    // lessons an earlier one left out. The caller's list is not needed after this call.
    scene->alllessonsInfoList = *infoItems;
    // Only a page with the search field is filtered: the search drops plain lines, which would
    // empty the how-to and about pages after any lesson search.
    if (!isSearch || state.lastSearchText.empty())
    {
        scene->AddTextInfoObjects(infoItems, itemFontSize, itemStep);
    }
    else
    {
        const std::vector<InfoItem> found =
            FilterLessonsList(scene->alllessonsInfoList, state.lastSearchText);
        scene->AddTextInfoObjects(&found, itemFontSize, itemStep);
    }
    scene->SetBoxColliders(panelSize);
    scene->ShowLessonObj(false);
    return scene;
}

TextScene* TextScene::CreateBibleTextScene(std::string_view nameScene, std::string_view sTitle,
                                           std::string_view sVerse, std::string_view sReference)
{
    const float p = PelluviaController::padding;
    const engine::Vec2 panelSize{PelluviaController::ScreenWidth - 2.0f * p,
                                 PelluviaController::ScreenHeight - 2.0f * p};
    const engine::Vec3 lpos{0.0f, 0.0f, -410.0f};
    TextScene* scene = CreatePage(lpos, panelSize, false);
    if (!scene) return nullptr;
    scene->CreateBaseObj(std::string(nameScene), PelluviaController::oObjects.Get(), lpos, panelSize,
                         std::string(sTitle), false, true, false, true, false, {});
    scene->AddTextVerseObjects(sVerse, sReference);
    scene->SetBoxColliders(panelSize);
    scene->ShowLessonObj(false);
    return scene;
}

TextScene* TextScene::OpenPage(std::string_view name)
{
    const engine::Object* objects = PelluviaController::oObjects.Get();
    if (!objects) return nullptr;
    const auto& children = objects->Children();
    // Walks from the last child to the first, so of several matching pages the one furthest down
    // the list of children wins. An empty name matches a page of any name.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        engine::Object& child = **it;
        if (!name.empty() && child.Name() != name) continue;
        // A closing page can still be among the children, so one that is already being destroyed
        // is passed over and the search goes on to the pages before it.
        if (TextScene* page = child.GetComponent<TextScene>(); page && !page->IsBeingDestroyed()) return page;
    }
    return nullptr;
}

// ---- search ----

std::vector<TextScene::InfoItem> TextScene::FilterLessonsList(const std::vector<InfoItem>& lessonInfo,
                                                              std::string_view searchText)
{
    const std::string language = Settings::Language();
    const bool fold = language == "ru";
    // The search text and the lesson's fields go through the same steps, or equal words would not
    // meet. In Russian "Ёлка" becomes "ёлка" and then "елка", so typing either letter finds it; in
    // other languages the letters stay distinct.
    const auto prepare = [&](std::string_view text)
    {
        std::u16string lower = engine::Culture::ToLower(engine::Utf::ToUtf16(text), language);
        return fold ? FoldYo(std::move(lower)) : lower;
    };
    const std::u16string wanted = prepare(searchText);
    const auto holds = [&](std::string_view field)
    { return prepare(field).find(wanted) != std::u16string::npos; };

    std::vector<InfoItem> kept;
    for (const InfoItem& item : lessonInfo)
    {
        const LessonInfo* lesson = std::get_if<LessonInfo>(&item);
        // Plain lines have no fields to search and are dropped even when the search text is empty.
        if (!lesson) continue;
        // One field that contains the text anywhere is enough. An empty search keeps every lesson,
        // which is how clearing the field restores the list.
        if (wanted.empty() || holds(lesson->title) || (!lesson->mrLabel.empty() && holds(lesson->mrLabel)) ||
            holds(lesson->groupTitle) || holds(lesson->bibleRefs))
            kept.push_back(item);
    }
    return kept;
}

void TextScene::CreateSearchPanel(engine::Object* parentTrf, std::string_view defText, std::string_view)
{
    const float p = PelluviaController::padding;
    const float W = scrollViewSize.x;
    const float fieldHeight = titleProp.titleExtAreaHeight - p;
    const float fieldY = size.y / 2.0f - p - titleProp.titleHeight;
    engine::Object* parent = parentTrf ? parentTrf : &GetObject();
    // The field is 4 paddings narrower than the view and shifted left by 2, so its left end stays
    // on the view's edge and all the spare room is on the right, where the button goes.
    PelInputText* field =
        PelInputText::CreateNewObj("PelInputText", parent, {W - 4.0f * p, fieldHeight},
                                   {-2.0f * p, fieldY, -p}, 1, false, 24.0f, PelInputText::None);
    if (!field) return;
    pelInputText = *field;
    field->SetCharCountMax(15);
    field->SetText(engine::Utf::ToUtf16(defText));
    field->SetColorScheme(PelluviaController::defaultBlackColor, {0.8f, 1.0f, 0.8f, 1.0f},
                          {0.0f, 1.0f, 1.0f, 1.0f});
    field->SetCursorStatus(field->Text().empty(), 0.0f, -1);
    field->ActivateCursor();

    // The button is 3.5 paddings wide and centred 1.75 in from the view's right edge, so it ends
    // on that edge and leaves half a padding between itself and the field.
    const float side = 3.5f * p;
    ButtonS_UI* button =
        ButtonS_UI::CreateButtonS(parent, {W / 2.0f - 1.75f * p, fieldY - fieldHeight / 2.0f, -p},
                                  Storage::GetTextureFromPath("Textures/find_btn1"), false, {side, side},
                                  engine::Color(0.0f, 0.0f, 0.0f, 0.0f), "", 0.0f);
    if (!button) return;
    button->GetObject().SetName("btnSearch");
    button->SubscribeOnButtonClick(*this, ButtonS::IdHandler([this](int) { OnClickFindBtn(); }));
}

PelInputText* TextScene::InputText() const
{
    return pelInputText.Get();
}

void TextScene::OnClickFindBtn()
{
    // One search at a time: taps during its wait are dropped, and so are the calls OnUpdate
    // repeats on each update while the field is empty and the last search is not.
    if (SearchTextCo.IsRunning()) return;
    SearchTextCo = StartRoutine(SearchText());
}

engine::Routine TextScene::SearchText()
{
    PelInputText* field = pelInputText.Get();
    // The text is copied before the wait, so typing meanwhile does not change this search, and the
    // field itself is not touched again after the wait.
    const std::string searched = field ? engine::Utf::ToUtf8(field->Text()) : std::string();
    if (field) field->CloseKeyb();
    // The old list goes before the wait and its handle is emptied, so the page shows no stale
    // results while the new ones are due.
    TaskUtils::DestroyTrf(oTextsScrolled.Get());
    oTextsScrolled = {};
    co_await engine::WaitSeconds(searched.empty() ? 0.01f : 0.1f);
    const std::vector<InfoItem> found = FilterLessonsList(alllessonsInfoList, searched);
    // The font size and step are those stored by the previous AddTextInfoObjects call, so the
    // results look like the list they replace.
    AddTextInfoObjects(&found, fontSize, verticalStep);
    // Stored only once the list is rebuilt. After a cleared field it becomes empty too, which
    // stops OnUpdate from asking again.
    state.lastSearchText = searched;
    SearchTextCo = {};
}

void TextScene::OnUpdate()
{
    PelInputText* field = pelInputText.Get();
    // Pages without a search field have nothing to do on an update.
    if (!field) return;
    field->UpdateInputText();
    // Clearing the field shows the whole list again.
    if (field->Text().empty() && !state.lastSearchText.empty()) OnClickFindBtn();
}

// ---- content ----

engine::Object& TextScene::NewTextsScrolled()
{
    // The root's origin is the middle of the scroll view's top edge: content runs down from y = 0
    // into negative values, and x goes from -W/2 to W/2. An earlier root is not destroyed here,
    // only its handle is replaced, so code that redraws must destroy the old one first.
    engine::Object& scrolled = GetWorld().CreateObject("oTextsScrolled", &GetObject());
    scrolled.AddComponent<engine::Canvas>();
    scrolled.SetLocalPosition({0.0f, scrollViewYpos + scrollViewSize.y / 2.0f, -4.0f});
    oTextsScrolled = scrolled;
    return scrolled;
}

void TextScene::AddTextsScroller(float contentHeight, bool isTopProtect)
{
    engine::Object* scrolled = oTextsScrolled.Get();
    if (!scrolled) return;
    AddScroller(*scrolled, scrollViewSize, true, isTopProtect, 0.0f);
    if (ScrollingHelper* helper = Scroll())
    {
        helper->UpdateContentSize({scrollViewSize.x, contentHeight}, true);
        helper->SetSliderBtnOffset(sliderOffset);
    }
    if (auto* collider = scrolled->GetComponent<engine::BoxCollider2D>())
    {
        // Widens the touch area to the right only, over the slider: growing the width by the
        // offset and moving the centre by half of it keeps the left edge in place. A width of 400
        // with an offset of 20 reaches from -200 to 220.
        collider->size.x += sliderOffset;
        collider->offset.x += sliderOffset / 2.0f;
    }
    if (auto* canvas = scrolled->GetComponent<engine::Canvas>()) canvas->overrideSorting = true;
}

void TextScene::AddTextVerseObjects(std::string_view text, std::string_view reference)
{
    verseStr = std::string(text);
    referStr = std::string(reference);
    const float p = PelluviaController::padding;
    const float W = scrollViewSize.x;
    const float H = scrollViewSize.y;
    engine::Object& scrolled = NewTextsScrolled();

    float verseHeight = 0.0f;
    if (IPelText* verse = UTextCreate::CreateUiTextGO(&scrolled, "oVerseTextUI", false))
    {
        // With the pivot at the top centre the verse hangs down from the root's origin, whatever
        // its length.
        verse->SetPivot({0.5f, 1.0f});
        verse->SetTextContainerSize({0.9f * W, H});
        verse->SetVerticalOverflow(1);
        verse->FontSize(24.0f);
        verse->SetLineSpacing(1.2f);
        verse->SetColor(ColorUtils::Theme(PelluviaColors::Black));
        verse->SetAlignment(0);
        verse->SetText(std::u16string_view(TextUtils::Trim(engine::Utf::ToUtf16(text))));
        // Read after the width, font, spacing and text are set, because the reference is placed by
        // this height. It stays 0 if no verse text could be made, and the reference then moves up.
        verseHeight = verse->RenderedHeight();
    }
    float referenceHeight = 0.0f;
    if (IPelText* refer = UTextCreate::CreateUiTextGO(&scrolled, "oVerseTextRef", false))
    {
        refer->SetTextContainerSize({0.9f * W, 50.0f});
        refer->SetColor({0.6f, 0.6f, 0.6f, 1.0f});
        refer->SetAlignment(8);
        refer->Object().SetLocalPosition({0.0f, -verseHeight - p, -1.0f});
        refer->FontSize(20.0f, 15.0f);
        refer->SetText(reference);
        referenceHeight = refer->RenderedHeight();
    }
    // With a padding of 10, a verse 120 high and a reference 20 high, the reference is placed at y
    // = -130 and the content is 180 high.
    AddTextsScroller(verseHeight + referenceHeight + 4.0f * p, false);
}

void TextScene::AddTextInfoObjects(const std::vector<InfoItem>* lessonInfo, int itemFontSize, float itemStep)
{
    if (!lessonInfo) return;
    // Kept for SearchText, which builds the list again without being given the size and step.
    fontSize = itemFontSize;
    verticalStep = itemStep;
    TaskUtils::DestroyTrf(oTextsScrolled.Get());
    engine::Object& scrolled = NewTextsScrolled();

    const float p = PelluviaController::padding;
    const float W = scrollViewSize.x;
    const float f = static_cast<float>(itemFontSize);
    const float cw = std::floor(W - 3.0f * p);
    // Slightly less than the container's width, so a shortened line stops short of its edge. With
    // W = 400 and a padding of 10 the container is 370 wide and the limit 360.75.
    const float maxWidth = 0.975f * (W - 3.0f * p);
    const int groupFont = static_cast<int>(std::floor(1.3f * f));
    const int refFont = static_cast<int>(std::floor(0.76f * f));
    // The height used so far, a positive number; each header and row is placed at minus this value
    // and then adds its own share.
    float s = 0.0f;
    std::string lastGroup;

    for (const InfoItem& item : *lessonInfo)
    {
        const LessonInfo* lesson = std::get_if<LessonInfo>(&item);
        // A header is due whenever the group differs from the last lesson's, so lessons of one
        // group must stand together or the header is repeated. Lessons at the start with an empty
        // group title get none.
        if (lesson && lesson->groupTitle != lastGroup)
        {
            if (IPelText* header =
                    CreateListText(scrolled, "groupText", cw, groupFont, PelluviaColors::TextDefault, false))
            {
                header->SetText(lesson->groupTitle);
                header->Object().SetLocalPosition({p / 2.0f - W / 2.0f, -2.0f * p - s - f, -2.0f});
                // A header takes its own height plus 5 paddings, but at least a row and 3
                // paddings. With a padding of 10, a step of 60 and a header 30 high, that is the
                // larger of 80 and 90.
                s += std::max(header->PreferredHeight() + 5.0f * p, 3.0f * p + itemStep);
            }
            lastGroup = lesson->groupTitle;
        }

        engine::Object* icon =
            TaskUtils::CreateSpriteFromCollection("textItemContainer", &scrolled, {2.0f * p, 2.0f * p},
                                                  "Icon1Collection", "icon-star-gold", 0.0f, 4, false, true);
        // The text, the touch box and the button all hang on the icon, so without it the item is
        // left out and takes no height.
        if (!icon) continue;
        icon->SetLocalPosition({p - W / 2.0f, -2.0f * p - s, -1.0f});
        IPelText* text =
            CreateListText(*icon, "itemText", cw, itemFontSize, PelluviaColors::TextDefault, false);
        if (!text) continue;
        text->Object().SetLocalPosition({1.9f * p, f / 2.0f + 0.4f * p, -2.0f});

        if (!lesson)
        {
            text->SetText(std::get<std::string>(item));
        }
        else
        {
            std::u16string title = engine::Utf::ToUtf16(lesson->title);
            // A title must stay on one line to be measured and cut by width, so "Noah\nThe Ark"
            // becomes "Noah – The Ark". The search resumes after the three units just put in.
            for (std::size_t at = title.find(u'\n'); at != std::u16string::npos; at = title.find(u'\n', at))
            {
                title.replace(at, 1, u" \u2013 ");
                at += 3;
            }
            if (!lesson->mrLabel.empty()) title = engine::Utf::ToUtf16(lesson->mrLabel) + u" : " + title;
            text->SetHorizontalOverflow(1);
            // The label was put in front first, so cutting from the end takes the title's last
            // letters before it.
            ShortenToWidth(*text, std::move(title), maxWidth, 2, u"\u2026");
            if (!lesson->bibleRefs.empty())
                if (IPelText* desc =
                        CreateListText(*icon, "itemDesc", cw, refFont, PelluviaColors::TextAlternative, true))
                {
                    desc->SetRichText(true);
                    desc->SetHorizontalOverflow(1);
                    desc->Object().SetLocalPosition({1.9f * p, -f / 2.0f, -2.0f});
                    // The closing tag must survive each cut, so it is removed and added again with
                    // the ellipsis. From "<i>Gen 1</i>" the first pass takes 6 units and gives
                    // "<i>Gen…</i>", the next "<i>Ge…</i>": 6 off and 5 on, one letter less each
                    // time.
                    ShortenToWidth(*desc, u"<i>" + engine::Utf::ToUtf16(lesson->bibleRefs) + u"</i>",
                                   maxWidth, 6, u"\u2026</i>");
                }
            if (auto* box = icon->GetComponent<engine::BoxCollider>())
            {
                // The box is set relative to the icon, which stands one padding in from the view's
                // left edge, so it covers the row from that edge to 2 paddings past the right one.
                // It is one step high, so the boxes of neighbouring rows meet without overlapping.
                box->size = {W + 2.0f * p, itemStep, 1.0f};
                box->center = {W / 2.0f, 1.5f * p - itemStep / 2.0f, 0.0f};
            }
            ButtonS& button = icon->AddComponent<ButtonS>();
            // The id is the lesson's own index, not its row, so a tap in a filtered list still
            // names the right lesson.
            button.SetId(lesson->idx);
            button.SubscribeOnButtonClick(*this,
                                          ButtonS::IdHandler([this](int id) { OnClickTextAsBtn(id); }));
        }
        // A step of 0 gives each row the height of its own text plus a padding, for lines that may
        // wrap; any other step spaces the rows evenly.
        s += itemStep != 0.0f ? itemStep : text->PreferredHeight() + p;
    }
    AddTextsScroller(s + 5.0f * p, true);
}

std::vector<ButtonS*>
TextScene::AddButtonImgObjects(const std::vector<std::shared_ptr<engine::Texture>>& buttonsImgs,
                               const std::vector<std::string>& imgNames)
{
    const float p = PelluviaController::padding;
    const float W = scrollViewSize.x;
    engine::Object& column = GetWorld().CreateObject("oButtonImgScrolled", &GetObject());
    column.SetLocalPosition({W / 2.0f, 0.0f, -1.0f});
    std::vector<ButtonS*> buttons;
    float s = 0.0f;
    for (std::size_t i = 0; i < buttonsImgs.size(); ++i)
    {
        const std::shared_ptr<engine::Texture>& picture = buttonsImgs[i];
        // A missing picture counts as zero by zero, so its button takes only the fixed 50 and the
        // padding in the column.
        const engine::Vec2 pictureSize = picture ? engine::Vec2(static_cast<float>(picture->Width()),
                                                                static_cast<float>(picture->Height()))
                                                 : engine::Vec2(0.0f);
        // The y is that of the picture's centre. With a padding of 10 and two pictures 100 high
        // the centres are at -60 and -220, which leaves 60 between the pictures for the first
        // one's caption.
        ButtonS_UI* item =
            ButtonS_UI::CreateButtonS(&column, {0.0f, -p - pictureSize.y / 2.0f - s, -1.0f}, picture, false,
                                      pictureSize, engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
        // A button that could not be made is skipped, so the returned list can be shorter than
        // buttonsImgs and its indices need not match.
        if (!item) continue;
        engine::Object& object = item->GetObject();
        object.SetName("imgItem");
        auto* collider = object.GetComponent<engine::BoxCollider2D>();
        if (!collider) collider = &object.AddComponent<engine::BoxCollider2D>();
        collider->size = 1.2f * pictureSize;
        if (IPelText* caption = UTextCreate::CreateUiTextGO(&object, "Text", false))
        {
            caption->Object().SetLocalPosition({0.0f, -55.0f, -1.0f});
            caption->SetTextContainerSize({std::floor(W - 2.0f * p), 40.0f});
            caption->FontSize(45.0f, 25.0f);
            caption->SetShadow({1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f});
            caption->SetColor({0.1f, 0.1f, 0.1f, 0.9f});
            // Captions are paired with pictures by index; a picture beyond the end of imgNames
            // gets an empty one.
            caption->SetText(i < imgNames.size() ? std::string_view(imgNames[i]) : std::string_view());
        }
        buttons.push_back(item);
        s += pictureSize.y + 50.0f + p;
    }
    // No click handler is attached here; that is left to the caller.
    return buttons;
}

// ---- opening and closing ----

void TextScene::Awake()
{
    if (DiamondScorePanel::IsInstance())
        if (DiamondScorePanel* diamonds = DiamondScorePanel::Instance())
        {
            // The mode is read before it is overwritten, for RestorePanels. A page opened over
            // another saves NEVER_VISIBLE here, so pages must close in the reverse order of
            // opening for the first modes to come back.
            ScoreBoardVisibilityMode = diamonds->CurrentVisibilityMode();
            diamonds->SetVisibilityMode(ScorePanel::NEVER_VISIBLE);
        }
    if (StarScorePanel::IsInstance())
        if (StarScorePanel* stars = StarScorePanel::Instance())
        {
            StarBoardVisibilityMode = stars->CurrentVisibilityMode();
            stars->SetVisibilityMode(ScorePanel::NEVER_VISIBLE);
        }
}

void TextScene::RestorePanels()
{
    if (DiamondScorePanel::IsInstance())
        if (DiamondScorePanel* diamonds = DiamondScorePanel::Instance())
            diamonds->SetVisibilityMode(ScoreBoardVisibilityMode);
    if (StarScorePanel::IsInstance())
        if (StarScorePanel* stars = StarScorePanel::Instance())
            stars->SetVisibilityMode(StarBoardVisibilityMode);
}

void TextScene::InitScene()
{
    ShowLessonObj(false);
}

void TextScene::ShowLessonObj(bool value)
{
    lessonObjectsShowRequested.Raise(value);
    // Hiding the lesson objects also lets the back action through again; showing them leaves that
    // flag as it is.
    if (!value) BackController::isBackPrevent = false;
}

void TextScene::ReturnToPreviousScene(float delay)
{
    // A second tap on back during the delay is ignored, so the page is closed and the top scene
    // unloaded once.
    if (closeCo.IsRunning()) return;
    closeCo = StartRoutine(Close(delay));
}

void TextScene::OnBackBtnClick(int)
{
    ReturnToPreviousScene(0.1f);
}

engine::Routine TextScene::Close(float delay)
{
    co_await engine::WaitSeconds(delay);
    // The saved modes are members of this page, so the panels are restored before it is destroyed.
    // After Destroy only a static call follows, which needs nothing from the page.
    RestorePanels();
    ShowLessonObj(true);
    GetWorld().Destroy(GetObject());
    PelluviaController::UnloadTopScene();
}

// ---- taps ----

void TextScene::SubscribeOnTextItemClick(const engine::Instance& listener, std::function<void(int)> callback)
{
    // Clearing first means there is one subscriber at a time: a new one replaces the last instead
    // of being called beside it.
    onClick.Clear();
    onClick.Subscribe(listener, std::move(callback));
}

void TextScene::OnClickTextAsBtn(int id)
{
    // A touch that is moving the list must not open the lesson under the finger.
    if (scrolling) return;
    onClick.Raise(id);
}

} // namespace pelluvia
