#pragma once

#include "tasks/letters/LetterTaskScreen.h"

#include <memory>
#include <vector>

namespace engine
{
class Object;
class Texture;
} // namespace engine

namespace pelluvia
{

class TaskMatch;

// The match-letters screen: each row shows a text (typically a letter) with an empty
// placeholder beside it, and a strip below holds one picture sticker per row, in the order of
// the pairs' second parts; the child drags every sticker onto the placeholder of its row. A
// sticker dropped on a full placeholder sends the one there back; one dropped elsewhere flies
// back. Done when every placeholder holds its own sticker. The stored result holds the pairs
// placed. Sizes are scene units.
class TaskMatchLettersScript final : public LetterTaskScreen
{
public:
    // One row: the placeholder of pair `stickerId` and the sticker it holds.
    struct Row
    {
        int stickerId = 0;
        engine::Object* placeholder = nullptr;
        engine::Object* held = nullptr;
    };

    void Update() override;
    bool AnimHelper() override;
    void OnInterruptHelper() override;
    void SaveResult() override;

    bool CheckAllCorrect(bool isLoad);
    // The sticker of pair `id`, or null.
    engine::Object* Sticker(int id) const;

    TaskMatch* task = nullptr;
    std::vector<Row> rows;
    std::vector<engine::Object*> stickers;
    engine::Object* dragObj = nullptr;

protected:
    void CreateScreen() override;

private:
    void SetAreas(std::vector<Task::Area>& areas);
    void TexturesLoaded(std::vector<std::shared_ptr<engine::Texture>> textures);
    void LoadResult();
    void PlaceTo(Row& row, engine::Object& sticker);
    void ResetPosition(engine::Object& sticker);
    void ShowBlank(const engine::Object& sticker, bool shown);
    void Press();
    void Release();

    engine::Object* workArea = nullptr;
    // The word left in the strip by each sticker, in the order of `stickers`.
    std::vector<engine::Object*> stickerBlanks;
    float stickerHeight = 0.0f;
    // The sticker held now was taken off a placeholder.
    bool pickedFromRow = false;
    float stripY = 0.0f;
};

} // namespace pelluvia
