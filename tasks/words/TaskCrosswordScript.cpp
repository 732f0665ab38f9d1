/*
 * Runs the crossword screen: it lays out grid, clue and keyboard, and turns taps and keys into
 * letters in the grid. OnFrame is the one entry for input: a tap selects a word through TapCell,
 * and keys from the device, the on-screen keyboard and the find button go one by one to TypeKey.
 * The grid object judges each letter; selectedWord (-1 for none) and cursorPlace say where the
 * next one goes. A completed word leads to AutoSelectIe, and CheckAllCorrect ends the task when no
 * word is left. Bind must succeed before Build, which reads the grid and the keyboard choice made
 * there.
 */
#include "tasks/words/TaskCrosswordScript.h"

#include "app/AppRoot.h"
#include "app/Dbg.h"
#include "app/Depths.h"
#include "app/EngineExtension.h"
#include "app/LetterForms.h"
#include "app/PelluviaController.h"
#include "audio/AudioSoundControl.h"
#include "content/Lesson.h"
#include "content/LessonResult.h"
#include "content/TaskCrosswordResult.h"
#include "content/tasks/TaskCrossword.h"
#include "tasks/framework/BibleHintPanel.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/toolkit/CustomParticles.h"
#include "tasks/words/CrosswordKeys.h"
#include "tasks/words/CrosswordLetters.h"
#include "tasks/words/WordTiles.h"
#include "scores/ScorePanel.h"
#include "ui/widgets/PelSprite.h"
#include "ui/widgets/ClickSounds.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/TouchScreenKeyb.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/text/Utf.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{

// Tests a point against the object's upright box around its position; a point on the edge counts
// as inside, depth is ignored, and a null object contains nothing.
bool TaskCrosswordScript::Inside(const engine::Object* object, engine::Vec3 at)
{
    if (!object) return false;
    const engine::Vec2 size = SizeOf(object);
    const engine::Vec3 centre = object->Position();
    return std::abs(at.x - centre.x) <= size.x / 2.0f && std::abs(at.y - centre.y) <= size.y / 2.0f;
}

// A model of another kind or a grid that cannot be built refuses the task; missing clue data or a
// missing title is just logged.
bool TaskCrosswordScript::Bind(Task& model)
{
    task = dynamic_cast<TaskCrossword*>(&model);
    if (!task) return false;
    isCustomKeyboard = static_cast<int>(task->keyboardType) != 0;
    isZoomMode = task->isZoomMode;
    AppRoot::SendEvent("TaskCrossword", {{"CustomKeyboard", isCustomKeyboard}});
    if (task->vcwData.empty()) Dbg::LogWarning("No vcwData found!");
    if (task->title.empty()) Dbg::LogWarning("No title text!");
    std::string error;
    if (!grid.Build(*task, error))
    {
        Dbg::LogWarning("TaskCrossword: " + error + "; the task cannot be played");
        return false;
    }
    return true;
}

