#pragma once

#include "content/TaskMatchResult.h"
#include "content/tasks/Task.h"
#include "content/tasks/TaskMatch.h"
#include "tasks/choice/JigsawPieces.h"
#include "tasks/choice/StickerPhScript.h"
#include "tasks/framework/TaskScript.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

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

class ItemAnim;

// The match-stickers screen in three views: "stickers" (a prompt in a bubble beside each
// empty frame; the child drags picture stickers into the frames), "images" (a picture per
// pair; the child drags the matching sticker beside it) and "puzzle" (an empty jigsaw frame;
// the child drags the loose pieces into it, where only the right piece stays). Placeholders
// lie in the "work" area, stickers start in "work2". A sticker is right where its text equals
// the placeholder's (the items' second-part texts). Placements are reported, saved as pairs
// and restored. Items without a first-part text get no placeholder (logged in the images view);
// a puzzle grid with more cells than items leaves the extra cells empty; the stickers are built
// once the placeholders exist. Sizes are scene units. Main thread only.
class TaskMatchStickersScript final : public TaskScript
{
public:
    void InitOnAwake() override;
    void Start() override;
    void Update() override;
    bool AnimHelper() override;
    void OnInterruptHelper() override;
    void SaveResult() override;
    void OnDestroy() override;

    void SetAreas(std::vector<Task::Area>& areasData);
    // (rows, columns) of the placeholder grid: two columns above five placeholders.
    engine::Vec2 CalculateGridDim(float areaHeight, float areaWidth) const;
    // The images view's grid (rows, columns) for a work area of that size (scene units) whose
    // widest picture has that aspect (width / height): the one whose pairs stand tallest.
    engine::Vec2 ImagesGridDim(engine::Vec2 area, float aspect) const;
    // The images view's grid's inset from the work area's sides, scene units.
    static float ImagesSideInset();
    // The height of an images-view pair's picture (and frame) in a cell of that size.
    static float ImagesPairHeight(engine::Vec2 cell, float aspect);
    void SetSticker(StickerPhScript& placeholder, ItemAnim& sticker);
    void SetStickerScale(ItemAnim& sticker);
    // The scale that shows a flat view's sticker of that collider size (scene units) inside its
    // frame's rim.
    float FlatStickerScale(engine::Vec2 own) const;
    bool CheckAllCorrect(bool isLoad);
    void MarkAsCorrect();
    void LoadResult();

    const std::vector<engine::Object*>& Stickers() const { return stickersObj; }
    const std::vector<StickerPhScript*>& Placeholders() const { return phScripts; }
    // The blank at each sticker's home, same index as Stickers().
    const std::vector<engine::Object*>& Blanks() const { return stickerBlank; }
    bool IsPuzzleView() const { return isPuzzleView; }

    // The opacity of the flat views' sticker tray.
    static constexpr float trayAlpha = 0.62f;
    // The rim round each sticker's home card on the tray: scene units and colour.
    static constexpr float homeRimWidth = 3.0f;
    static constexpr engine::Color homeRimColor{0.71f, 0.56f, 0.38f, 1.0f};
    // The share of its frame's side that a held or placed flat sticker takes.
    static constexpr float frameFill = 0.84f;
    // The tint of a flat view's frame while it holds a sticker of another pair.
    static constexpr engine::Color wrongFrameTint{1.0f, 0.55f, 0.5f, 1.0f};
    // The colour of the card under a loose jigsaw piece: warm and light, apart from a sky or a
    // sea in the piece's picture.
    static constexpr engine::Color pieceCardColor{1.0f, 0.96f, 0.86f, 0.92f};
    // The rim round a loose jigsaw piece's whole shape, tabs and notches too: piece units and
    // colour, a warm dark brown that parts the piece from its card whatever its picture.
    static constexpr float pieceRimWidth = 1.5f;
    static constexpr engine::Color pieceRimColor{0.36f, 0.24f, 0.14f, 0.9f};

