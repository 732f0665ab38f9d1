#pragma once

#include "app/PelluviaController.h"
#include "content/tasks/KeybType.h"

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class BoxCollider;
class Instance;
} // namespace engine

namespace pelluvia
{

class ButtonS;

// A keyboard drawn in the scene from letter tiles, for tasks that want big, coloured keys made
// only of the letters the child needs. The letter grid takes the distinct letters of a verse,
// pads the grid with repeated letters in random order and leaves one or two cells at the end of
// the first row for the backspace key; a key whose letter occurs more than once may take a new
// random letter after a press. A grid without random letters has one key per given character,
// in the given order (a space is an empty cell). The row layout shows the current language's
// keyboard rows, where the task's letters are full keys and every other letter a small label.
//
// The owner creates it inside an area with a collider, calls UpdateThis once per frame with the
// pointer position (screen pixels) and receives three events: a press anywhere, a release on
// the backspace key, and a release on a letter key with that key's letter and index. Letters
// are UTF-16 units. Scene units; main thread only. The events hold one subscriber each that
// ends with its listener.
class CustomKeyboard final : public PelluviaController
{
public:
    using KeybType = pelluvia::KeybType;
    enum class BackSpcPos
    {
        Default = 0,
        InEnd = 1,
        Separate = 2,
    };

    // The share of a key's size that a row label (a letter that is no key) takes.
    static constexpr engine::Vec2 labelShare{0.55f, 0.6f};
    // The smallest em of a row label, scene units on a screen whose shorter side is 720.
    static constexpr float labelMinHeight = 14.0f;
    // The outline of a row label (near black).
    static constexpr engine::Color labelOutline{0.14f, 0.13f, 0.13f, 1.0f};

    // ---- fields ----
    bool isKeyColorIndexing = false;
    int colorIdx = -1;
    std::string keyNameForCollider = "KeyBtn";
    bool isNewLetterRandom = true;
    bool updateRowColumn = false;
    BackSpcPos backSpcPos = BackSpcPos::Default;
    int letterColumCount = 0;
    int backspaceLetterCount = 1;
    float scaleColoredButton = 1.0f;
    std::u16string strABC;
    // While set, key presses and releases are ignored.
    bool isHitW = false;
    int clickIdxLast = -1;
    float animDuration = 0.6f;
    float scaleOnPress = 1.35f;

    // ---- creation ----
    // A keyboard "CustomKeyboard" under parentTrf (the objects root when null) with the letter
    // grid of verseString: padded and shuffled with isNewLetterRandom, else its characters as
    // given.
    static CustomKeyboard* CreateInstance(engine::Object* parentTrf, KeybType keybType,
                                          std::u16string_view verseString, bool isNewLetterRandom,
                                          engine::Vec2 boxColliderSize, BackSpcPos backSpcPos,
                                          bool isFitExactly, engine::Vec2 btnsPadding, int colorSprIdx);
    // A keyboard with the current language's rows, the letters of verseString as keys.
    static CustomKeyboard* CreateInstanceWithNewLine(engine::Object* parentTrf, KeybType keybType,
                                                     std::u16string_view verseString,
                                                     engine::Vec2 boxColliderSize, BackSpcPos backSpcPos,
                                                     bool isFitExactly, engine::Vec2 btnsSpacing,
                                                     engine::Vec2 btnsPadding, int colorSprIdx);
    void CreateButtonsObjs(std::u16string_view verseString, bool newLetterRandom, KeybType keybType,
                           engine::Vec2 boxColliderSize, BackSpcPos backSpace, bool isFitExactly,
                           engine::Vec2 btnsPadding, int colorSprIdx);
    void CreateQwertyButtonsObjs(std::u16string_view keysString, KeybType keybType,
                                 engine::Vec2 boxColliderSize, BackSpcPos backSpace, bool isFitExactly,
                                 engine::Vec2 btnsSpacing, engine::Vec2 btnsPadding, int colorSprIdx);