// The order matters: the work area gets its final size first, because the letter cells, the typing
// layout and the resting places that SetAreasToDefPos returns to are all derived from it. False
// when the description panel cannot be made.
bool TaskCrosswordScript::Build(std::vector<Task::Area>& areas)
{
    const float p = PelluviaController::padding;
    const float h = PelluviaController::ScreenHeight;
    const float w = PelluviaController::ScreenWidth;
    const float naviTop = PelluviaController::NaviBarTopYPos();
    // On a screen 1000 units high, portrait means narrower than 570.
    const bool portrait = w < h * 0.57f;
    if (const Task::Area* area = FindArea(areas, "work"))
        letterObjs.UseAreaColors(area->itemsBgColor, area->itemsFontColor, area->selectedItemsBgColor,
                                 area->selectedItemsFontColor);
    // The clue panel and the keyboard have places of their own: a second work area stays empty.
    if (work2) work2->SetActive(false);
    keybPosY_top = naviTop;
    topBarPosBottom = h / 2.0f - 0.35f * ScorePanel::shared.topbarHeight;
    if (engine::Object* title = HeaderArea())
    {
        titleAreaDefPosY = title->LocalPosition().y;
        titleAreaHeight = SizeOf(title).y;
    }
    // The work area takes the whole room from the title's lower edge down to the navigation bar,
    // so that the grid stands large in it; the typing layout gives the keyboard and the clue
    // their room from it.
    engine::Vec2 workSize = SizeOf(work);
    const engine::Object* title = HeaderArea();
    const float titleLow =
        title ? titleAreaDefPosY - titleAreaHeight / 2.0f : work->LocalPosition().y + workSize.y / 2.0f;
    // The area is at least 8 paddings high, even where the title and the navigation bar leave less
    // between them.
    workSize.y = std::max(titleLow - naviTop, 8.0f * p);
    ResizeWork(workSize.y);
    const engine::Vec3 workAt = work->LocalPosition();
    work->SetLocalPosition({workAt.x, (titleLow + naviTop) / 2.0f, workAt.z});
    // The clue panel is 7 paddings high, so this centre puts its upper edge one padding below the
    // work area.
    descrHiddenPozY = work->LocalPosition().y - workSize.y / 2.0f - 3.5f * p - p;
    if (isCustomKeyboard)
    {
        // With the on-screen keyboard the panel waits below the screen instead, its upper edge
        // half a padding under the screen's lower edge.
        descrHiddenPozY = -(h / 2.0f + 3.5f * p + p / 2.0f);
        // A landscape keyboard of 0.15 H gives three rows of keys of about 31 units, too small
        // for a child's finger: it takes 0.21 H, keys of 44 units or more.
        customKeybHeight = portrait ? h * 0.20f : h * landscapeKeyboardShare;
        // The last 7 paddings are the clue panel's. With 600 units between title and bar, a
        // keyboard of 150 and a padding of 10, the grid keeps 600 - 150 - 70 = 380.
        typingWorkHeight = std::max(titleLow - naviTop - customKeybHeight, 8.0f * p) - 7.0f * p;
    }
    workAreaDefHeight = workSize.y;
    workAreaDefPosY = work->LocalPosition().y;
    letterObjs.Build(*work, workSize, grid);
    // With the on-screen keyboard and no zoom the typing layout shrinks the grid just enough to
    // show whole in the smaller area.
    typingGridScale = isCustomKeyboard
                          ? std::min(1.0f, CrosswordLetters::FitCell({workSize.x, typingWorkHeight},
                                                                     grid.Rows(), grid.Cols()) /
                                               letterObjs.CellSize())
                          : 1.0f;
    // The resting place and scale are noted before anything zooms the grid; WordsScaleReset and
    // the typing layout both work from them.
    if (const engine::Object* gridObj = letterObjs.GridObject())
    {
        wordsPosStart = gridObj->LocalPosition();
        wordsScaleStart = gridObj->LocalScale();
    }
    const CrosswordLetters::Colors& colors = letterObjs.colors;

    // The description panel: the clue on its left 85 %, the find button right of it; hidden
    // until a word is selected.
    const engine::Vec2 panelSize{w, 7.0f * p};
    PelSprite* panelSprite = PelSprite::CreateSpriteFromTexture(
        "DescriptionPanel", &GetObject(), panelSize, "Textures/bg-option", false, false, engine::Vec4{0.0f},
        0.0f, engine::Anchor::MiddleCenter, false);
    if (!panelSprite) return false;
    engine::Object& panel = panelSprite->GetObject();
    descriptionPanel = engine::Handle<engine::Object>(&panel);
    const float bubbleWidth = 0.85f * w;
    clueText = UTextCreate::CreateUiTextGO(&panel, "DescriptionBubble", false);
    if (clueText)
    {
        clueText->SetTextContainerSize({bubbleWidth - 2.0f * p, panelSize.y - p});
        clueText->FontSize(40.0f, 10.0f);
        clueText->SetAlignment(4);
        clueText->SetColor(colors.letter);
        clueText->SetText(u" ");
        clueText->Object().SetLocalPosition({-w / 2.0f + bubbleWidth / 2.0f, 0.0f, -p});
    }
    const float findSize = 4.0f * p;
    if (engine::Object* find = WordTiles::Tile(panel, "findBtn", {findSize, findSize}, u"?",
                                               engine::Color{1.0f, 0.85f, 0.3f, 1.0f}, colors.letter))
    {
        find->SetLocalPosition({-w / 2.0f + bubbleWidth + 2.0f * p, 0.0f, -1.0f});
        findButton = engine::Handle<engine::Object>(find);
    }
    // Smaller z is nearer the camera, so the panel lies over the grid where the two overlap.
    panel.SetLocalPosition({0.0f, descrHiddenPozY, -0.3f * h});
    panel.SetActive(false);

    if (isCustomKeyboard)
    {
        // The keyboard offers each character of the answers once, upper-cased and in order of
        // first appearance: ADAM and EDEN give the keys A, D, M, E, N.
        std::u16string all;
        for (const CrosswordGrid::Word& word : grid.Words())
            all += EngineExtension::ToUpperS(word.text);
        std::u16string keys;
        for (char16_t c : all)
            if (c != u' ' && c != u'\n' && keys.find(c) == std::u16string::npos) keys.push_back(c);
        // The key callbacks do not type; they add to pendingKeys, which OnFrame empties, so
        // on-screen keys pass through the same checks as typed text.
        const float k = customKeybHeight;
        const engine::Vec2 keybSize{portrait ? w : w * 0.9f, k};
        if (engine::Object* keyboard = CrosswordKeys::Create(
                GetObject(), static_cast<int>(task->keyboardType), keys, keybSize, task->keybTextBgColorIndex,
                *this, [this] { pendingKeys.push_back(u'\b'); },
                [this](const std::u16string& letter) { pendingKeys += letter; }))
        {
            // Hidden just below the screen; shown it rests on the navigation bar, its background
            // covering the bar too.
            custKeybHiddenPosY = naviTop - PelluviaController::NaviBarHeight() - k / 2.0f;
            custKeybShownPosY = naviTop + k / 2.0f;
            keyboard->SetLocalPosition({0.0f, custKeybHiddenPosY, -0.3f * h});
            keyboard->SetActive(false);
            const float n = PelluviaController::NaviBarHeight();
            // The extra height p + n is matched by a shift of half as much downwards, which keeps
            // the upper edge level with the keys: for k = 200, p = 10 and n = 80 the background is
            // 290 high, centred at -45, with its top at 100 = k / 2.
            if (PelSprite* bg = PelSprite::CreateSpriteFromTexture("subtitleBgd", keyboard, {w, k + p + n},
                                                                   std::shared_ptr<engine::Texture>{}))
            {
                bg->SetColor(customKeybBgColor);
                bg->GetObject().SetLocalPosition({0.0f, -(p + n) / 2.0f, 1.0f});
            }
            keyboardObj = engine::Handle<engine::Object>(keyboard);
        }
    }
    PaintAll();
    return true;
}