    TaskMatch* task = nullptr;
    TaskMatchResult* matchResult = nullptr;
    float placeholderHeight = 0.0f;
    float placeholderWidth = 0.0f;
    engine::Vec2 puzzleSize{100.0f, 70.0f};
    int puzzleCount = 0;
    // The jigsaw frame's columns: loose piece i's neighbours are those of frame piece i.
    int frameColumns = 1;
    std::vector<std::string> preloadedPoints;
    float stickShiftY = 0.0f;

private:
    void CreateScreen();
    // With the default areas: the placeholders' area and the sticker area share the room down to
    // the navigation bar (or the old style's done panel), the stickers a frame's height of it.
    void SpreadDefaultAreas();
    // With the lesson's own areas: the sticker area's foot, when it lies lower, rises to a
    // padding above the navigation bar (new navigation only), its top staying put.
    void KeepStickersAboveTheBar();
    void CreateImagesPlaceholders(const std::vector<std::shared_ptr<engine::Texture>>* textures);
    // The images view's empty frame beside a placeholder's picture (pictureSize): a square as
    // tall as the picture, one padding to its right, where the pair's sticker goes; a drop on it
    // is a drop on the placeholder.
    void AddStickerFrame(engine::Object& placeholder, engine::Vec2 pictureSize,
                         const std::shared_ptr<engine::Texture>& texture);
    void CreatePuzzlePlaceholders();
    void LoadStickers();
    // The jigsaw frame's box in world units; the work area's before the frame is built.
    engine::Rect FrameBox() const;
    // Where count loose pieces go (local units of the sticker area): below the frame, in the
    // sticker area and the band the frame leaves free above it, or half on either side of the
    // frame from the work area's top to the sticker area's foot, whichever lets them stand
    // larger; never larger than the frame's pieces. Beside it, the frame moves down to the
    // middle of that height. An empty layout when the sticker area has no box.
    JigsawPieces::Layout LooseLayout(int count);
    // World points as local points of the sticker area.
    std::vector<engine::Vec2> ToLocal(const std::vector<engine::Vec2>& world) const;
    // The stickers of the stickers and images views, sticker g showing the picture of item
    // order[g], laid into the sticker area at scale 1; empty when the pictures cannot be packed.
    std::vector<engine::Object*>
    CreateFlatStickers(const std::vector<std::shared_ptr<engine::Texture>>& textures,
                       const std::vector<int>& order);
    // A rounded tray behind the flat stickers' home places, over the box from `low` to `high` (local
    // units of the sticker area) and a padding round it, kept inside the area.
    void AddStickerTray(engine::Vec2 low, engine::Vec2 high);
    void CreateStickers(const std::vector<std::shared_ptr<engine::Texture>>& textures);
    void SendHome(ItemAnim& sticker, bool toDefaultScale);
    // The frame where a flat view's placeholder takes its sticker (the images view's frame beside
    // the picture, the stickers view's placeholder itself): tinted wrongFrameTint while `wrong`,
    // its own colour otherwise. Nothing in the puzzle view, which refuses wrong pieces.
    void ShowPlacement(const StickerPhScript& placeholder, bool wrong);
    void ShowBlank(int itemId, bool show);
    engine::Routine StarsEffect(engine::Vec3 pos);
    StickerPhScript* TargetUnder(engine::Vec3 at, const ItemAnim& dragged) const;

    bool isPuzzleView = false;
    bool isImagesView = false;
    bool isStatusDone = false;
    bool placeholdersReady = false;
    engine::Object* work = nullptr;
    engine::Object* work2 = nullptr;
    Task::Area workAreaData;
    std::vector<engine::Object*> oAreasGrid;
    std::vector<StickerPhScript*> phScripts;
    std::vector<engine::Object*> stickersObj;
    std::vector<engine::Object*> stickerBlank;
    // The flat views' light card at each sticker's home, same index as stickersObj; null where
    // the card stays while its sticker is away (it holds the blank's word). Owned by the world.
    std::vector<engine::Object*> stickerHomes;
    // The puzzle view's card under each loose piece, same index as stickersObj; hidden once its
    // piece is placed. Owned by the world.
    std::vector<engine::Object*> pieceCards;
    engine::Object* dragObj = nullptr;
    ItemAnim* itemScrt = nullptr;
    float dragPosZ = 0.0f;
};

} // namespace pelluvia