    // ---- per frame and events ----
    // The key held down after this frame's input, or nullptr.
    engine::Object* UpdateThis(engine::Vec3 posMouse);
    void SupscribeOnInputEvents(const engine::Instance& listener, std::function<void()> onMouseDown,
                                std::function<void()> onMouseUpBackSpBtn,
                                std::function<void(const std::u16string&, int)> onMouseUpOnColoredBtn);

    // The keys in layout order (nullptr for one destroyed since).
    std::vector<engine::Object*> GetButtonsObjs() const;
    engine::Object* BackspaceButton() const { return oButtonBackSp.Get(); }
    engine::Vec2 Size() const { return _size; }
    void SetUpdateRowColumn(bool value) { updateRowColumn = value; }
    void SetAnimDuration(float value);
    // Clamped to 0.7 .. 1.4.
    void SetOnClickScaleValue(float value);
    bool Enable() const { return _enabled; }
    void SetEnable(bool value) { _enabled = value; }
    void InterruptHelper() { isHitW = false; }
    // The first key whose letter starts with cLetter changes its letter.
    void BurstLetterColor(std::u16string_view cLetter);

    // ---- steps ----
    // An empty newLetter draws a random letter of strABC (never its last character) when other
    // keys show the same letter and the grid has random letters; the change shows halfway
    // through a shrink-and-grow of animDuration.
    void SetNewColorLetter(engine::Object& colorObj, int idx, std::u16string_view newLetter);
    // The pressed key and the shown keys of its row and column trade letters, each taking
    // another's.
    void ShuffleLetterRowColumn(int idx);
    void ColorLetterPressEffect(engine::Object& colorMesh);
    void SetBackSpcBtn(engine::Object& parentArea, engine::Vec2 coloredLetterSize, engine::Vec3 customLocPos);
    // The grid's letters: the distinct letters padded with repeats (shuffled unless fitted
    // exactly), with the backspace cells at the end of the first row.
    std::u16string FormatStringforColoredLetters(std::u16string_view taskVerse, engine::Vec2 areaSize,
                                                 bool isFitExactly);
    // The letters as given, with the columns of an exactly fitted grid.
    std::u16string FormatStringSimple(std::u16string_view taskVerse, engine::Vec2 areaSize);

    static std::u16string KeyLetter(const engine::Object& key);
    // The side of a key's square tile before the grid fits it to its area (keys never grow past
    // it), scene units.
    static float TileSide();
    // The cells of the letter grid that CreateInstance lays out for `verse` (random letters): one
    // per distinct letter and the backspace key's cells; a grid not fitted exactly of 12 letters
    // or fewer takes 15, padded with repeats.
    static int LetterGridCells(std::u16string_view verse, bool isFitExactly);

private:
    // The cells the backspace key takes beside a grid of `letterCount` distinct letters.
    static int BackspaceCells(std::size_t letterCount);
    // Common start of both layouts; false when nothing can be built.
    bool Prepare(KeybType keybType, engine::Vec2 boxColliderSize, bool isFitExactly,
                 engine::Vec2& btnsPadding);
    engine::Object* RayHit(engine::Vec3 posMouse) const;
    void ScaleKey(engine::Object& key, float scale, float duration);

    engine::Handle<engine::BoxCollider> bc;
    engine::Vec2 _size{0.0f};
    engine::Vec4 areaRect{0.0f};
    engine::Handle<engine::Object> keyTemplate;
    engine::Vec2 tileSize{0.0f};
    // The paddings the keys are laid out with (scene units), once the keyboard is prepared.
    engine::Vec2 keyPaddings{0.0f};
    engine::Handle<engine::Object> oButtonBackSp;
    engine::Handle<ButtonS> backspaceButton;
    std::vector<engine::Handle<engine::Object>> coloredLettersObjs;
    engine::Handle<engine::Object> selColorObj;
    bool _enabled = true;

    engine::Signal<> OnMouseDown;
    engine::Signal<> OnMouseUpBackSpBtn;
    engine::Signal<const std::u16string&, int> OnMouseUpOnColoredBtn;
};

} // namespace pelluvia