// Changes the height alone, on the sprite if there is one and else on the collider. The centre
// stays where it is, so a caller that wants an edge kept must also move the area.
void TaskCrosswordScript::ResizeWork(float height)
{
    if (PelSprite* sprite = work->GetComponent<PelSprite>())
        sprite->SetSize({SizeOf(work).x, height});
    else if (auto* box = work->GetComponent<engine::BoxCollider>())
        box->size.y = height;
}

// Brings up the typing layout: title out at the top, clue panel shown, work area resized. It runs
// for each newly selected word, also when the layout is already up, so running slides are killed
// before new ones start. keybTop counts just for the system keyboard.
void TaskCrosswordScript::SetAreasToTopPos(float keybTop)
{
    const float p = PelluviaController::padding;
    const float h = PelluviaController::ScreenHeight;
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    if (engine::Object* title = HeaderArea())
    {
        // The title's resting place is read when it leaves it: the title may still have been
        // sliding in when the screen was built.
        if (!isAreasOnTop && !titleLeaving) titleAreaDefPosY = title->LocalPosition().y;
        // Once set, a second call cannot record the title's place off the screen as its resting
        // place; SetAreasToDefPos clears it.
        titleLeaving = true;
        tweens.Kill(*title);
        tweens.LocalMoveY(*title, h / 2.0f + titleAreaHeight / 2.0f + 10.0f, moveDuration);
    }
    engine::Object* panel = descriptionPanel.Get();
    if (panel)
    {
        // A slide that puts the panel away ends by hiding it, so it is killed before the panel is
        // shown again.
        tweens.Kill(*panel);
        panel->SetActive(true);
    }
    float workHeight = 0.0f;
    float workY = 0.0f;
    float panelY = 0.0f;
    if (isCustomKeyboard)
    {
        // The panel sits directly on the keyboard, the work area on the panel.
        workHeight = typingWorkHeight;
        // The stack is built upwards from the keyboard's upper edge. With that edge at -200, a
        // padding of 10 and a work height of 380, the work area centres at 60 and the panel at
        // -165, filling -200 to -130.
        workY = custKeybShownPosY + customKeybHeight / 2.0f + 7.0f * p + workHeight / 2.0f;
        panelY = workY - workHeight / 2.0f - 3.5f * p;
        if (engine::Object* keyboard = keyboardObj.Get())
        {
            tweens.Kill(*keyboard);
            keyboard->SetActive(true);
            tweens.LocalMoveY(*keyboard, custKeybShownPosY, moveDuration);
        }
    }
    else
    {
        // The work area keeps its upper edge at the top bar and ends above the keyboard.
        workHeight = std::max(topBarPosBottom - keybTop, 8.0f * p);
        workY = topBarPosBottom - workHeight / 2.0f;
        panelY = topBarPosBottom - workHeight - 3.5f * p - p;
    }
    // The height changes at once while the position slides, so code that runs right after this,
    // such as SetZoomAnim, already reads the new size.
    ResizeWork(workHeight);
    if (panel) tweens.LocalMoveY(*panel, panelY, moveDuration);
    tweens.Kill(*work);
    tweens.LocalMoveY(*work, workY, moveDuration);
}

// Undoes SetAreasToTopPos. The title is moved back if it had left, and the panel and the keyboard
// are switched off when their slides end.
void TaskCrosswordScript::SetAreasToDefPos()
{
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    if (engine::Object* title = HeaderArea(); title && titleLeaving)
    {
        titleLeaving = false;
        tweens.Kill(*title);
        tweens.LocalMoveY(*title, titleAreaDefPosY, moveDuration);
    }
    ResizeWork(workAreaDefHeight);
    tweens.Kill(*work);
    tweens.LocalMoveY(*work, workAreaDefPosY, moveDuration);
    if (engine::Object* panel = descriptionPanel.Get())
    {
        tweens.Kill(*panel);
        // The callback holds a handle, as the object may be gone by the time the slide completes.
        const engine::Handle<engine::Object> hide(panel);
        tweens.LocalMoveY(*panel, descrHiddenPozY, moveDuration)
            .OnComplete(
                [hide]
                {
                    if (engine::Object* hidden = hide.Get()) hidden->SetActive(false);
                });
    }
    // The keyboard's keys are put away with it, out of reach below the screen.
    if (engine::Object* keyboard = keyboardObj.Get())
    {
        tweens.Kill(*keyboard);
        const engine::Handle<engine::Object> hide(keyboard);
        tweens.LocalMoveY(*keyboard, custKeybHiddenPosY, moveDuration)
            .OnComplete(
                [hide]
                {
                    if (engine::Object* hidden = hide.Get()) hidden->SetActive(false);
                });
    }
    // From here a tap on an empty part of the work area no longer asks for a reset.
    isAreasOnTop = false;
}

engine::Object* TaskCrosswordScript::LetterObj(int cell) const
{
    return letterObjs.LetterObj(cell);
}

void TaskCrosswordScript::Paint(int word)
{
    letterObjs.Paint(grid, word, selectedWord, cursorPlace);
}

void TaskCrosswordScript::PaintAll()
{
    // Crossing words share a cell, so the selected word is painted last and its look wins on the
    // shared letters.
    for (int w = 0; w < static_cast<int>(grid.Words().size()); ++w)
        if (w != selectedWord) Paint(w);
    Paint(selectedWord);
}

