#include "tasks/letters/TaskFillBlanksScript.h"

#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/LetterForms.h"
#include "app/PelluviaColors.h"
#include "app/PelluviaController.h"
#include "content/LessonResult.h"
#include "content/TaskFillBlanksResult.h"
#include "content/tasks/TaskFillBlanks.h"
#include "settings/Features.h"
#include "settings/Settings.h"
#include "storage/Storage.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/TaskAreasLayout.h"
#include "app/TextUtils.h"
#include "tasks/letters/AnswerItem.h"
#include "tasks/letters/LetterTiles.h"
#include "tasks/toolkit/TaskUtils.h"
#include "tasks/toolkit/ToolkitSprites.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/drawing/CalcScaleIcon.h"
#include "ui/widgets/ClickSounds.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/text/TextMarkup.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Colored.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Color32.h"
#include "engine/render/Drawable.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/text/Culture.h"
#include "engine/text/Utf.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace pelluvia
{

namespace
{

constexpr char16_t nbsp = u'\u00A0';
constexpr float itemPosZ = -20.0f;
constexpr float dragPosZ = -60.0f;
// The word bubble over a carried picture: the height its text is fitted into, and how far its
// middle stands above the picture's top, in padding units.
constexpr float helpBubbleHeight = 45.0f;
constexpr float helpBubbleGap = 2.0f;
// The bubble is drawn up to this many times the size its text is fitted into, so that the word
// reads at a child's size rather than as a small chip; its foot stays where an unscaled
// bubble's would be.
constexpr float helpBubbleScale = 1.6f;
// How much higher a bubble drawn at `scale` stands than an unscaled one, scene units.
constexpr float HelpBubbleLift(float scale)
{
    return (scale - 1.0f) * helpBubbleHeight / 2.0f;
}
// Side of an item's count label, scene units; it sits 12 units inside the item's lower right.
constexpr float counterSize = 26.0f;
constexpr float counterInset = 12.0f;
// A blank's rim, scene units wide, in the text's colour this faint: a white blank on a pale sky
// still shows where a word goes.
constexpr float blankRimWidth = 3.0f;
constexpr float blankRimAlpha = 0.45f;
// The sentence's largest font size: 40 before, which left it a thin line across the backdrop
// where the area has room for more; the fit still brings a long text down to 15.
constexpr float textMaxFontSize = 56.0f;
// The plate under the sentence, so that it reads on any backdrop: a light cream this opaque,
// on which the white blanks still stand out, reaching this many paddings out from the lines at
// the sides and above and below.
constexpr engine::Color textPlateColor{0.99f, 0.96f, 0.88f, 0.9f};
constexpr float textPlateMarginX = 2.0f;
constexpr float textPlateMarginY = 1.0f;
constexpr engine::Color counterColor{0.82f, 0.27f, 0.16f, 1.0f};

// An entry's word arrives preprocessed for display (an ellipsis for "...", hyphens, Arabic letters
// in their presentation forms), the text's blanks as written: both are compared after the same
// preprocessing, in their base letters.
std::u16string Normalised(std::u16string_view text)
{
    std::u16string spaced(text);
    std::replace(spaced.begin(), spaced.end(), nbsp, u' ');
    const std::u16string shown = TextUtils::Trim(TextUtils::PreprocessText(spaced, Settings::Language()));
    return engine::Culture::ToUpper(LetterForms::Base(shown));
}

// The word tiles' look; their text colour is the items' text colour.
LetterTiles::Look ItemLook()
{
    LetterTiles::Look look;
    look.collection = "ButtonIconCollection";
    look.sprite = "circleR40";
    look.face = {1.0f, 0.98f, 0.92f, 1.0f};
    look.text = {0.68f, 0.24f, 0.12f, 1.0f};
    return look;
}

constexpr engine::Color faintFace{0.5f, 0.5f, 0.5f, 0.25f};
constexpr engine::Color faintText{1.0f, 1.0f, 1.0f, 0.25f};

// The object's box collider in the scene's x and y, its scale applied; empty without one.
engine::Rect SceneRect(const engine::Object& object)
{
    const auto* box = object.GetComponent<engine::BoxCollider>();
    if (!box) return {};
    const engine::Vec3 at = object.Position();
    const engine::Vec3 scale = object.LossyScale();
    const float w = box->size.x * std::abs(scale.x);
    const float h = box->size.y * std::abs(scale.y);
    return {at.x - w / 2.0f, at.y - h / 2.0f, w, h};
}

bool Overlaps(const engine::Rect& a, const engine::Rect& b)
{
    return a.width > 0.0f && b.width > 0.0f && a.x < b.x + b.width && b.x < a.x + a.width &&
           a.y < b.y + b.height && b.y < a.y + a.height;
}

// A picture item is laid out by its picture's own size in pixels, at most four times as wide as
// tall or as tall as wide round its longer side (a strip-shaped picture made a tile one pixel thin,
// the picture fitted into it); the common scale of the layout then fits all items into the
// word area.
engine::Vec2 PictureSize(const engine::Texture& picture)
{
    constexpr float most = 4.0f;
    const engine::Vec2 own{static_cast<float>(picture.Width()), static_cast<float>(picture.Height())};
    const float longer = std::max(own.x, own.y);
    return glm::max(own, engine::Vec2(longer / most));
}

} // namespace

// ---- the text ----

TaskFillBlanksScript::Parsed TaskFillBlanksScript::ParseText(std::u16string_view text)
{
    Parsed parsed;
    std::u16string stretch;
    std::size_t i = 0;
    while (i < text.size())
    {
        const std::size_t close = text[i] == u'[' ? text.find(u']', i + 1) : std::u16string_view::npos;
        if (close == std::u16string_view::npos || close == i + 1)
        {
            stretch += text[i++];
            continue;
        }
        std::u16string inner(text.substr(i + 1, close - i - 1));
        std::erase(inner, u'\u00AD');
        std::replace(inner.begin(), inner.end(), u' ', nbsp);
        Blank blank;
        if (inner.size() > 2 && inner.front() == u'(')
            if (const std::size_t end = inner.find(u')'); end != std::u16string::npos)
                blank.revealed = inner.substr(1, end - 1);
        // Round brackets are mark-up only: none of them is part of the word.
        std::erase_if(inner, [](char16_t c) { return c == u'(' || c == u')'; });
        blank.correctText = std::move(inner);
        parsed.stretches.push_back(std::move(stretch));
        stretch.clear();
        parsed.blanks.push_back(std::move(blank));
        i = close + 1;
    }
    parsed.stretches.push_back(std::move(stretch));
    return parsed;
}

bool TaskFillBlanksScript::SameWord(std::u16string_view a, std::u16string_view b)
{
    return Normalised(a) == Normalised(b);
}

// ---- creation ----

void TaskFillBlanksScript::CreateScreen()
{
    task = dynamic_cast<TaskFillBlanks*>(InitCurrentTask());
    if (!task) return;
    // The theme's colours, until the text area gives its own; revealed letters and dots are a
    // paler form of the text.
    iconSilhouettesColor = ColorUtils::Theme(PelluviaColors::White);
    blankTextureColor = iconSilhouettesColor;
    taskTextColor = ColorUtils::Theme(PelluviaColors::Black);
    blankTextColor = {std::min(1.0f, 3.0f * taskTextColor.r), std::min(1.0f, 3.0f * taskTextColor.g),
                      std::min(1.0f, 3.0f * taskTextColor.b), std::min(1.0f, 3.0f * taskTextColor.a)};
    if (task->text.empty()) Dbg::LogWarning("No task text!");
    // Without answer words there is nothing to drag: the task ends with the error dialog rather
    // than leaving the child before blanks that cannot be filled.
    if (!task->hasImagesList)
    {
        Refuse("task.fbImages == null");
        return;
    }
    if (task->fbImages.empty())
    {
        Refuse("No images!  task.fbImages.Length = 0");
        return;
    }
    if (CustomParticles* smoke = CustomParticles::CreateInstance(&GetObject(), "Textures/Particle_smoke"))
    {
        smoke->PresetSmoke();
        pEmitter = engine::Handle<CustomParticles>(smoke);
    }
    Parsed parsed = ParseText(task->text);
    stretches = std::move(parsed.stretches);
    blanks = std::move(parsed.blanks);
    // Every blank is one answer star.
    task->SetAnswerStarsCount(static_cast<int>(blanks.size()));
    if (blanks.empty())
        Dbg::LogDevWarning("Bracket pairs count  is null, the Task not init!", "No paired brackets",
                           std::to_string(task->taskId), true);
    const int level = Settings::LevelOfDifficulty();
    if ((task->onlyRightAnswersLevelUpTo >= 0 && level <= task->onlyRightAnswersLevelUpTo) ||
        Settings::IsUniversalLevel())
        taskMode = TaskMode::onlyRightAnswers;
    scoreForRightAnswer = Features::GetInt("fillblanksScore", 3);
    counterTreshold = Features::GetInt("fillblanksCounterTreshold", 1);
    for (Blank& blank : blanks)
        blank.score = scoreForRightAnswer;
    // One item per distinct entry word; a blank whose word no entry has is filled by none.
    for (const FbImage& image : task->fbImages)
    {
        // An item's word is compared with the blanks', which have no soft hyphens and keep
        // their words together.
        std::u16string word = image.word;
        std::erase(word, u'\u00AD');
        std::replace(word.begin(), word.end(), u' ', nbsp);
        if (!word.empty() && ItemOf(word) < 0)
        {
            itemWords.push_back(std::move(word));
            itemLabels.push_back(image.word);
            itemImages.push_back(image.imagePath);
            itemVoiceOvers.push_back(image.voiceOverPath);
        }
    }
    // Shown in a random order.
    if (itemWords.size() > 1)
    {
        std::vector<std::u16string> words;
        std::vector<std::u16string> labels;
        std::vector<std::string> images;
        std::vector<std::string> voiceOvers;
        for (int k : TaskUtils::RandomInt(static_cast<int>(itemWords.size())))
        {
            words.push_back(itemWords[static_cast<std::size_t>(k)]);
            labels.push_back(itemLabels[static_cast<std::size_t>(k)]);
            images.push_back(itemImages[static_cast<std::size_t>(k)]);
            voiceOvers.push_back(itemVoiceOvers[static_cast<std::size_t>(k)]);
        }
        itemWords = std::move(words);
        itemLabels = std::move(labels);
        itemImages = std::move(images);
        itemVoiceOvers = std::move(voiceOvers);
    }
    LoadTaskAreas([this](std::vector<Task::Area>& areas, engine::BoxCollider*) { SetAreas(areas); });
}

void TaskFillBlanksScript::SetAreas(std::vector<Task::Area>& areas)
{
    // By default "work" holds the items and "work2" the text; a main "work" swaps them.
    bool mainWork = false;
    for (Task::Area& area : areas)
    {
        auto* object = static_cast<engine::Object*>(area.oArea);
        if (area.name == "work")
        {
            if (!ColorUtils::IsClear(area.itemsBgColor)) iconSilhouettesColor = area.itemsBgColor;
            if (area.isMain)
            {
                textArea = object;
                textAlignment = TaskUtils::AnchorToTextAlignment(area.itemsAlignment);
            }
            else
            {
                SetWordArea(area);
            }
            mainWork = mainWork || area.isMain;
        }
        else if (area.name == "work2")
        {
            if (!ColorUtils::IsClear(area.fontColor)) taskTextColor = area.fontColor;
            if (!ColorUtils::IsClear(area.itemsBgColor)) blankTextureColor = area.itemsBgColor;
            if (!ColorUtils::IsClear(area.itemsFontColor)) blankTextColor = area.itemsFontColor;
            bibleLinkColorStr =
                ColorUtils::IsClear(area.itemsFontEffectColor)
                    ? std::string()
                    : ColorUtils::ColorToHex(engine::Color32::From(area.itemsFontEffectColor), true);
            if (area.isMain || !mainWork)
            {
                textArea = object;
                textAlignment = TaskUtils::AnchorToTextAlignment(area.itemsAlignment);
            }
            else
            {
                SetWordArea(area);
            }
        }
    }
    // Built from the colour as it now stands, with or without a text area's own: the revealed
    // letters never come out transparent.
    const std::string open(UTextCreate::ColorOpenTag());
    blankTextColorTag = open + ColorUtils::ColorToHex(engine::Color32::From(blankTextColor), true) + ">";
    clearColorTag = open + "#00ff0000>";
    if (!textArea) std::swap(textArea, itemsArea);
    // A task that names no areas gets the default two, with no alignment of their own: the
    // items and the text then stand in the middle of theirs, one centred block under the title
    // (StackDefaultAreas), and a row of items as wide as the window keeps three percent of it
    // clear of each side.
    if (TaskAreasLayout::AreDefaults(task->areas))
    {
        itemsAlignment = static_cast<int>(CalcScaleIcon::Anchor::MiddleCenter);
        textAlignment = IPelText::alignMiddleCenter;
        itemsPadding = {3.0f, 1.0f};
    }
    if (!textArea)
    {
        Refuse("TaskFillBlanks: no work area");
        return;
    }
    const engine::Handle<TaskFillBlanksScript> self(this);
    Storage::GetTextures(itemImages,
                         [self](std::vector<std::shared_ptr<engine::Texture>> textures)
                         {
                             if (TaskFillBlanksScript* screen = self.Get())
                                 screen->Build(std::move(textures));
                         });
}

void TaskFillBlanksScript::SetWordArea(const Task::Area& area)
{
    itemsArea = static_cast<engine::Object*>(area.oArea);
    itemsSpacing = area.itemsSpacing;
    itemsPadding = area.itemsPadding;
    itemsAlignment = std::clamp(area.itemsAlignment, 0, 8);
}

void TaskFillBlanksScript::Build(std::vector<std::shared_ptr<engine::Texture>> textures)
{
    textures.resize(itemWords.size());
    if (!textArea->GetComponent<engine::BoxCollider>() ||
        (itemsArea && !itemsArea->GetComponent<engine::BoxCollider>()))
    {
        Refuse("Parent must have BoxCollider!, quitting.");
        return;
    }
    if (itemsArea) BuildItems(*itemsArea, textures);
    if (!blanks.empty()) BuildText(*textArea);
    if (!LoadResult()) UpdateText();
    if (itemsArea && TaskAreasLayout::AreDefaults(task->areas)) StackDefaultAreas();
    RefreshItems();
    CreateCounters();
    SetTask();
}

void TaskFillBlanksScript::StackDefaultAreas()
{
    if (!taskTextMesh || oIcons.empty()) return;
    float itemsTop = -1e9f;
    float itemsBottom = 1e9f;
    for (const engine::Object* icon : oIcons)
    {
        const float half = LetterTiles::FaceSize(*icon).y * icon->LocalScale().y / 2.0f;
        itemsTop = std::max(itemsTop, icon->Position().y + half);
        itemsBottom = std::min(itemsBottom, icon->Position().y - half);
    }
    const std::u16string shown = taskTextMesh->Text();
    const TextBox lines = taskTextMesh->GetPhraseBounds(0, static_cast<int>(shown.size()) - 1);
    const float textTop = taskTextMesh->Object().Position().y + lines.center.y + lines.size.y / 2.0f;
    const float textHeight = lines.size.y;
    const float top = itemsArea->Position().y + engine::BoxCollider::SizeXY(itemsArea).y / 2.0f;
    const float bottom = textArea->Position().y - engine::BoxCollider::SizeXY(textArea).y / 2.0f;
    // The items and the sentence a few paddings apart, the pair in the middle of both areas: a
    // tall window then leaves no hollow between the pictures and the words they belong to.
    const float gap = 6.0f * PelluviaController::padding;
    const float total = itemsTop - itemsBottom + gap + textHeight;
    if (lines.size.y <= 0.0f || total > top - bottom) return;
    const float blockTop = (top + bottom + total) / 2.0f;
    const auto shift = [](engine::Object& area, float dy)
    {
        const engine::Vec3 at = area.Position();
        area.SetPosition({at.x, at.y + dy, at.z});
    };
    shift(*itemsArea, blockTop - itemsTop);
    shift(*textArea, blockTop - (itemsTop - itemsBottom) - gap - textTop);
}

void TaskFillBlanksScript::BuildText(engine::Object& area)
{
    const float p = PelluviaController::padding;
    const engine::Vec2 size = engine::BoxCollider::SizeXY(&area);
    taskTextMesh = UTextCreate::CreateUiTextGO(&area, "textWithBlanks", false);
    if (!taskTextMesh) return;
    taskTextMesh->SetColor(taskTextColor);
    taskTextMesh->FontSize(textMaxFontSize, 15.0f);
    if (const float spacing = PelluviaController::defaultFontLineSpacing(); spacing > 0.0f)
        taskTextMesh->SetLineSpacing(spacing);
    taskTextMesh->SetPivot({0.5f, 0.5f});
    taskTextMesh->SetAlignment(textAlignment);
    taskTextMesh->SetRichText(true);
    taskTextMesh->Object().SetLocalPosition({0.0f, 0.0f, -2.0f});
    // Three paddings clear of the area's sides: a line that starts or ends at a window's edge
    // stands off it.
    textBoxWidth = std::trunc(std::max(0.0f, size.x - 6.0f * p));
    taskTextMesh->SetTextContainerSize({textBoxWidth, std::trunc(std::max(0.0f, size.y - 2.0f * p))});
    textPlate = &GetWorld().CreateObject("textPlate", &area);
    ToolkitSprites::AddFace(*textPlate, "ButtonIconCollection", "circleR40", engine::Vec2(0.0f),
                            textPlateColor);
    for (Blank& blank : blanks)
    {
        engine::Object& box = GetWorld().CreateObject("HideBox", &area);
        box.SetTag("hidetext");
        engine::Object& face = GetWorld().CreateObject("faceSpr", &box);
        ToolkitSprites::AddFace(face, "ButtonIconCollection", "circleR40", engine::Vec2(0.0f),
                                blankTextureColor);
        LetterTiles::AddRim(
            box, {taskTextColor.r, taskTextColor.g, taskTextColor.b, blankRimAlpha * taskTextColor.a},
            blankRimWidth);
        box.AddComponent<engine::BoxCollider>();
        blank.box = &box;
    }
}

std::u16string TaskFillBlanksScript::ReplacementText(const Blank& blank) const
{
    const std::string close(UTextCreate::ColorCloseTag());
    return engine::Utf::ToUtf16(blankTextColorTag) + blank.revealed + engine::Utf::ToUtf16(clearColorTag) +
           blank.correctText.substr(std::min(blank.revealed.size(), blank.correctText.size())) +
           engine::Utf::ToUtf16(close + close);
}

void TaskFillBlanksScript::UpdateText()
{
    if (!taskTextMesh || stretches.empty()) return;
    // Where each blank's letters start in the text as set: its revealed ones, then the rest.
    struct Run
    {
        std::size_t revealed = 0;
        std::size_t revealedEnd = 0;
        std::size_t rest = 0;
        std::size_t end = 0;
    };
    std::vector<Run> runs(blanks.size());
    std::u16string text = stretches.front();
    for (std::size_t i = 0; i < blanks.size(); ++i)
    {
        const Blank& blank = blanks[i];
        Run& run = runs[i];
        // A blank not yet done keeps its rimmed box, empty or holding a word that can still be
        // taken out: a space more at either side keeps the rim off the word before it and the
        // word or mark after it. A done blank reads as plain text again.
        const bool open = !blank.isDone;
        // A blank keeps to the word before it, so it never wraps alone onto a line of its own.
        if (!text.empty() && text.back() == u' ')
        {
            text.back() = nbsp;
            if (open) text += nbsp;
        }
        const std::size_t r = std::min(blank.revealed.size(), blank.correctText.size());
        if (blank.isDone || !blank.currentText.empty())
        {
            run.revealed = text.size();
            text += blank.isDone ? blank.correctText : blank.currentText;
            run.rest = std::min(run.revealed + r, text.size());
            run.revealedEnd = run.rest;
            run.end = text.size();
        }
        else
        {
            run.revealed = text.size() + blankTextColorTag.size();
            run.revealedEnd = run.revealed + r;
            run.rest = run.revealedEnd + clearColorTag.size();
            run.end = run.rest + blank.correctText.size() - r;
            text += ReplacementText(blank);
        }
        const std::u16string& after = stretches[i + 1];
        // The word after stands two spaces off as the word before does; a mark after the blank
        // one, which keeps it to the blank as the blank keeps to the word before.
        if (open && !after.empty() && (after.front() == u' ' || TextUtils::IsPunctuationMark(after.front())))
            text += nbsp;
        if (!(i + 1 == blanks.size() && after == u" ")) text += after;
    }
    taskTextMesh->SetTextLinkColor(bibleLinkColorStr);
    taskTextMesh->SetNotBoxColliderForAllTextOnTextLink(true);
    taskTextMesh->SetText(text);
    BalanceLines();
    taskTextMesh->SetCharsInfo();
    const std::vector<int> shown = TextMarkup::ShownPositions(text, taskTextMesh->Text());
    for (std::size_t i = 0; i < blanks.size(); ++i)
        SetPosHideBox(blanks[i], {shown[runs[i].revealed], shown[runs[i].revealedEnd]},
                      {shown[runs[i].rest], shown[runs[i].end]});
    PlaceTextPlate();
}

void TaskFillBlanksScript::PlaceTextPlate()
{
    if (!textPlate || !taskTextMesh) return;
    // The lines' glyphs and the open blanks' boxes, in the text area's units; a glyph's bounds
    // come one character at a time, since a phrase's bounds are those of its first line.
    engine::Vec2 low{1e9f};
    engine::Vec2 high{-1e9f};
    const auto take = [&low, &high](engine::Vec2 centre, engine::Vec2 size)
    {
        low = glm::min(low, centre - size / 2.0f);
        high = glm::max(high, centre + size / 2.0f);
    };
    const engine::Vec3 text = taskTextMesh->Object().LocalPosition();
    const int shown = static_cast<int>(taskTextMesh->Text().size());
    for (int i = 0; i < shown; ++i)
    {
        const TextBox glyph = taskTextMesh->GetPhraseBounds(i, i);
        if (glyph.size.x > 0.0f && glyph.size.y > 0.0f)
            take(engine::Vec2(text) + engine::Vec2(glyph.center), engine::Vec2(glyph.size));
    }
    for (const Blank& blank : blanks)
        if (blank.box && !blank.isDone)
            take(engine::Vec2(blank.box->LocalPosition()), LetterTiles::FaceSize(*blank.box));
    const bool any = high.x > low.x;
    textPlate->SetActive(any);
    if (!any) return;
    const float p = PelluviaController::padding;
    const engine::Vec2 margin{textPlateMarginX * p, textPlateMarginY * p};
    if (auto* sprite = textPlate->GetComponent<engine::SlicedSprite>())
        sprite->dimensions = high - low + 2.0f * margin;
    const engine::Vec2 middle = (low + high) / 2.0f;
    // Behind the blanks' boxes, which lie just behind the text.
    textPlate->SetLocalPosition({middle.x, middle.y, text.z + 0.05f});
}

void TaskFillBlanksScript::BalanceLines()
{
    IPelText& mesh = *taskTextMesh;
    const float boxHeight = mesh.TextContainerSize().y;
    const auto layOut = [&mesh, boxHeight](float width)
    {
        mesh.SetTextContainerSize({width, boxHeight});
        mesh.ForceMeshUpdate();
    };
    layOut(textBoxWidth);
    // Only centred lines: a narrower box would move lines set flush to a side off that side.
    if (textAlignment % 3 != 1 || mesh.PreferredWidth() <= textBoxWidth) return;
    const float height = mesh.RenderedHeight();
    const float font = mesh.FontSizeUsedForBestFit();
    const auto keepsLines = [&](float width)
    {
        layOut(width);
        return mesh.RenderedHeight() <= height + 0.5f && mesh.FontSizeUsedForBestFit() >= font - 0.01f;
    };
    // In half the box the same lines could not hold a text wider than the whole box.
    float narrow = textBoxWidth / 2.0f;
    float wide = textBoxWidth;
    while (wide - narrow > 2.0f)
    {
        const float middle = (narrow + wide) / 2.0f;
        (keepsLines(middle) ? wide : narrow) = middle;
    }
    layOut(std::ceil(wide));
}

void TaskFillBlanksScript::SetPosHideBox(Blank& blank, std::pair<int, int> revealed, std::pair<int, int> rest)
{
    if (!blank.box) return;
    engine::Object& box = *blank.box;
    const bool empty = !blank.isDone && blank.currentText.empty();
    if (engine::Object* dots = box.FindChild("dots")) dots->SetActive(empty);
    // A done blank pays no more: its sign goes with its box.
    if (engine::Object* sign = box.FindChild("diamond")) sign->SetActive(!blank.isDone);
    if (blank.isDone)
    {
        box.SetPosition({0.0f, -PelluviaController::ScreenHeight, 2.0f});
        return;
    }
    const float p = PelluviaController::padding;
    const auto bounds = [this](std::pair<int, int> run)
    { return run.second > run.first ? taskTextMesh->GetPhraseBounds(run.first, run.second - 1) : TextBox{}; };
    const bool anyRest = rest.second > rest.first;
    const float d = bounds(revealed).size.x;
    // The hidden letters' bounds; a blank revealed whole measures its revealed letters.
    const TextBox hidden = bounds(anyRest ? rest : revealed);
    const float b = anyRest ? hidden.size.x : 0.0f;
    // In a right-to-left line the revealed letters stand right of the hidden ones.
    const float reading = taskTextMesh->IsRightToLeftAt(anyRest ? rest.first : revealed.first) ? -1.0f : 1.0f;
    const float h = hidden.size.y;
    const engine::Vec2 size{d + b + 0.3f * p, 1.15f * h};
    LetterTiles::SizeFace(box, size);
    if (engine::Object* face = box.FindChild("faceSpr"))
        if (auto* sprite = face->GetComponent<engine::SlicedSprite>()) sprite->SetColor(blankTextureColor);
    if (auto* collider = box.GetComponent<engine::BoxCollider>()) collider->size = {size.x, size.y, 1.0f};
    const float z = taskTextMesh->Object().LocalPosition().z + 0.01f;
    box.SetLocalPosition({hidden.center.x - (anyRest ? reading * d / 2.0f : 0.0f), hidden.center.y, z});
    const bool firstTime = !blank.isDotsReady;
    if (empty && taskMode == TaskMode::onlyRightAnswers && firstTime) CreateDots(blank, d, b, reading);
    if (Features::HasFlag("showFillblanksDiamondsX3") && blank.score >= 1 && blank.score <= 3)
        PlaceDiamond(blank, firstTime);
    blank.isDotsReady = true;
}

void TaskFillBlanksScript::BuildItems(engine::Object& area,
                                      const std::vector<std::shared_ptr<engine::Texture>>& textures)
{
    const engine::Vec2 box = engine::BoxCollider::SizeXY(&area);
    const int n = static_cast<int>(itemWords.size());
    if (n == 0) return;
    std::vector<engine::Vec2> sizes;
    for (int i = 0; i < n; ++i)
    {
        const auto& texture = textures[static_cast<std::size_t>(i)];
        // A missing picture, or one under 5 pixels wide, makes a word tile.
        const bool picture = texture && texture->Width() >= 5 && texture->Height() > 0;
        engine::Object& item = picture ? LetterTiles::CreatePicture(area, "Item_" + std::to_string(i),
                                                                    itemWords[static_cast<std::size_t>(i)],
                                                                    texture, PictureSize(*texture))
                                       : CreateWordTile(area, "Item_" + std::to_string(i), i);
        item.SetTag("item");
        ItemAnim& anim = *item.GetComponent<ItemAnim>();
        anim.itemId = i;
        anim.isMarked = picture;
        // A word tile is laid out by the whole pixels of the empty picture it stands in for.
        const engine::Vec2 face = LetterTiles::FaceSize(item);
        sizes.push_back(picture ? face : engine::Vec2(face.x, std::trunc(face.y)));
        oIcons.push_back(&item);
    }
    // The word area's spacing and padding are percents of the screen; none given is half a
    // percent between the items and one percent around them.
    const engine::Vec2 percent{PelluviaController::ScreenWidth / 100.0f,
                               PelluviaController::ScreenHeight / 100.0f};
    const engine::Vec2 spacing =
        (itemsSpacing == engine::Vec2(0.0f) ? engine::Vec2(0.5f) : itemsSpacing) * percent;
    const engine::Vec2 padding =
        (itemsPadding == engine::Vec2(0.0f) ? engine::Vec2(1.0f) : itemsPadding) * percent;
    // Pictures keep room above them in the area, up to a third of it, for the upper half of the
    // word bubble a carried one shows centred over its top, and a padding more, so that it
    // stands clear of the title band over the area.
    const bool pictures =
        std::any_of(oIcons.begin(), oIcons.end(),
                    [](const engine::Object* item) { return item->GetComponent<ItemAnim>()->isMarked; });
    const float bubbleGap = (helpBubbleGap + 1.0f) * PelluviaController::padding;
    const float bubbleRoom = pictures ? std::min(helpBubbleScale * helpBubbleHeight / 2.0f +
                                                     HelpBubbleLift(helpBubbleScale) + bubbleGap,
                                                 box.y / 3.0f)
                                      : 0.0f;
    // A short area leaves less room: the bubble is drawn as large as still fits in it.
    helpBubbleShown = std::clamp((bubbleRoom - bubbleGap + helpBubbleHeight / 2.0f) / helpBubbleHeight, 1.0f,
                                 helpBubbleScale);
    const engine::Vec2 room{box.x, box.y - bubbleRoom};
    std::vector<engine::Vec2> centres(sizes.size());
    // Small pictures in a roomy area start larger, up to four fifths of its height and twice
    // the usual start at most, so one picture does not stand small above its sentence. The
    // sizes are handed over started, since a single item is only ever shrunk from its own.
    float tallest = 1.0f;
    for (const engine::Vec2& size : sizes)
        tallest = std::max(tallest, size.y);
    const float startScale = std::clamp(0.8f * room.y / tallest, 1.4f, 2.8f);
    std::vector<engine::Vec2> startedSizes;
    for (const engine::Vec2& size : sizes)
        startedSizes.push_back(size * startScale);
    const float scale =
        startScale * CalcScaleIcon::GetObjsScaleToFitArea(
                         startedSizes, spacing, engine::Rect{0.0f, 0.0f, room.x, room.y}, centres, padding,
                         1.0f, static_cast<CalcScaleIcon::Anchor>(itemsAlignment));
    // Under a right-to-left text the rows of items fill from the right.
    const float side = LetterTiles::ReadingSide(task->text);
    for (std::size_t k = 0; k < oIcons.size(); ++k)
    {
        ItemAnim& anim = *oIcons[k]->GetComponent<ItemAnim>();
        anim.startPosition = {side * centres[k].x, centres[k].y - bubbleRoom / 2.0f, itemPosZ};
        anim.defaultScale = scale;
        oIcons[k]->SetLocalScale(engine::Vec3(scale));
        oIcons[k]->SetLocalPosition(anim.startPosition);
    }
    iconsScale = engine::Vec3(scale);
    itemTextures = textures;
    silhouetteTextures.assign(oIcons.size(), nullptr);
    for (std::size_t k = 0; k < oIcons.size(); ++k)
    {
        const auto& texture = textures[k];
        const bool picture = oIcons[k]->GetComponent<ItemAnim>()->isMarked;
        if (picture) silhouetteTextures[k] = TaskUtils::GenerateSilhouette(*texture);
        CreateSilhouette(static_cast<int>(k), texture, picture);
    }
}

void TaskFillBlanksScript::CreateSilhouette(int item, const std::shared_ptr<engine::Texture>& texture,
                                            bool picture)
{
    engine::Object& icon = *oIcons[static_cast<std::size_t>(item)];
    engine::Object& area = *icon.Parent();
    const std::u16string& word = itemWords[static_cast<std::size_t>(item)];
    const std::string name = "silhouette_" + std::to_string(item);
    engine::Object& silhouette =
        picture ? LetterTiles::CreatePicture(area, name, word, texture, PictureSize(*texture))
                : CreateWordTile(area, name, item);
    // It never catches the pointer: a press goes to the item above it.
    if (auto* box = silhouette.GetComponent<engine::BoxCollider>()) GetWorld().DestroyImmediate(*box);
    const ItemAnim& anim = *icon.GetComponent<ItemAnim>();
    silhouette.SetLocalScale(icon.LocalScale());
    silhouette.SetLocalPosition({anim.startPosition.x, anim.startPosition.y, anim.startPosition.z + 2.0f});
    silhouette.AddComponent<AnswerItem>().SetTarget(&icon);
    iconSilhouettes.push_back(&silhouette);
}

engine::Object& TaskFillBlanksScript::CreateWordTile(engine::Object& area, std::string name, int item)
{
    const float p = PelluviaController::padding;
    const engine::Vec2 areaSize = engine::BoxCollider::SizeXY(&area);
    const engine::Vec2 textBox{areaSize.x / 2.4f - p, areaSize.y / 2.4f};
    const LetterTiles::Look look = ItemLook();
    engine::Object& tile =
        LetterTiles::Create(area, std::move(name), itemWords[static_cast<std::size_t>(item)], textBox, look);
    const float height = 1.25f * textBox.y;
    float width = height;
    if (IPelText* label = LetterTiles::Text(tile))
    {
        // The entry's word as written: a long one may wrap at its spaces.
        label->Init(textBox, 10.0f, 40.0f, look.text, itemLabels[static_cast<std::size_t>(item)], 4,
                    {0.5f, 0.5f});
        const float preferred = label->PreferredWidth();
        if (preferred + 2.0f * p >= height) width = preferred + p;
    }
    width += 2.0f * p;
    if (engine::Object* face = tile.FindChild("faceSpr"))
        if (auto* sprite = face->GetComponent<engine::SlicedSprite>()) sprite->dimensions = {width, height};
    if (auto* box = tile.GetComponent<engine::BoxCollider>()) box->size = {width, height, 1.0f};
    return tile;
}

void TaskFillBlanksScript::UpdateSilhouette(int item, int count)
{
    if (item < 0 || static_cast<std::size_t>(item) >= iconSilhouettes.size()) return;
    engine::Object& silhouette = *iconSilhouettes[static_cast<std::size_t>(item)];
    auto* shading = silhouette.GetComponent<AnswerItem>();
    if (!shading) return;
    const ItemAnim* anim = oIcons[static_cast<std::size_t>(item)]->GetComponent<ItemAnim>();
    if (anim && anim->isMarked)
    {
        // While copies are left a full picture lies under the one taken; the last one taken
        // uncovers the pale silhouette.
        const auto& shown = count < 1 ? silhouetteTextures[static_cast<std::size_t>(item)]
                                      : itemTextures[static_cast<std::size_t>(item)];
        for (engine::MeshRenderer* renderer : silhouette.GetComponentsInChildren<engine::MeshRenderer>(true))
            if (renderer->material) renderer->material->mainTexture = shown;
        shading->SetBaseColor(count < 1 ? iconSilhouettesColor : engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
        return;
    }
    shading->SetBaseColor(count > 0 ? ItemLook().face : faintFace);
    shading->SetTextBaseColor(count > 0 ? ItemLook().text : faintText);
}

int TaskFillBlanksScript::ItemOf(std::u16string_view word) const
{
    for (std::size_t i = 0; i < itemWords.size(); ++i)
        if (SameWord(itemWords[i], word)) return static_cast<int>(i);
    return -1;
}

// ---- blanks and items ----

void TaskFillBlanksScript::CreateDots(Blank& blank, float d, float b, float reading)
{
    const float p = PelluviaController::padding;
    const int n = static_cast<int>(blank.correctText.size() - blank.revealed.size());
    if (n < 1) return;
    const float margin = d + b + 0.3f * p < 50.0f ? p : 2.0f * p;
    // Never narrower than the hidden letters' middles lie apart: a tall screen's padding may be
    // wider than two narrow letters, and their dots would fall on one another.
    const float w = std::max(b - margin, b * static_cast<float>(n - 1) / static_cast<float>(n));
    const float step = n >= 2 ? w / static_cast<float>(n - 1) : 0.0f;
    const float height = LetterTiles::FaceSize(*blank.box).y;
    // A quarter of the box's height, and no wider than three quarters of the step so dots stay
    // apart over narrow letters.
    const float dotSize = n >= 2 ? std::min(0.25f * height, 0.75f * step) : 0.25f * height;
    engine::Object& dots = GetWorld().CreateObject("dots", blank.box);
    dots.SetLocalPosition({0.0f, 0.0f, -0.1f});
    for (int j = 0; j < n; ++j)
    {
        engine::Object& dot = GetWorld().CreateObject("dot", &dots);
        dot.SetLocalPosition(
            {reading * (n == 1 ? d / 2.0f : d / 2.0f + step * static_cast<float>(j) - w / 2.0f), 0.0f, 0.0f});
        auto& sprite = dot.AddComponent<engine::SlicedSprite>();
        if (auto picture = ToolkitSprites::UnitSprite(GetWorld(), "ButtonIconCollection", "circleR40"))
        {
            sprite.border = ToolkitSprites::BorderFraction(*picture);
            sprite.SetSprite(std::move(picture));
        }
        sprite.dimensions = engine::Vec2(dotSize);
        sprite.anchor = engine::Anchor::MiddleCenter;
        const char16_t letter = blank.correctText[blank.revealed.size() + static_cast<std::size_t>(j)];
        sprite.SetColor(TextUtils::IsSpaceMark(letter) || letter == nbsp
                            ? engine::Color{0.0f, 0.0f, 0.0f, 0.0f}
                            : blankTextColor);
    }
}

void TaskFillBlanksScript::PlaceDiamond(Blank& blank, bool firstTime)
{
    const float p = PelluviaController::padding;
    // The box covers the revealed and hidden letters (B) and 0.3 padding, 1.15 times B's height.
    const engine::Vec2 box = LetterTiles::FaceSize(*blank.box);
    const float letters = box.x - 0.3f * p;
    const float lettersHeight = box.y / 1.15f;
    engine::Object* sign = blank.box->FindChild("diamond");
    if (firstTime && !sign)
    {
        sign = &GetWorld().CreateObject("diamond", blank.box);
        auto& sprite = sign->AddComponent<engine::SpriteRenderer>();
        sprite.SetColor(taskTextColor);
        ShowDiamondScore(blank);
        // A fifth of the box high and more: 0.32 of its height.
        const float height = sprite.GetSprite() ? sprite.GetSprite()->Size().y : 0.0f;
        if (height > 0.0f) sign->SetLocalScale(engine::Vec3(0.32f * box.y / height));
    }
    if (!sign) return;
    sign->SetLocalPosition({letters / 2.0f - 1.1f * p, -0.21f * lettersHeight, -0.2f});
}

void TaskFillBlanksScript::ShowDiamondScore(const Blank& blank)
{
    engine::Object* sign = blank.box ? blank.box->FindChild("diamond") : nullptr;
    auto* sprite = sign ? sign->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!sprite || blank.score < 1 || blank.score > 3) return;
    if (auto picture = ToolkitSprites::UnitSprite(sign->GetWorld(), "FrameCollection",
                                                  "diamonds_x" + std::to_string(blank.score)))
        sprite->SetSprite(std::move(picture));
}

int TaskFillBlanksScript::HowManyItemsLeft(int item) const
{
    if (item < 0 || static_cast<std::size_t>(item) >= itemWords.size()) return 0;
    const std::u16string& word = itemWords[static_cast<std::size_t>(item)];
    int left = 0;
    for (const Blank& blank : blanks)
    {
        if (SameWord(blank.correctText, word)) ++left;
        if (!blank.currentText.empty() && SameWord(blank.currentText, word)) --left;
    }
    return left;
}

void TaskFillBlanksScript::CreateCounters()
{
    counters.clear();
    if (!itemsArea) return;
    for (std::size_t i = 0; i < oIcons.size(); ++i)
    {
        const int item = static_cast<int>(i);
        const engine::Object& icon = *oIcons[i];
        const auto* collider = icon.GetComponent<engine::BoxCollider>();
        const engine::Vec2 half =
            collider ? engine::Vec2(collider->size.x, collider->size.y) / 2.0f : engine::Vec2(0.0f);
        engine::Object& label = GetWorld().CreateObject("Counter_" + std::to_string(i), itemsArea);
        label.SetLocalPosition(icon.LocalPosition() + engine::Vec3{half.x * iconsScale.x - counterInset,
                                                                   counterInset - half.y * iconsScale.y,
                                                                   -3.0f});
        ToolkitSprites::AddFace(label, "ButtonIconCollection", "circleR40", engine::Vec2(counterSize),
                                counterColor);
        bool anyBlank = false;
        bool placed = false;
        for (const Blank& blank : blanks)
        {
            anyBlank = anyBlank || SameWord(blank.correctText, itemWords[i]);
            placed = placed || blank.idIcon == item;
        }
        // A word that fits no blank and lies in none is one on offer.
        const int shown = !anyBlank && !placed ? 1 : std::max(0, HowManyItemsLeft(item));
        IPelText* text = UTextCreate::CreateUiTextGO(&label, "Text", false);
        if (text)
        {
            text->Init(engine::Vec2(0.8f * counterSize), 8.0f, 0.7f * counterSize, {1.0f, 1.0f, 1.0f, 1.0f},
                       engine::Utf::ToUtf16(std::to_string(shown)), 4, {0.5f, 0.5f});
            text->Object().SetLocalPosition({0.0f, 0.0f, -0.5f});
        }
        counters.push_back(text);
        label.SetLocalScale(engine::Vec3(shown > counterTreshold ? 1.0f : 0.0f));
    }
}

int TaskFillBlanksScript::IncrementCounter(int item, int change)
{
    if (counters.empty() || item < 0 || static_cast<std::size_t>(item) >= counters.size() ||
        !counters[static_cast<std::size_t>(item)])
        return 1;
    IPelText& text = *counters[static_cast<std::size_t>(item)];
    const std::string shown = engine::Utf::ToUtf8(text.Text());
    int old = 0;
    if (std::from_chars(shown.data(), shown.data() + shown.size(), old).ec != std::errc()) old = 0;
    const int now = old + change;
    text.SetText(std::to_string(now));
    engine::Object& label = *text.Object().Parent();
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    if (old == counterTreshold && now > counterTreshold)
    {
        tweens.Kill(label);
        tweens.Scale(label, 1.0f, 0.35f).SetEase(engine::Ease::OutElastic);
    }
    else if (old > counterTreshold && now == counterTreshold)
    {
        tweens.Kill(label);
        // It already is at full scale: the first step only waits.
        tweens.Sequence(label)
            .Append(tweens.Scale(label, 1.0f, 0.5f))
            .Append(tweens.Scale(label, 0.0f, 0.3f));
    }
    return now;
}

void TaskFillBlanksScript::ReturnItemToStartPos(ItemAnim& anim)
{
    engine::Object& item = anim.GetObject();
    const engine::Handle<TaskFillBlanksScript> self(this);
    const engine::Handle<ItemAnim> held(&anim);
    GetWorld()
        .GetOrAddSystem<engine::TweenManager>()
        .LocalMove(item, anim.startPosition, 0.3f)
        .SetEase(engine::Ease::OutSine)
        .OnComplete(
            [self, held]
            {
                TaskFillBlanksScript* screen = self.Get();
                ItemAnim* back = held.Get();
                if (!screen || !back) return;
                back->GetObject().SetLocalPosition(back->startPosition);
                back->ScaleObjToDefault(0);
                screen->IncrementCounter(back->itemId, 1);
            });
}

void TaskFillBlanksScript::RefreshItems()
{
    for (std::size_t i = 0; i < oIcons.size(); ++i)
    {
        const int item = static_cast<int>(i);
        bool placed = false;
        bool anyBlank = false;
        for (const Blank& blank : blanks)
        {
            placed = placed || blank.idIcon == item;
            anyBlank = anyBlank || SameWord(blank.correctText, itemWords[i]);
        }
        // A word no blank wants stays on offer until it is put in one.
        const bool wanted = HowManyItemsLeft(item) > 0 || (!anyBlank && !placed);
        if (oIcons[i] != dragObj) oIcons[i]->SetActive(wanted);
        // What is left at the item's place once the one in hand is taken away.
        const int left =
            (anyBlank ? HowManyItemsLeft(item) : (placed ? 0 : 1)) - (oIcons[i] == dragObj ? 1 : 0);
        UpdateSilhouette(item, left);
    }
}

void TaskFillBlanksScript::DropOnBlank(int item, int blankIndex)
{
    if (item < 0 || blankIndex < 0 || static_cast<std::size_t>(item) >= oIcons.size() ||
        static_cast<std::size_t>(blankIndex) >= blanks.size())
        return;
    Blank& blank = blanks[static_cast<std::size_t>(blankIndex)];
    if (blank.isDone) return;
    const std::u16string& word = itemWords[static_cast<std::size_t>(item)];
    const engine::Vec3 at = blank.box ? blank.box->Position() : engine::Vec3(0.0f);
    const int prevIcon = blank.idIcon;
    ItemAnim& anim = *oIcons[static_cast<std::size_t>(item)]->GetComponent<ItemAnim>();
    const bool right = SameWord(word, blank.correctText);
    if (right || taskMode == TaskMode::allowWrongAnswers)
    {
        // Shown again at its place at once when more of it are wanted (the refresh below).
        anim.GetObject().SetLocalPosition(anim.startPosition);
        anim.ScaleObjToDefault(0);
        // The word it pushes out of the blank goes back to its place, also a copy of itself.
        if (prevIcon >= 0) IncrementCounter(prevIcon, 1);
    }
    if (right)
    {
        PlayBell();
        StopHintHelper();
        if (CustomParticles* smoke = pEmitter.Get())
        {
            // In front of the blank's letters, so that the puff is not hidden behind them.
            smoke->GetObject().SetPosition({at.x, at.y, at.z - 10.0f});
            smokeCo.Stop();
            smokeCo = StartRoutine(SmokeStart());
        }
        PayDiamonds(blank.score, at);
        // The entry's own recording of its word.
        if (const std::string& voice = itemVoiceOvers[static_cast<std::size_t>(item)]; !voice.empty())
            playVoiceover4Answer(voice);
        blank.score = 0;
        blank.isDone = true;
        blank.idIcon = item;
        blank.currentText = word;
    }
    else if (taskMode == TaskMode::onlyRightAnswers)
    {
        PlayFailure();
        blank.score = std::max(0, blank.score - 1);
        GetWorld().GetOrAddSystem<engine::TweenManager>().ShakePosition(GetObject(), 0.5f,
                                                                        engine::Vec3(10.0f), 16, 90.0f);
        ReturnItemToStartPos(anim);
        ShowDiamondScore(blank);
    }
    else
    {
        PlayBell();
        blank.score = 0;
        blank.idIcon = item;
        blank.currentText = word;
    }
    // A blank that pays nothing more lets its sign fade out.
    if (!right && blank.score < 1 && blank.box)
        if (engine::Object* sign = blank.box->FindChild("diamond"))
            if (auto* sprite = sign->GetComponent<engine::SpriteRenderer>())
                GetWorld().GetOrAddSystem<engine::TweenManager>().Tint(*sprite, {1.0f, 1.0f, 1.0f, 0.0f},
                                                                       0.5f);
    UpdateText();
    RefreshItems();
    // The word pushed out of the blank comes back at its place, fading in.
    if ((right || taskMode == TaskMode::allowWrongAnswers) && prevIcon >= 0 &&
        oIcons[static_cast<std::size_t>(prevIcon)]->ActiveSelf())
        FadeIn(*oIcons[static_cast<std::size_t>(prevIcon)], 0.5f);
    // Only a right word can complete the text; a wrong one leaves the task's state as it was.
    if (right) CheckAllCorrect(false);
}

void TaskFillBlanksScript::FadeIn(engine::Object& item, float seconds)
{
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    for (engine::Drawable* drawable : item.GetComponentsInChildren<engine::Drawable>(true))
        if (auto* colored = dynamic_cast<engine::Colored*>(drawable))
        {
            // A fade still running ends first, so that its colour is the one faded to.
            tweens.Kill(*drawable, true);
            const engine::Color shown = colored->GetColor();
            colored->SetColor({shown.r, shown.g, shown.b, 0.0f});
            tweens.Fade(*drawable, *colored, shown.a, seconds);
        }
}

engine::Routine TaskFillBlanksScript::SmokeStart()
{
    if (CustomParticles* smoke = pEmitter.Get()) smoke->Play();
    co_await engine::WaitSeconds(0.1f);
    if (CustomParticles* smoke = pEmitter.Get()) smoke->Stop();
    smokeCo = {};
}

bool TaskFillBlanksScript::CheckAllCorrect(bool isLoad)
{
    int right = 0;
    for (const Blank& blank : blanks)
        if (SameWord(blank.currentText, blank.correctText)) ++right;
    SetSelectedAnswCount(right);
    const bool all = right == static_cast<int>(blanks.size());
    NotifyOnNewAnswerGiven(all, isLoad);
    return all;
}

// ---- pointer ----

void TaskFillBlanksScript::Update()
{
    // Unlike the other letter screens, a task stored as done still takes input: its items can be
    // picked up and looked at again.
    if (IsPaused() || !IsLoaded()) return;
    UpdateHelper(dragObj == nullptr);
    // A text without blanks, which shows nothing, counts as done at once.
    if (blanks.empty() && !readReported)
    {
        readReported = true;
        NotifyOnNewAnswerGiven(true, false);
        return;
    }
    if (InputS::GetMouseButtonDown(0) && !dragObj) Press();
    if (InputS::GetMouseButtonUp(0))
        Release();
    else if (dragObj)
    {
        const engine::Vec3 pointer = PointerInScene();
        dragObj->SetPosition({pointer.x, pointer.y, dragPosZ});
        TintCarried(*dragObj, BlankUnder(*dragObj) >= 0);
    }
}

void TaskFillBlanksScript::Press()
{
    engine::Object* hit = HitUnderPointer();
    if (!hit) return;
    if (auto* picked = hit->CompareTag("item") ? hit->GetComponent<ItemAnim>() : nullptr)
    {
        // Only an item resting at its place is taken, one fewer left there; one still gliding
        // back is not.
        const engine::Vec3 d = hit->LocalPosition() - picked->startPosition;
        if (d.x * d.x + d.y * d.y + d.z * d.z > 1e-4f) return;
        dragObj = hit;
        IncrementCounter(picked->itemId, -1);
    }
    else if (hit->CompareTag("hidetext") && taskMode == TaskMode::allowWrongAnswers)
    {
        // A wrong word is taken out of its blank again.
        for (Blank& blank : blanks)
            if (blank.box == hit && !blank.isDone && blank.idIcon >= 0)
            {
                dragObj = oIcons[static_cast<std::size_t>(blank.idIcon)];
                blank.idIcon = -1;
                blank.currentText.clear();
                UpdateText();
                dragObj->SetActive(true);
            }
    }
    if (!dragObj) return;
    if (const auto* anim = dragObj->GetComponent<ItemAnim>())
        if (static_cast<std::size_t>(anim->itemId) < iconSilhouettes.size())
            if (auto* shading =
                    iconSilhouettes[static_cast<std::size_t>(anim->itemId)]->GetComponent<AnswerItem>())
                shading->SetEnable(true);
    RefreshItems();
    ClickSounds::Play(ClickSound::ButtonClickDown);
    if (auto* anim = dragObj->GetComponent<ItemAnim>())
    {
        // A wide item shrinks while carried, so the text stays in view; others grow.
        const auto* box = dragObj->GetComponent<engine::BoxCollider>();
        const float width = box ? box->size.x * dragObj->LocalScale().x : 0.0f;
        anim->ScaleObjDefaultTo(width >= PelluviaController::ScreenWidth / 3.5f ? 0.8f : 1.3f, 3);
        if (anim->isMarked) ShowHelpBubble(*anim);
    }
    const engine::Vec3 pointer = PointerInScene();
    dragObj->SetPosition({pointer.x, pointer.y, dragPosZ});
}

void TaskFillBlanksScript::ShowHelpBubble(const ItemAnim& anim)
{
    if (BubbleUI_Script* old = helpBubble.Get()) GetWorld().Destroy(old->GetObject());
    const float p = PelluviaController::padding;
    const float width =
        std::min(0.4f * PelluviaController::ScreenWidth, 22.0f * static_cast<float>(anim.text.size()));
    BubbleUI_Script* bubble = BubbleUI_Script::Create(
        anim.text, {width, helpBubbleHeight}, "HelpBubble", anim.GetObject().Parent(), 0.0f, false, 0.0f,
        0.0f, engine::Vec4(p / 2.0f), BubbleUI_Script::bubbleTexture, {1.0f, 1.0f, 1.0f, 1.0f},
        {0.3f, 0.3f, 0.3f, 1.0f}, BubbleUI_Script::transparent, false, BubbleUI_Script::upperCenterAnchor);
    if (!bubble) return;
    helpBubble = engine::Handle<BubbleUI_Script>(bubble);
    bubble->GetObject().SetLocalScale(engine::Vec3(helpBubbleShown));
    IPelText* title = bubble->TitleTextMesh();
    const float half = title ? helpBubbleShown * title->PreferredWidth() / 2.0f : 0.0f;
    float x = anim.startPosition.x;
    const float excess = std::abs(x) + half + 2.5f * p - PelluviaController::ScreenWidth / 2.0f;
    if (excess > 0.0f) x -= x > 0.0f ? excess : -excess;
    const auto* box = anim.GetObject().GetComponent<engine::BoxCollider>();
    const float up = box ? box->size.y / 2.0f * anim.GetObject().LocalScale().y : 0.0f;
    bubble->GetObject().SetLocalPosition(
        {x, anim.startPosition.y + up + helpBubbleGap * p + HelpBubbleLift(helpBubbleShown),
         anim.startPosition.z - 100.0f});
}

void TaskFillBlanksScript::Release()
{
    if (BubbleUI_Script* bubble = helpBubble.Get())
    {
        helpBubble = {};
        const engine::Handle<BubbleUI_Script> fading(bubble);
        bubble->DoFade(0.0f, 0.3f,
                       [fading]
                       {
                           if (BubbleUI_Script* gone = fading.Get())
                               gone->GetWorld().Destroy(gone->GetObject());
                       });
    }
    if (!dragObj) return;
    engine::Object& item = *dragObj;
    dragObj = nullptr;
    ItemAnim& anim = *item.GetComponent<ItemAnim>();
    anim.ScaleObjToDefault(3);
    TintCarried(item, false);
    const int target = BlankUnder(item);
    if (target >= 0 && static_cast<std::size_t>(anim.itemId) < iconSilhouettes.size())
        if (auto* shading =
                iconSilhouettes[static_cast<std::size_t>(anim.itemId)]->GetComponent<AnswerItem>())
            shading->SetEnable(false);
    if (target >= 0)
    {
        ClickSounds::Play(ClickSound::ButtonClickUp);
        DropOnBlank(anim.itemId, target);
        return;
    }
    ReturnItemToStartPos(anim);
    ClickSounds::Play(ClickSound::Drag);
    RefreshItems();
}

int TaskFillBlanksScript::BlankUnder(const engine::Object& item) const
{
    // Of the open blanks the item overlaps, the nearest; an earlier one at equal distance.
    int target = -1;
    float nearest = 1000.0f;
    const engine::Rect carried = SceneRect(item);
    for (std::size_t b = 0; b < blanks.size(); ++b)
    {
        if (!blanks[b].box || blanks[b].isDone || !Overlaps(carried, SceneRect(*blanks[b].box))) continue;
        const engine::Vec3 d = blanks[b].box->Position() - item.Position();
        const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (distance < nearest)
        {
            nearest = distance;
            target = static_cast<int>(b);
        }
    }
    return target;
}

void TaskFillBlanksScript::TintCarried(engine::Object& item, bool overBlank)
{
    if (overBlank == !carriedColors.empty()) return;
    if (!overBlank)
    {
        for (const auto& [colored, color] : carriedColors)
            colored->SetColor(color);
        carriedColors.clear();
        return;
    }
    constexpr engine::Color tint{1.0f, 0.92f, 0.5f, 1.0f};
    for (engine::Drawable* drawable : item.GetComponentsInChildren<engine::Drawable>(true))
    {
        // The item's sprites and picture take the tint; its word keeps its colour.
        if (drawable->GetObject().GetComponent<IPelText>()) continue;
        if (auto* colored = dynamic_cast<engine::Colored*>(drawable))
        {
            const engine::Color color = colored->GetColor();
            carriedColors.emplace_back(colored, color);
            colored->SetColor({color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a});
        }
    }
}

void TaskFillBlanksScript::OnInterruptHelper()
{
    if (!dragObj) return;
    // The child's finger on the carried item takes the drag over.
    if (HitUnderPointer() == dragObj) return;
    engine::Object& item = *dragObj;
    dragObj = nullptr;
    TintCarried(item, false);
    ItemAnim& anim = *item.GetComponent<ItemAnim>();
    anim.ScaleObjToDefault(3);
    ReturnItemToStartPos(anim);
    RefreshItems();
}

// ---- the hand ----

bool TaskFillBlanksScript::AnimHelper()
{
    if (!TaskScript::AnimHelper() || blanks.empty()) return false;
    HandHelper* hand = HandHelper::Instance();
    // The first open blank and its word (none when every blank is done).
    const Blank* target = nullptr;
    for (const Blank& blank : blanks)
        if (!(blank.idIcon >= 0 && blank.isDone))
        {
            target = &blank;
            break;
        }
    const std::u16string word = target ? target->correctText : std::u16string();
    // The word at its place, else in a blank where it is wrong.
    const engine::Object* source = nullptr;
    if (target)
        for (const engine::Object* icon : oIcons)
            if (icon->ActiveSelf() && SameWord(icon->GetComponent<ItemAnim>()->text, word))
            {
                source = icon;
                break;
            }
    if (target && !source)
        for (const Blank& blank : blanks)
            if (blank.idIcon >= 0 && blank.box && !blank.isDone &&
                SameWord(itemWords[static_cast<std::size_t>(blank.idIcon)], word) &&
                !SameWord(blank.currentText, blank.correctText))
            {
                source = blank.box;
                break;
            }
    if (!hand) return true;
    if (!source || !target->box)
    {
        hand->AnimHelperStop(false);
        return true;
    }
    const engine::Vec3 move1 = source->Position();
    hand->AnimHelper(move1, target->box->Position(), move1,
                     "move1(0.5);down(0.5);move2(0.5); upreal(0.1);pause(0.3); move1(0.5);upfake(0.1);",
                     true);
    return true;
}

// ---- result ----

bool TaskFillBlanksScript::LoadResult()
{
    auto* stored = dynamic_cast<TaskFillBlanksResult*>(LessonResult::GetTaskResult(task));
    if (!stored) return false;
    bool restored = false;
    for (std::size_t k = 0; k < blanks.size() && k < stored->fills.size(); ++k)
    {
        Blank& blank = blanks[k];
        std::u16string& fill = stored->fills[k];
        std::u16string word = fill.empty() ? blank.correctText : fill;
        std::replace(word.begin(), word.end(), u' ', nbsp);
        const int item = ItemOf(word);
        // A word no item has any more: the blank stays as it is, its diamonds included.
        if (item < 0) continue;
        const std::u16string& itemText = itemWords[static_cast<std::size_t>(item)];
        // Only right answers: a wrong placement is not restored, nor kept in the result.
        if (!fill.empty() && taskMode == TaskMode::onlyRightAnswers && !SameWord(itemText, blank.correctText))
            fill.clear();
        if (!fill.empty())
        {
            // This blank and those restored before it take copies of the item; while more
            // blanks want it, it comes back at its place, fading in.
            int taken = 1;
            int wanted = 0;
            for (const Blank& other : blanks)
            {
                if (!other.currentText.empty() && SameWord(other.currentText, itemText)) ++taken;
                if (SameWord(other.correctText, itemText)) ++wanted;
            }
            blank.idIcon = item;
            blank.currentText = itemText;
            blank.isDone = SameWord(word, blank.correctText);
            restored = true;
            if (static_cast<std::size_t>(item) < oIcons.size())
            {
                oIcons[static_cast<std::size_t>(item)]->SetActive(taken < wanted);
                if (taken < wanted) FadeIn(*oIcons[static_cast<std::size_t>(item)], 0.5f);
            }
        }
        blank.score = 0;
    }
    for (std::size_t k = 0; k < blanks.size() && k < stored->rewards.size(); ++k)
        blanks[k].score = std::clamp(stored->rewards[k], 0, scoreForRightAnswer);
    if (restored) UpdateText();
    // A task done before shows no box to fill, whatever its text has become since.
    if (stored->IsDone())
        for (Blank& blank : blanks)
            if (blank.box) blank.box->SetPosition({0.0f, -PelluviaController::ScreenHeight, 2.0f});
    if (PelluviaController::IsNewNavi) CheckAllCorrect(true);
    return restored;
}

void TaskFillBlanksScript::SaveResult()
{
    if (PreviewMode() || !IsLoaded()) return;
    if (!task)
    {
        Dbg::LogWarning("no current task init, can't save result!");
        return;
    }
    auto saved = std::make_unique<TaskFillBlanksResult>(task->taskId);
    for (const Blank& blank : blanks)
    {
        saved->fills.push_back(blank.currentText);
        saved->rewards.push_back(blank.score);
    }
    SaveCurrentResult(std::move(saved));
}

} // namespace pelluvia
