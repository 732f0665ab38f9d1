#pragma once

#include "tasks/letters/LetterTaskScreen.h"

#include "engine/core/Math.h"

#include <memory>
#include <vector>

namespace engine
{
class Object;
class Texture;
} // namespace engine

namespace pelluvia
{

class StickerScript;
class TaskMatch;

// The match-letters screen: each row shows a text (typically a letter) with an empty
// placeholder beside it, and a strip below holds one picture sticker per row, in the order of
// the pairs' second parts; the child drags every sticker onto the placeholder of its row. A
// sticker dropped on a full placeholder sends the one there back; one dropped elsewhere flies
// back. Done when every placeholder holds its own sticker. The stickers and placeholders are
// the toolkit's StickerScript and StickerPlaceholderScript, which keep what sticks where. The
// stored result holds the pairs placed. Sizes are scene units.
class TaskMatchLettersScript final : public LetterTaskScreen
{
public:
    // One row: the placeholder (with its StickerPlaceholderScript) of pair `stickerId`.
    struct Row
    {
        int stickerId = 0;
        engine::Object* placeholder = nullptr;
        // The row's picture, shown where a pair names a picture and no word for its row; null
        // otherwise and until the pictures have arrived.
        engine::Object* picture = nullptr;
    };

    void Update() override;
    bool AnimHelper() override;
    void OnInterruptHelper() override;
    void SaveResult() override;
    // The framework's pause: the voice-over and the effects rest too.
    void SetPause(bool value) override { TaskScript::SetPause(value); }

    bool CheckAllCorrect(bool isLoad);
    // The sticker of pair `id`, or null.
    engine::Object* Sticker(int id) const;
    // The sticker stuck on the row's placeholder, or null.
    static engine::Object* Held(const Row& row);

    TaskMatch* task = nullptr;
    std::vector<Row> rows;
    std::vector<engine::Object*> stickers;
    engine::Object* dragObj = nullptr;
    StickerScript* dragScript = nullptr;
    // Height of the header band at the top of the screen.
    float contentHeight = 0.0f;
    // Height of the white frame around the rows.
    float frameHeight = 0.0f;
    // Side of a placeholder.
    float placeholderSize = 0.0f;
    // Gap between stickers, and the side of one.
    float stickerMargin = 0.0f;
    float stickerHeight = 0.0f;
    // The sticker strip: its top edge (y) and height; it stands on the screen's lower edge.
    float stripY = 0.0f;
    float stripHeight = 0.0f;

protected:
    void CreateScreen() override;

private:
    void CreateLayout();
    // The lesson's title-band plate behind the title, `header` (scene units) high less half a
    // padding; none when the task's areas name no title band.
    void ShowTitlePlate(const engine::Rect& header);
    // Where a row's word or picture starts: a padding right of its placeholder (scene x).
    float RowContentLeft() const;
    // Every collider under the pointer, nearest first.
    std::vector<engine::Object*> HitsUnderPointer() const;
    void TexturesLoaded(std::vector<std::shared_ptr<engine::Texture>> textures);
    void ShowRowPictures(const std::vector<std::shared_ptr<engine::Texture>>& pictures);
    void LoadResult();
    void PlaceTo(Row& row, StickerScript& sticker);
    // Every placeholder holding the sticker lets it go.
    void LetGo(const StickerScript& sticker);
    // Home at once, at home size, its blank hidden.
    void SendHome(StickerScript& sticker);
    void Press();
    void Release();

    engine::Object* stickersObj = nullptr;
    // The sticker held now was taken off a placeholder.
    bool pickedFromRow = false;
};

} // namespace pelluvia