// Shows a word's clue; an index outside the list, such as -1, blanks it with a space. It also
// hands the Bible panel the reference that belongs to the clue.
void TaskCrosswordScript::ShowClue(int word)
{
    const std::u16string clue = word >= 0 && word < static_cast<int>(grid.Words().size())
                                    ? grid.Words()[static_cast<std::size_t>(word)].clue
                                    : u" ";
    // An unchanged clue ends the call here, before the Bible panel's texts are looked up and set
    // again.
    if (clue == clueShown) return;
    clueShown = clue;
    if (clueText) clueText->SetText(clue.empty() ? u" " : clue);
    if (word < 0 || !BibleHintPanel::IsInstance() || !task) return;
    // The Bible panel finds the clue's reference, or else the one of the title's sub-title.
    const std::u16string reference = BibleHintPanel::FirstReference(
        clue.find(u'{') != std::u16string::npos ? std::u16string_view(clue)
                                                : std::u16string_view(task->subtitle));
    if (reference.empty()) return;
    Dbg::Log("Bible reference of the clue: " + engine::Utf::ToUtf8(reference), Dbg::Cyan, false);
    if (const auto lesson = task->lesson.lock())
        BibleHintPanel::Instance()->SetBibleTexts(lesson->bibleTexts, u"", reference);
}

// Selects the word at a cell and puts the cursor on that cell. False, with the selection
// unchanged, for an index off the grid, a cell without a word or a tap that yields no word.
bool TaskCrosswordScript::TapCell(int cell, int given)
{
    if (cell < 0 || cell >= static_cast<int>(grid.Cells().size()) || grid.At(cell).word < 0) return false;
    // The pointing hand's tap selects the word it shows; a child's tap follows the rules.
    const int word = given >= 0 && grid.PlaceOf(given, cell) >= 0
                         ? given
                         : grid.WordForTap(cell, selectedWord, cell == lastTapCell);
    // Stored after the choice above, which needs to know whether this cell was also the one tapped
    // before, as where two words cross.
    lastTapCell = cell;
    if (word < 0) return false;
    const int previous = selectedWord;
    selectedWord = word;
    cursorPlace = std::max(0, grid.PlaceOf(word, cell));
    // The old word is repainted after selectedWord has changed, so that it loses its highlight.
    if (previous != word) Paint(previous);
    Paint(word);
    ShowClue(word);
    ClickSounds::Play(ClickSound::ButtonClickUp);
    SelectingNewWord();
    return true;
}

void TaskCrosswordScript::SelectingNewWord()
{
    // The layout comes before the zoom: SetZoomAnim fits the word to the work area's new size, and
    // it sets isAreasOnTop, which SetAreasToTopPos must still find false to read the title's
    // resting place. The 7 paddings leave room for the clue panel above the keyboard.
    SetAreasToTopPos(keybPosY_top + 7.0f * PelluviaController::padding);
    SetZoomAnim();
    // The typing layout takes the place of a shown Bible text.
    if (BibleHintPanel::IsInstance())
        if (BibleHintPanel* bible = BibleHintPanel::Instance(); bible->IsPanelShown())
            bible->HidePanel(BibleHintPanel::slideDuration);
}

// Brings the grid to its size for typing in the selected word. Without a selection, grid or
// letters it does nothing, and isAreasOnTop stays as it was.
void TaskCrosswordScript::SetZoomAnim()
{
    engine::Object* gridObj = letterObjs.GridObject();
    const engine::Object* first = nullptr;
    const engine::Object* last = nullptr;
    if (selectedWord >= 0)
    {
        const CrosswordGrid::Word& w = grid.Words()[static_cast<std::size_t>(selectedWord)];
        first = LetterObj(w.cells.front());
        last = LetterObj(w.cells.back());
    }
    if (!gridObj || !first || !last || !work) return;
    isAreasOnTop = true;
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    // With the on-screen keyboard the grid stays in the middle, only as much smaller as the
    // typing layout's area needs, unless the task asks for the zoom.
    if (isCustomKeyboard && !isZoomMode)
    {
        tweens.Kill(*gridObj);
        tweens.LocalMove(*gridObj, wordsPosStart, moveDuration);
        tweens.Scale(*gridObj,
                     engine::Vec3{wordsScaleStart.x * typingGridScale, wordsScaleStart.y * typingGridScale,
                                  wordsScaleStart.z},
                     moveDuration);
        return;
    }
    const float cell = letterObjs.CellSize();
    const engine::Vec3 a = first->LocalPosition();
    const engine::Vec3 b = last->LocalPosition();
    // The distance runs between the centres of the end letters, so one cell is added for the two
    // outer halves.
    const float extentH = std::abs(a.y - b.y) + cell;
    const float extentW = std::abs(a.x - b.x) + cell;
    const engine::Vec2 workSize = SizeOf(work);
    // The longer side of the word is fitted to 95 % of the area: 200 units wide in an area of 400
    // gives 1.9, which maxZoom may then cut.
    const float s = extentH > extentW ? workSize.y * 0.95f / extentH : workSize.x * 0.95f / extentW;
    const float t = std::min(s, maxZoom);
    tweens.Kill(*gridObj);
    // The letters' local positions do not change with the grid's scale, so the shift is scaled
    // here: end letters at x = -20 and 100 have their middle at 40, and a zoom of 2 moves the grid
    // to -80.
    const engine::Vec3 position = gridObj->LocalPosition();
    // The word's middle comes to the area's origin, whichever way its letters run.
    tweens.LocalMove(*gridObj, {-t * (a.x + b.x) / 2.0f, -t * (a.y + b.y) / 2.0f, position.z}, zoomSeconds);
    tweens.Scale(*gridObj, engine::Vec3{t, t, gridObj->LocalScale().z}, zoomSeconds);
}

