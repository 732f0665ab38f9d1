#pragma once

#include "games/SeaBattleBoard.h"
#include "tasks/framework/TaskScript.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/RoutineHandle.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class AudioClip;
class Object;
} // namespace engine

namespace pelluvia
{

class ButtonS_UI;
class CircleTimerScript;
class CustomParticles;
class IPelText;
class ItemAnim;
class TaskMemorizeKeyVerse;
class TaskMemorizeKeyVerseResult;
class WheelAiming;

// The sea battle of a key-verse task (view "sea_battle"): the verse's letters lie hidden on the
// tiles of a sea grid in "work" with numbered rows and columns. The child picks a letter on the
// letter wheel, aims at a tile (a tap, a drag of the aim, or the row and column wheels) and fires
// with the red button in "work2"; the right letter on the right tile shows it and earns 5
// diamonds, anything else splashes. The hint wheel lists every hidden letter with its place.
// After the first hit a 21-second periscope countdown runs; each time it ends the opponent shows
// a hidden tile without reward. The task is done when every letter is shown. The rules are
// SeaBattleBoard's; this screen shows them.
//
// Sizes are scene units (H the screen height, s the wheel scale, p the padding unit). Main thread
// only; the shots, the opponent's shot, the wheel waits, the fade and the zoom are routines of
// the screen and end with it.
class TaskSeaBattleScript final : public TaskScript
{
public:
    // A countdown beep: its time text and whether it sounded since the last opponent shot.
    struct BeepPr
    {
        std::string beepTime;
        bool isBeep = false;
    };

    void InitOnAwake() override;
    void Start() override;
    void Update() override;
    void RunAnimOnStart() override;
    bool AnimHelper() override;
    void SaveResult() override;
    void SetPause(bool value) override;

    // The done check: answer stars from the hidden count; at the end the countdown leaves, the
    // labels fade and the letters zoom. True when no letter is hidden.
    bool CheckAllCorrect(bool isLoad);
    // Shows a tile: white face, black letter at 0.7 alpha, turned face up in 1 s.
    void MarkLetterAsCorrect(int index);

    // Percent of the screen height a task without areas of its own gives the footer: as tall
    // as the wheels are laid out for.
    static constexpr float footerShare = 37.0f;
    // The row and column drums' colours: deep shades of the grid's red row numbers and blue
    // column numbers.
    static constexpr std::string_view rowDrumHex = "4A1218";
    static constexpr std::string_view columnDrumHex = "0A3560";
    // The hint drum's height and its entries' letters, units: a hint ("W(2,2)") is what the child
    // reads to aim, so it reads at a heading's size, a third taller than the other drums' labels.
    static constexpr float hintDrumHeight = 55.0f;
    static constexpr float hintFontSize = 44.0f;
    // The least the hints shrink to so that three fit the drum's window, units.
    static constexpr float hintFontMin = 36.0f;
    // Where the hint wheel's frame ends at the top in the footer, half a padding below, units.
    static constexpr float hintFrameTop = 105.0f;
    // The most the footer's wheels and fire button grow on a tall window with room to spare.
    static constexpr float footerMaxFit = 1.25f;

