#pragma once

#include "tasks/letters/LetterTaskScreen.h"

#include "engine/core/Handle.h"
#include "engine/core/RoutineHandle.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Object;
class Texture;
} // namespace engine

namespace pelluvia
{

class TaskFirstLetter;

// The first-letter screen: the task's words are spelled as rows of pictures, each showing a
// thing whose name starts with that letter (from the alphabet of the app language; a letter
// without pictures shows its frame with the letter alone). Wooden letter tiles with all the
// letters lie shuffled in the second area; the child puts each tile on a picture of its letter
// by dragging the tile onto the picture or the picture onto the tile. Idle tiles hop in turn.
// Done when every tile lies on a picture. The stored result holds, per word, the letter on each
// picture or "_". Sizes are scene units.
class TaskFirstLetterScript final : public LetterTaskScreen
{
public:
    // The words of the characters: letters joined, spaces and line feeds parting words, empty
    // words dropped.
    static std::vector<std::u16string> Words(const TaskFirstLetter& model);

    void Update() override;
    void RunAnimOnStart() override;
    bool AnimHelper() override;
    void OnInterruptHelper() override;
    void SaveResult() override;
    // The framework's pause, then the per-frame step rests while paused.
    void SetPause(bool value) override { TaskScript::SetPause(value); }

    bool CheckAllCorrect(bool isLoad);
    // Puts the first free tile of the letter on the frame (restoring and the hand use it).
    bool SetLetterPos(std::u16string_view letter, engine::Object& frame, float seconds);

    TaskFirstLetter* task = nullptr;
    std::vector<std::u16string> words;
    std::u16string sLetters;
    // Frames row by row; their ItemAnim text is the letter they stand for, tag1 the letter put on
    // them or "_".
    std::vector<std::vector<engine::Object*>> frames;
    std::vector<engine::Object*> lettersDrag;
    engine::Object* dragObj = nullptr;
    float letterPicHeight = 0.0f;
    float scaleL = 1.0f;
    // Pressed pictures show an enlarged copy, zoomObj, until the release.
    bool zoomPictures = true;
    engine::Handle<engine::Object> zoomObj;
    // Pause after a round of hops, in seconds; 20 after an interruption.
    float letterAnimDelay = 5.0f;
    // Taps on tiles counted for the double tap, and the real time of the first one.
    int clicked = 0;
    double clicktime = 0.0;

protected:
    void CreateScreen() override;

private:
    // The words and the shuffled letters from the model, refilled from the alphabet; false
    // (and Quit) when no word is left.
    bool PrepareWords();
    void SetAreas(std::vector<Task::Area>& areas);
    // The width, in scene units, a row of pictures or tiles may take in an area this wide: the
    // area less a margin at each side, but never less than one item (least).
    static float SpanInside(float areaWidth, float least);
    void CreatePicWords(engine::Object& area);
    void LetterTexturesLoaded(std::vector<std::shared_ptr<engine::Texture>> textures);
    void CreateDraggableLetters(engine::Object& area);
    // In the screen's own split of a task without areas: the tiles' area gives up its top until
    // it starts half a picture under the pictures, so a tile's hop of a picture's height stays
    // below the pictures' middle.
    void KeepTilesClearOfTheHop();
    void LoadResult();
    void Press();
    void Release();
    void ReturnDragObjToStartPos(engine::Object& item);
    // The enlarged copy of a pressed picture, above it and kept on the screen.
    void ZoomPicture(const engine::Object& frame);
    // The copy fades out and goes.
    void FadeZoom();
    // A second tap within 0.5 s shows below which picture the tile belongs: true when it did.
    bool DoubleTapHint(engine::Object& tile);
    // At a look of the hopping routine: an interruption sends the hopping tile back to `y` and
    // rests the hopping for 20 s.
    bool HopInterrupted(engine::Object* tile, float y);
    void Place(engine::Object& tile, engine::Object& frame, float seconds);
    // The frame (or tile) the dragged object would land on: a match of its letter under one of the
    // probe points around the pointer, the nearest one; null when none.
    engine::Object* DropTarget() const;
    engine::Routine AnimLetters();

    engine::Object* workArea = nullptr;
    engine::Object* workArea2 = nullptr;
    // The areas are the screen's own split of a task that names none.
    bool ownSplit = false;
    std::vector<std::string> picturePaths;
    // The picture of each frame in row order (null: the letter alone).
    std::vector<std::shared_ptr<engine::Texture>> frameTextures;
    bool dragIsLetter = true;
    float dragPosZ = 0.0f;
    bool animInterrupt = false;
    engine::RoutineHandle animCo;
};

} // namespace pelluvia