// Returns to the overview of the whole grid with no word selected. TypeKey ignores keys from then
// until a word is selected again.
void TaskCrosswordScript::WordsScaleReset()
{
    SetAreasToDefPos();
    if (engine::Object* gridObj = letterObjs.GridObject())
    {
        auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
        tweens.Kill(*gridObj);
        tweens.LocalMove(*gridObj, wordsPosStart, zoomResetSeconds);
        tweens.Scale(*gridObj, wordsScaleStart, zoomResetSeconds);
    }
    const int previous = selectedWord;
    // Cleared before the repaint, or the word would be painted as still selected.
    selectedWord = -1;
    Paint(previous);
    ShowClue(-1);
}

CustomParticles* TaskCrosswordScript::StarEmitter() const
{
    return pEmitter.Get();
}

engine::Routine TaskCrosswordScript::StarsEffect(engine::Vec3 at)
{
    // The emitter is made for the first completed word and used again for later ones.
    if (!pEmitter) pEmitter = engine::Handle<CustomParticles>(CustomParticles::CreateInstance(&GetObject()));
    CustomParticles* stars = pEmitter.Get();
    if (stars)
    {
        stars->PresetFlyingStars();
        // Nearer the camera than the letters, so the stars fly over the grid.
        stars->GetObject().SetPosition({at.x, at.y, at.z - 50.0f});
        stars->Play();
    }
    // The wait runs even without an emitter, so the success sound comes at the same moment either
    // way.
    co_await engine::WaitSeconds(starsSeconds);
    if (CustomParticles* running = pEmitter.Get()) running->Stop();
    if (AudioSoundControl* sound = PelluviaController::soundControl.Get(); sound && sound->successClip)
        sound->PlayNewAudioOnce(sound->successClip);
    starsCo = {};
}

// Types one key into the selected word and deals with all that follows from it: sounds, diamonds,
// stars, repainting, the step to the next word and saving. Without a selected word, or after the
// task is done, the key is dropped.
void TaskCrosswordScript::TypeKey(char16_t key)
{
    if (selectedWord < 0 || IsDone()) return;
    if (key != u'\b') key = EngineExtension::ToUpperS(std::u16string(1, key)).front();
    const int word = selectedWord;
    const CrosswordGrid::Word& w = grid.Words()[static_cast<std::size_t>(word)];
    // Read before Type moves the cursor: the diamonds, the stars and the repainting belong to the
    // cell the key went into.
    const int cellAt = w.cells[static_cast<std::size_t>(cursorPlace)];
    const CrosswordGrid::Typed typed = grid.Type(word, cursorPlace, key);
    cursorPlace = typed.place;
    if (typed.wrong) ClickSounds::Play(ClickSound::Failure);
    if (typed.right) ClickSounds::Play(ClickSound::XylophoneNote);
    if (key == u'\b' && !typed.locked)
        if (AudioSoundControl* sound = PelluviaController::soundControl.Get())
            sound->PlayRandomAudio(sound->swipes, "swipe_");
    const engine::Object* letter = LetterObj(cellAt);
    const engine::Vec3 at = letter ? letter->Position() : GetObject().Position();
    const bool handPlays = HandHelper::isAnimation();
    // Letter diamonds are withheld whenever the hand plays, word diamonds just during a
    // demonstration. A word finished by a bought letter, which the hand types on the on-screen
    // keyboard, therefore still earns its reward.
    if (typed.letterDiamonds > 0 && !handPlays) Diamonds(typed.letterDiamonds, at);
    // Letters the hand types to show a word are taken back afterwards: they earn nothing.
    const bool demonstration = handPlays && demoWord >= 0;
    if (typed.wordDiamonds > 0 && !demonstration) Diamonds(typed.wordDiamonds, at);
    // The stars need the selected word itself to be completed by this key; completing just a
    // crossing word does not start them.
    const bool childCompleted = !typed.locked && std::find(typed.completed.begin(), typed.completed.end(),
                                                           word) != typed.completed.end();
    if (childCompleted)
    {
        starsCo.Stop();
        starsCo = StartRoutine(StarsEffect(at));
    }
    const CrosswordGrid::Cell& cell = grid.At(cellAt);
    // A letter can belong to two crossing words, and both show it.
    Paint(cell.word);
    Paint(cell.word2);
    for (int completed : typed.completed)
        Paint(completed);
    // A key on a letter whose words were all right already moves on as a completed word does.
    const bool selectedDone =
        std::find(typed.completed.begin(), typed.completed.end(), word) != typed.completed.end() ||
        (typed.locked && grid.WordCorrect(word));
    if (selectedDone)
    {
        // The hand leaves the grid in its overview, while the child is led on to the next word.
        if (handPlays)
            WordsScaleReset();
        else
        {
            autoSelectCo.Stop();
            autoSelectCo = StartRoutine(AutoSelectIe(word));
        }
    }
    else
        Paint(word);
    // Demonstration letters go back later, so they must neither finish the task nor reach the
    // saved result.
    if (demonstration) return;
    CheckAllCorrect(false);
    if (!typed.completed.empty()) SaveResult();
}