    // ---- read by tests ----
    const SeaBattleBoard* Board() const { return board.get(); }
    const std::vector<engine::Object*>& LettersGrid() const { return lettersGrid; }
    const std::vector<SeaBattleBoard::LetterHelp>& HintEntries() const { return hints; }
    WheelAiming* LetterWheel() const;
    WheelAiming* HintWheel() const;
    WheelAiming* RowWheel() const;
    WheelAiming* ColumnWheel() const;
    CircleTimerScript* Countdown() const;
    engine::Object* FireButtonObject() const;
    engine::Object* AimObject() const;
    int AimedTile() const { return iLetterSel; }
    bool IsBotFiring() const { return isBotFire; }
    bool IsShotRunning() const { return fireAnimCo.IsRunning(); }
    // Aims at a tile as a tap on it does (the wheels follow).
    void AimAt(int tile);
    // Fires the letter wheel's letter at the aimed tile, as the fire button does.
    void Fire();
    // The opponent's shot, as when the countdown shows "00:00".
    void BotFire();

private:
    void CreateScreen();
    void SetAreas(std::vector<Task::Area>& areas);
    void CreateGrid(engine::Object& work);
    // A verse read right to left runs from the right in each row: the tiles of columns 1 to
    // `columns` of every row of `grid` (row-major, columns + 1 a row), the column numbers' row
    // too, trade places end for end; the row numbers stay first, on the left. A bracket turns to
    // face the words it holds.
    static void MirrorColumns(const std::vector<engine::Object*>& grid, int columns);
    // Every tile's text in bold, the numbers and letters at labelFontSize and the verse's
    // punctuation marks at markFontSize (template units, 100 a tile), so that they read on a
    // phone's window.
    void EnlargeGridLabels();
    void CreateFooterArea();
    // The plate the wheels stand on: in the colour of their frames, so the frames' filled
    // corners melt into it instead of showing as loose white rectangles on the lesson's picture.
    void CreateFooterPlate(engine::Object& footer, float s);
    // Half the width of that plate in footer units, for the wheels' scale s.
    static float FooterHalfWidth(float s);
    static constexpr float labelFontSize = 62.0f;
    static constexpr float markFontSize = 110.0f;
    // The hints' size at which the widest lies wholly within the hint drum's window at the place
    // beside the front one (a wheel leaves out a text reaching out of its window): hintFontSize,
    // or down to hintFontMin for hints of two-digit columns.
    void FitHintsBesideTheFront(WheelAiming& wheel);
    // The white target drawn on the fire button of `side` units, in front of its face.
    void CreateFireIcon(engine::Object& button, float side);
    void LoadResult();
    void SetAimOnNextLetter();
    void SetNextPoint(std::u16string_view letter);
    void OnPointer();
    engine::Object* HitUnderPointer(bool fromAim) const;
    engine::Object* TileOf(engine::Object* hit) const;
    void PlaySound(engine::AudioClip* clip) const;
    void FadeOutGridBackgraund();
    std::u16string SelectedLetter() const;
    engine::Routine SetPointOnWheelLetters();
    engine::Routine fireAnim();
    engine::Routine botFire();
    engine::Routine FadeOutGridBackgraundIe();
    engine::Routine LettersConsecutiveZoom();
    engine::Routine AfterStartIe();

    TaskMemorizeKeyVerse* task = nullptr;
    std::unique_ptr<SeaBattleBoard> board;
    std::vector<engine::Object*> lettersGrid;
    int columnCount = 10;
    std::u16string verseString;
    std::u16string verseStringP;
    int wordLengthMax = 0;
    engine::Handle<WheelAiming> oWheelLetters;
    engine::Handle<WheelAiming> oWheelCoorG;
    engine::Handle<WheelAiming> oWheelCoorV;
    engine::Handle<WheelAiming> oWheelHelp;
    engine::Handle<engine::Object> trAim;
    engine::Handle<ItemAnim> itemAnimSpt;
    engine::Handle<ItemAnim> fireAnimScrt;
    engine::Handle<ButtonS_UI> buttonFireScrt;
    engine::Handle<engine::Object> trTimer;
    engine::Handle<engine::Object> oWaterSplash;
    engine::Handle<engine::Object> bubbleAreaTrf;
    engine::Vec3 bubbleAreaPosDef{0.0f};
    engine::Vec2 workAreaSize{0.0f};
    engine::Handle<engine::Object> oWorkArea_;
    engine::Handle<engine::Object> oFooterArea;
    engine::Handle<CustomParticles> customParticles;
    // The sound player's clips (it owns them); null plays nothing.
    engine::AudioClip* fireSound = nullptr;
    engine::AudioClip* beepSound = nullptr;
    int iLetterSel = -1;
    std::u16string strPointSelV;
    std::u16string strPointSelG;
    std::u16string strPointSelH;
    std::u16string strPointSelVPrev;
    std::u16string strPointSelGPrev;
    std::u16string strPointSelHPrev;
    std::u16string strLetterWheelSel;
    engine::Handle<engine::Object> dragObj;
    bool dragWheel = false;
    bool dragWheelHelper = false;
    bool isBotFire = false;
    bool isShotStarting = false;
    bool isFoundDone = false;
    engine::RoutineHandle fireAnimCo;
    engine::RoutineHandle botFireCo;
    std::array<BeepPr, 5> beepsPr;
    std::vector<SeaBattleBoard::LetterHelp> hints;
    TaskMemorizeKeyVerseResult* storedResult = nullptr;
};

} // namespace pelluvia