// Leads on from a completed word to the next one. Input is ignored from start to end, so keys
// still coming from the finished word do not land in the new one.
engine::Routine TaskCrosswordScript::AutoSelectIe(int completed)
{
    isIgnoringInput = true;
    const int next = grid.NextWord(completed, task && task->followNsequenceNumber);
    co_await engine::WaitSeconds(0.5f);
    // Where selecting a word zooms the grid, the whole grid is shown for half a second in between;
    // the on-screen keyboard without zoom goes straight on.
    if (!isCustomKeyboard || isZoomMode)
    {
        WordsScaleReset();
        co_await engine::WaitSeconds(0.5f);
    }
    // Read after the waits, because WordsScaleReset may have cleared the selection by now.
    const int previous = selectedWord;
    selectedWord = next;
    // The cursor starts on the word's first letter still to type.
    cursorPlace = 0;
    if (next >= 0)
    {
        const CrosswordGrid::Word& word = grid.Words()[static_cast<std::size_t>(next)];
        // In a word of four letters with the first two right the cursor starts at place 2. The
        // bound stops it on the last letter even if all are right.
        while (cursorPlace + 1 < static_cast<int>(word.cells.size()) &&
               grid.At(word.cells[static_cast<std::size_t>(cursorPlace)]).right)
            ++cursorPlace;
    }
    Paint(previous);
    Paint(next);
    ShowClue(next);
    if (next >= 0) SelectingNewWord();
    isIgnoringInput = false;
    autoSelectCo = {};
}

bool TaskCrosswordScript::FindOffered() const
{
    // The two keyboards have different prices, and each must match the amount taken when the
    // letter is given.
    const int price = isCustomKeyboard ? findPriceOnScreenKeyboard : findPriceSystemKeyboard;
    return LanguageDiamonds() >= price;
}

// Buys one letter of the selected word. False, with nothing paid, while an earlier find runs,
// without an unfinished selected word, with too few diamonds or when no letter can be revealed.
bool TaskCrosswordScript::OnClickFindBtn()
{
    // A find still under way refuses a second one, so that a quick second tap pays nothing.
    if (findLockCo.IsRunning()) return false;
    if (selectedWord < 0 || grid.WordCorrect(selectedWord) || !FindOffered()) return false;
    const CrosswordGrid::Word& w = grid.Words()[static_cast<std::size_t>(selectedWord)];
    const int length = static_cast<int>(w.cells.size());
    for (int step = 0; step < length; ++step)
    {
        // The search starts at the cursor and wraps round: with five letters and the cursor at 3
        // it tries 3, 4, 0, 1, 2.
        const int place = (cursorPlace + step) % length;
        const int at = w.cells[static_cast<std::size_t>(place)];
        const CrosswordGrid::Cell& cell = grid.At(at);
        if (cell.input == cell.letter || !grid.Revealable(at)) continue;
        cursorPlace = place;
        Paint(selectedWord);
        // With the on-screen keyboard nothing is paid here; AnimHelperLetter takes the price once
        // the hand is on its way to the key.
        if (isCustomKeyboard)
        {
            // The hand presses the letter's key, which types it.
            findLockCo = StartRoutine(AnimHelperLetter(cell.letter));
            return true;
        }
        const engine::Object* button = findButton.Get();
        const float p = PelluviaController::padding;
        Diamonds(-findPriceSystemKeyboard,
                 button ? button->Position() - engine::Vec3{2.0f * p, 0.0f, 0.0f} : GetObject().Position());
        // The letter arrives as a key.
        pendingKeys.push_back(cell.letter);
        findLockCo = StartRoutine(FindLock(findLockSystemKeyboard));
        return true;
    }
    return false;
}

// Lets the hand press the key of a bought letter. Its running handle is the lock that
// OnClickFindBtn tests, so each way out clears findLockCo.
engine::Routine TaskCrosswordScript::AnimHelperLetter(char16_t letter)
{
    co_await engine::WaitSeconds(0.1f);
    HandHelper* hand = HandHelper::Instance();
    engine::Object* keyboard = keyboardObj.Get();
    // The state is tested again because the selection can change or the word be finished during
    // the wait.
    if (selectedWord < 0 || grid.WordCorrect(selectedWord) || !hand || !keyboard || !TaskScript::AnimHelper())
    {
        findLockCo = {};
        co_return;
    }
    const float p = PelluviaController::padding;
    engine::Vec3 start = findButton ? findButton->Position() : GetObject().Position();
    start += engine::Vec3{p, -6.0f * p, 0.0f};
    start.z = Depths::handPosZ;
    hand->Show(start, engine::Vec3(0.0f));
    HandHelper::SetIsTaskHelper(false);
    MarkHelperAnimated();
    wordIdxForAnimHelper = selectedWord;
    engine::Object* key = nullptr;
    for (engine::Object* each : CrosswordKeys::Keys(*keyboard))
        if (each && CrosswordKeys::KeyLetter(*each) == std::u16string(1, letter)) key = each;
    // Without a matching key the hand stops before the price is taken.
    if (!key)
    {
        hand->AnimHelperStop(false);
        findLockCo = {};
        co_return;
    }
    const engine::Vec3 at = key->Position();
    const engine::Handle<HandHelper> handle(hand);
    hand->AnimHelper(at, at, at, "move1(0.5);call(score);click(0.2f);move2(0.2);call(stop);pause(0.2)", false,
                     [handle](const std::string& command)
                     {
                         if (command != "stop") return;
                         if (HandHelper* shown = handle.Get()) shown->AnimHelperStop(false);
                     });
    // The hand's move takes 0.5 s, so the price appears just as it reaches the key. The lock holds
    // for 1.5 s more, about 2.1 s in all.
    co_await engine::WaitSeconds(0.49f);
    Diamonds(-findPriceOnScreenKeyboard, at + engine::Vec3{0.0f, 3.0f * p, 0.0f});
    co_await engine::WaitSeconds(1.5f);
    findLockCo = {};
}

engine::Routine TaskCrosswordScript::FindLock(float seconds)
{
    co_await engine::WaitSeconds(seconds);
    findLockCo = {};
}

// Counts the right words afresh and reports the progress or finishes the task. loading marks a
// restored result, for which the tiles turn without delay.
void TaskCrosswordScript::CheckAllCorrect(bool loading)
{
    int right = 0;
    for (int w = 0; w < static_cast<int>(grid.Words().size()); ++w)
        if (grid.WordCorrect(w)) ++right;
    SetSelectedAnswCount(right);
    const bool all = right == static_cast<int>(grid.Words().size());
    if (all)
    {
        Finish(loading);
        // The rotating tiles turn to their back faces: at once for a restored result, else in 1 s.
        if (!PreviewMode()) letterObjs.TurnDone(loading ? 0.0f : doneTurnSeconds);
        WordsScaleReset();
    }
    else
        NotifyOnNewAnswerGiven(false, loading);
}

// One frame in a fixed order: clip the grid, handle the tap, then type the keys. A tap and a key
// in the same frame thus put the key into the word just tapped.
void TaskCrosswordScript::OnFrame()
{
    // The grid shows inside the work area, wherever the layout has it now.
    const engine::Vec3 workAt = work->Position();
    const engine::Vec2 half = SizeOf(work) / 2.0f;
    letterObjs.ClipTo({workAt.x - half.x, workAt.y - half.y}, {workAt.x + half.x, workAt.y + half.y});
    if (isIgnoringInput)
    {
        // Text that arrives while input is ignored is read and dropped, as are the queued keys, so
        // it is not typed when input opens again.
        InputS::inputString();
        pendingKeys.clear();
        return;
    }
    if (engine::Object* keyboard = keyboardObj.Get()) CrosswordKeys::Update(*keyboard);
    if (InputS::GetMouseButtonDown(0))
    {
        const engine::Vec3 at = PointerWorld();
        const int cell = letterObjs.CellAt(grid, at);
        const engine::Object* panel = descriptionPanel.Get();
        // The find button is tested first, since its panel can lie over letters; a tap that hits
        // neither it nor a letter puts the typing layout away.
        if (panel && panel->ActiveSelf() && Inside(findButton.Get(), at))
            OnClickFindBtn();
        else if (cell >= 0 && LetterObj(cell) && LetterObj(cell)->ActiveSelf())
            TapCell(cell, HandHelper::isAnimation() ? wordIdxForAnimHelper : -1);
        else if (isAreasOnTop && Inside(work, at))
            WordsScaleReset();
    }
    // The colour just shows whether a find can be paid for now; OnClickFindBtn makes its own
    // checks.
    if (engine::Object* find = findButton.Get())
        WordTiles::SetColor(*find, FindOffered() && selectedWord >= 0
                                       ? engine::Color{1.0f, 0.85f, 0.3f, 1.0f}
                                       : engine::Color{0.8f, 0.8f, 0.8f, 0.6f});
    std::u16string keys = engine::Utf::ToUtf16(InputS::inputString());
    keys += pendingKeys;
    pendingKeys.clear();
    // Several characters of one frame (fast typing, a paste, the hand's string) are typed one
    // by one.
    for (char16_t key : keys)
    {
        if (key == u'\r' || key == u'\n') continue;
        // The delete character 0x7f counts as a backspace.
        TypeKey(key == 0x7f ? u'\b' : key);
        // The key that finishes the task ends the loop, and the rest of the frame's keys are
        // dropped.
        if (IsDone()) break;
    }
}

// Lets the hand show one word: the next in sequence when the task follows the numbers, else the
// selected word while it is unfinished, else the next open one. With no word left the hand is
// stopped.
bool TaskCrosswordScript::HandStep()
{
    int target = -1;
    if (task->followNsequenceNumber)
        target = grid.NextWord(selectedWord, true);
    else if (selectedWord < 0 || grid.WordCorrect(selectedWord))
        target = grid.NextWord(-1, false);
    else
        target = selectedWord;
    HandHelper* hand = HandHelper::Instance();
    if (target < 0)
    {
        if (hand) hand->AnimHelperStop(false);
        return true;
    }
    if (!hand) return true;
    // OnFrame passes this index to TapCell, so the hand's tap on a crossing selects the word meant
    // and not the one the tap rules would choose.
    wordIdxForAnimHelper = target;
    const CrosswordGrid::Word& w = grid.Words()[static_cast<std::size_t>(target)];
    const engine::Object* first = LetterObj(w.cells.front());
    if (!first) return true;
    // The hand selects the word at its first letter and types the whole answer; outside the
    // automatic test its letters are taken back afterwards, so that the child types them.
    TakeBackDemonstration();
    if (!HandHelper::IsInAutoTest())
    {
        demoWord = target;
        demoBefore = grid.Entered(target);
    }
    // The hand may call back after this screen has gone, hence a handle in place of a plain
    // pointer.
    const engine::Handle<TaskCrosswordScript> self(this);
    const engine::Object* panel = descriptionPanel.Get();
    hand->AnimHelper(first->Position(), panel ? panel->Position() : first->Position(), engine::Vec3(0.0f),
                     "move1(1.0);click(1);string(" + engine::Utf::ToUtf8(w.text) +
                         ");call(keyb);cafake(del);pause(0.5);",
                     true,
                     [self, target](const std::string& command)
                     {
                         TaskCrosswordScript* screen = self.Get();
                         if (!screen) return;
                         if (command == "del")
                         {
                             screen->hideLettersCo.Stop();
                             screen->hideLettersCo = screen->StartRoutine(screen->HideWordLettersIe(target));
                         }
                         else if (command == "keyb" && !screen->isCustomKeyboard && TouchScreenKeyb::Active())
                             TouchScreenKeyb::SetActive(false);
                     });
    return true;
}

engine::Routine TaskCrosswordScript::HideWordLettersIe(int word)
{
    co_await engine::WaitSeconds(0.2f);
    hideLettersCo = {};
    InterruptHideWordLetters(word);
}

void TaskCrosswordScript::InterruptHideWordLetters(int word)
{
    // The letters go back to what the child typed: the hand's letters are taken back.
    TakeBackDemonstration();
    if (word < 0 || word >= static_cast<int>(grid.Words().size())) return;
    Paint(word);
}

// Restores what the demonstrated word held before the hand typed in it, then brings the count of
// right words and the saved result into line. Without a demonstration it does nothing, so callers
// need not ask first.
void TaskCrosswordScript::TakeBackDemonstration()
{
    if (demoWord < 0) return;
    grid.PutBack(demoWord, demoBefore);
    demoWord = -1;
    demoBefore.clear();
    PaintAll();
    CheckAllCorrect(false);
    SaveResult();
}

void TaskCrosswordScript::StartTaskHintsEffect(float)
{
    firstLettersCo.Stop();
    firstLettersCo = StartRoutine(ShowWordsFirstLetters());
}

void TaskCrosswordScript::FadeLetterText(engine::Object& letter, float from, float to, float seconds)
{
    const engine::Color c = letterObjs.colors.letter;
    WordTiles::FadeText(letter, {c.r, c.g, c.b, c.a * from}, {c.r, c.g, c.b, c.a * to}, seconds);
}

// Briefly shows first letters as a hint. It changes the tiles' text and not the grid, so the hint
// is not taken as an answer.
engine::Routine TaskCrosswordScript::ShowWordsFirstLetters()
{
    co_await engine::WaitSeconds(0.5f);
    firstLettersShown = true;
    // The first letters of the words not yet right fade in from clear in 0.5 s.
    std::vector<int> shown;
    for (const CrosswordGrid::Word& word : grid.Words())
    {
        const int cell = word.cells.front();
        engine::Object* letter = LetterObj(cell);
        // A cell that starts both an across and a down word is listed once, so it gets a single
        // fade.
        if (!letter || grid.At(cell).right || std::find(shown.begin(), shown.end(), cell) != shown.end())
            continue;
        shown.push_back(cell);
        WordTiles::SetText(*letter, LetterForms::Isolated(grid.At(cell).letter));
        FadeLetterText(*letter, 0.0f, 1.0f, firstLetterFadeInSeconds);
    }
    co_await engine::WaitSeconds(firstLetterShowSeconds);
    // Then they fade out in 1 s and the cells show again what the child typed.
    firstLettersShown = false;
    // A letter typed correctly while the hint was showing stays visible.
    for (int cell : shown)
        if (engine::Object* letter = LetterObj(cell); letter && !grid.At(cell).right)
            FadeLetterText(*letter, 1.0f, 0.0f, firstLetterFadeOutSeconds);
    co_await engine::WaitSeconds(firstLetterFadeOutSeconds);
    // The fade left the text clear, so its full colour is put back at once before PaintAll draws
    // the child's letters.
    for (int cell : shown)
        if (engine::Object* letter = LetterObj(cell))
            WordTiles::FadeText(*letter, letterObjs.colors.letter, letterObjs.colors.letter, 0.0f);
    PaintAll();
    firstLettersCo = {};
}

void TaskCrosswordScript::OnInterruptHelper()
{
    // Queued keys go first, so that none is typed into the word after its letters have been
    // restored.
    pendingKeys.clear();
    TakeBackDemonstration();
    if (selectedWord < 0) return;
    hideLettersCo.Stop();
    hideLettersCo = {};
    InterruptHideWordLetters(selectedWord);
}

// Stores the entered text of each word under its index in the grid. LoadResult restores by the
// same index, so the order of the words must stay the same for saved results to fit.
void TaskCrosswordScript::SaveResult()
{
    if (PreviewMode() || !IsLoaded()) return;
    if (!task)
    {
        Dbg::LogWarning("no current task init, can't save result!");
        return;
    }
    auto saved = std::make_unique<TaskCrosswordResult>(task->taskId);
    for (int w = 0; w < static_cast<int>(grid.Words().size()); ++w)
    {
        const std::u16string entered = grid.Entered(w);
        // A word with nothing but spaces is left out; one with some letters is stored whole, gaps
        // included.
        if (entered.find_first_not_of(u' ') != std::u16string::npos) saved->AddWord(w, entered);
    }
    SaveCurrentResult(std::move(saved));
}

void TaskCrosswordScript::LoadResult()
{
    // A missing result or one of another kind leaves the grid as built.
    const auto* stored = dynamic_cast<const TaskCrosswordResult*>(LessonResult::GetTaskResult(task));
    if (!stored) return;
    // Words go straight into the grid and not through TypeKey, so restoring them plays no key
    // sounds and pays no diamonds there.
    for (const CrosswordWordResultPart& part : stored->words)
        grid.Restore(part.id, part.word);
    PaintAll();
    CheckAllCorrect(true);
}

} // namespace pelluvia
