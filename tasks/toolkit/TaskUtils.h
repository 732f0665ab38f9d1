#pragma once

#include "app/PelluviaColors.h"
#include "content/tasks/TaskChooseAnswers.h"
#include "ui/drawing/TaskUtilsLetters.h"

#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine
{
class DepthMask;
class Mesh;
class Object;
class SlicedSprite;
class SpriteBase;
class Texture;
class TweenHandle;
} // namespace engine

namespace pelluvia
{

class CrystalScrt;
class CustomMaskShape;
class PelItemBase;
class PelSprite;

// The toolkit's shared static state: the generator of RandomInt, the one of the shuffles, the
// eight compass directions and the colour that stands for "not given".
struct TaskUtilsState
{
    // Seeded with the clock's tick count modulo 65536, as the platform generator is.
    std::mt19937 rnd{static_cast<std::uint32_t>(std::random_device{}() % 65536u)};
    // The engine-wide generator the shuffles draw from.
    std::mt19937 random{std::random_device{}()};
    std::vector<engine::Vec2> directions{{-1, 0}, {1, 0},  {0, -1},  {0, 1},
                                         {1, 1},  {1, -1}, {-1, -1}, {-1, 1}};
    engine::Color colorZero{0.0f, 0.0f, 0.0f, 0.0f};
};

// Static screen-building helpers for task screens and the player. Sizes and positions are
// scene units (PelluviaController::ScreenWidth/ScreenHeight, padding as spacing unit). Every
// factory builds its objects at once on the main thread and returns them; the caller owns
// them through the object tree. Null object arguments are caller errors unless noted.
class TaskUtils final
{
public:
    TaskUtils() = delete;

    // The 3 x 3 layout anchor, lower row first: value % 3 is the column, value / 3 the row.
    // The sprite anchors (engine::Anchor) use the same numbers.
    enum class Anchor
    {
        LowerLeft = 0,
        LowerCenter,
        LowerRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        UpperLeft,
        UpperCenter,
        UpperRight,
    };

    // One letter of the letter rows: its character and the bracket marker before it
    // (0 none, 1 after "[", 2 after "]").
    struct myLetter
    {
        char16_t chLetter = u' ';
        int braketType = 0;
    };

    static inline TaskUtilsState state;
    static std::mt19937& rnd() { return TaskUtilsLetters::Rnd(); }
    static inline std::vector<engine::Vec2>& directions = state.directions;
    static inline engine::Color& colorZero = state.colorZero;

    // ---- anchors ----

    // The middle-row text anchor (upper row first: 3 left, 4 centre, 5 right) of the column.
    static int AnchorToTextAlignment(int anchor);
    // The text anchor (upper row first) of the same point; 1 outside 0..8.
    static int AnhorToTextUiAnhor(int anhor);
    // The offset of an item's centre from its area's centre for a compass string ("c", "n",
    // "s", "e"/"ce", "w"/"cw", "ne", "nw", "se", "sw"; compared exactly, empty reads "c",
    // anything else (0, 0)).
    static engine::Vec2 PositionFromAnchor(std::string_view anchor, engine::Vec2 areaSize,
                                           engine::Vec2 itemSize);

    // ---- masks, panels ----

    // A depth-only rectangle `size` named Name ("Mask" when empty) under parentTrf at lPos
    // with depth maskDepth: sprites behind it are not drawn where it lies. With is3dProtect it
    // also catches touches (a box collider). A fadeLineColor other than transparent black adds
    // a 40-unit band fading from it to alpha 0.06 at the edge fadeLineAnchor names
    // (LowerCenter, UpperCenter, MiddleLeft or MiddleRight).
    static engine::DepthMask* CreateTK2DMask(std::string_view Name, engine::Object* parentTrf,
                                             engine::Vec2 size, engine::Vec3 lPos, float maskDepth,
                                             int anchor, bool is3dProtect = false,
                                             engine::Color fadeLineColor = {0, 0, 0, 0},
                                             int fadeLineAnchor = 7);
    // Masks left and right of a horizontally scrolling view up to the screen's edges.
    static void AddHorizontalMaskForView(engine::Object* parentTrf, engine::Vec2 viewSize, float MaskDepth,
                                         bool isLeftProtect = false, bool isRightProtect = false);
    // Masks above and below a vertically scrolling view up to the unsafe screen's edges; the
    // parent's origin is the view's top edge with isUpper, else its centre. Returns {top, bottom}.
    static std::vector<engine::DepthMask*>
    AddVerticalMaskForView(engine::Object* parentTrf, engine::Vec2 viewSize, float MaskDepth,
                           bool isUpper = true, engine::Object* parentBaseTrf = nullptr,
                           bool isBotProtect = false, bool isTopProtect = false,
                           engine::Color fadeColor = {0, 0, 0, 0});

    // A rounded panel "Panel" of panelSize under pTrfm at lPos in the theme colour
    // panelColor; radiusScale (clamped to 0.01..1) scales its corners down. A borderWidth of
    // 1 or more on an opaque colour adds a child "border" just behind in borderColor.
    static engine::Object* CreatePanel(engine::Object* pTrfm, engine::Vec3 lPos, engine::Vec2 panelSize,
                                       float radiusScale = 1.0f,
                                       PelluviaColors panelColor = PelluviaColors::ShadeWhite,
                                       int borderWidth = 0, PelluviaColors borderColor = PelluviaColors::Red);
    // CreatePanel tinted white, showing the panel collection's sprite customSpriteName.
    static engine::Object* CreateCustomPanel(engine::Object* pTrfm, engine::Vec3 lPos, engine::Vec2 panelSize,
                                             std::string_view customSpriteName, float radiusScale = 1.0f);
    // A borderless plain panel tinted white, an object named after the sprite, width x height
    // at (x, y, z) under parent, anchored at its upper centre when anchorTop, else at its centre.
    static engine::Object* CreateCustomPanel(engine::Object* parent, float x, float y, float z, float width,
                                             float height, std::string_view spriteName, bool anchorTop);
    // A copy of instantArea (its sliced sprite catching touches) named nameArea under
    // parentTrf at lpos, areaSize in world units, coloured and anchored.
    static engine::SlicedSprite* CreateSlicedArea(const engine::Object& instantArea,
                                                  std::string_view nameArea, engine::Object* parentTrf,
                                                  engine::Vec2 areaSize, engine::Vec3 lpos,
                                                  const engine::Color& colorArea, int anchor = 4);

    // A sliced sprite of collectionName ("Icon1Collection" when empty; a path prefix
    // "Prefabs/Collections/" is dropped) showing spriteName, named objName under parentTrf
    // (world position kept): world size size.x by size.y / k (k the sprite's width / height with
    // originalProportion, else 1) at scale sprScale; slicing borders border (clamped to 0..1, as
    // a fraction of the sprite); a box collider of the size, disabled unless isCollider3d.
    // nullptr with a warning when the collection or sprite is missing.
    static engine::Object* CreateSpriteFromCollection(std::string_view objName, engine::Object* parentTrf,
                                                      engine::Vec2 size, std::string_view collectionName,
                                                      std::string_view spriteName, float border = 0.0f,
                                                      int anchor = 4, bool originalProportion = false,
                                                      bool isCollider3d = true, float sprScale = 1.0f);

    // A speech bubble "nameBubble" from the common bubble template under parent (BubbleUI_Script's
    // set-up, arguments passed on as they are), with no highlight colour; null without a world.
    static engine::Object* CreateBubble(std::string_view sText, engine::Vec2 fitSize,
                                        std::string_view nameBubble, engine::Object* parent, float posZ,
                                        bool tileRightOrient, float tailYpos, float tailXpos,
                                        engine::Vec4 padding, std::string_view spriteResurcePath,
                                        const engine::Color& bgColor, const engine::Color& textColor,
                                        const engine::Color& textShadowColor = {0.0f, 0.0f, 0.0f, 0.0f},
                                        bool boxCollider = false, int textAlignment = 7);
    // The same with the colour of highlighted words.
    static engine::Object* CreateBubble(std::string_view sText, engine::Vec2 fitSize,
                                        std::string_view nameBubble, engine::Object* parent, float posZ,
                                        bool tileRightOrient, float tailYpos, float tailXpos,
                                        engine::Vec4 padding, const engine::Color& textColor,
                                        const engine::Color& textHighlightColor,
                                        std::string_view spriteResurcePath, const engine::Color& bgColor,
                                        const engine::Color& textShadowColor = {0.0f, 0.0f, 0.0f, 0.0f},
                                        bool boxCollider = false, int textAlignment = 7);
    // A letter tile template (see TaskUtilsAreas::CreateCustomLetterPrefab).
    static PelSprite* CreateCustomLetterPrefab(std::string_view textureName, float fontSize = 45.0f,
                                               float border = 1.0f,
                                               const engine::Color& bgColor = {0.0f, 0.0f, 0.0f, 0.0f},
                                               const engine::Color& textColor = {0.0f, 0.0f, 0.0f, 0.0f});

    // ---- areas ----

    // A copy of instantArea named nameArea under parentObj, heigthInPercentScreenHeight % of
    // the screen height high and widthInPercentScreenWidth % of the screen width (of its height
    // with keepAspect) wide; its sprite (plain: scaled and keeping its colour; sliced or tiled:
    // sized and tinted colorArea) covers it, and so do its box and 2D box colliders when it has
    // them (W x H, centred on the sprite, the box's depth kept). It sits at animStartPos when
    // that is not zero, else with its top edge at AreaPosY_Top, centre z -2; then 1 unit left.
    // rectArea is (x - W / 2, centre y, W, H); its ItemAnim remembers the start and
    // animTargetPos.
    static engine::Object* CreateArea(const engine::Object& instantArea, std::string_view nameArea,
                                      engine::Object* parentObj, float AreaPosY_Top,
                                      float heigthInPercentScreenHeight, float widthInPercentScreenWidth,
                                      engine::Rect& rectArea, engine::Vec3 animStartPos,
                                      engine::Vec3 animTargetPos, const engine::Color& colorArea,
                                      bool keepAspect = false);
    // The percent form for a size in scene units, top edge at AreaPosY_Top.
    static engine::Object* CreateArea(const engine::Object& instantArea, std::string_view nameArea,
                                      engine::Object* parentObj, float AreaPosY_Top, engine::Vec2 areaSize,
                                      const engine::Color& colorArea);
    // An empty area "nameArea" with a box collider of the percent size, placed by its centre
    // (bCentre) or its top edge, at animStartPos; its ItemAnim remembers start and target.
    static engine::Object* CreateAreaUI(std::string_view nameArea, engine::Object* parentObj,
                                        float heigthInPercentScreenHeight, float widthInPercentScreenWidth,
                                        engine::Rect& rectArea, engine::Vec3 animStartPos,
                                        engine::Vec3 animTargetPos, bool bCentre = false);
    // The same with its top edge (or centre) at AreaPosY_Top, depth posZ.
    static engine::Object* CreateAreaUI(std::string_view nameArea, engine::Object* parentObj,
                                        float AreaPosY_Top, float heigthInPercentScreenHeight,
                                        float widthInPercentScreenWidth, engine::Rect& rectArea,
                                        float posZ = 0.0f, bool bCentre = false);
    // A sliced strip from instantArea behind a row of objects (all under one parent), which it
    // takes as children so the row drags as one; its ItemAnim holds the drag positions of
    // the children in reverse order.
    static engine::Object* CreateDragArea(const engine::Object& instantArea, std::string_view nameArea,
                                          float gapWidth, engine::Rect& rectArea,
                                          const engine::Color& colorArea,
                                          const std::vector<engine::Object*>& childObjs, int exWidth = 0);
    // A full-screen picture "taskSprite" covering the (unsafe, with isSafeArea) screen without
    // distortion, its bottom (LowerCenter) or top (UpperCenter) on the screen's edge.
    static engine::Object* CreateSpriteInScreen(engine::Object* areaParent,
                                                std::shared_ptr<engine::Texture> imageTexture, int ancor = 1,
                                                bool isSafeArea = false);
    // The shift that puts positions computed about an area's centre into the local space of a
    // sprite anchored at `anchor`: (0, -H / 2) for UpperCenter, (0, H / 2) for LowerCenter,
    // nothing for the centre and for the side columns.
    static engine::Vec2 ParentAnchorShift(int anchor, engine::Vec2 areaSize);

    // ---- textures and overlays ----

    // A 2 x 2 texture of one colour.
    static std::shared_ptr<engine::Texture> CreateTexture2x2(const engine::Color& color);
    // A flat sprite of overlaySize named `name` under parentTrf (a root when null), centred at
    // local z 1, tinted `color`, with the requested colliders, which swallow touches.
    static PelSprite* CreateOverlay(engine::Object* parentTrf, engine::Vec2 overlaySize,
                                    const engine::Color& color, std::string name = "overlay",
                                    bool isBoxCollider = true, bool isBoxCollider2D = false);
    // A full-screen overlay "Overlay" (screen size plus padding, colliders on) at depth z, faded
    // from transparent to alpha in duration seconds.
    static PelSprite* OverlayFadeIn(engine::Object* parent, float z = 1.0f, float alpha = 0.4f,
                                    float duration = 0.5f);
    // Fades the overlay to transparent, then destroys it and calls callback; none does nothing.
    static void OverlayFadeOut(PelSprite* overlay, float duration = 0.5f,
                               std::function<void()> callback = nullptr);
    // The flag picture of a language from the flags folder (the preloaded one when the file is
    // missing or everything loads from the web); a blank 1 x 1 texture when there is none.
    static std::shared_ptr<engine::Texture> GetLangFlagTexture(std::string_view langShortCode);
    // Fades the sprite's alpha to endValue over duration seconds (the library's default ease),
    // completing a fade of it still running first; duration 0 sets it and calls back at once.
    // The tween belongs to the sprite.
    static void DoFade(engine::SpriteBase& sprite, float endValue, float duration,
                       std::function<void()> callback = nullptr);
    // The same after delay seconds, on a routine of the sprite (ending with it).
    static void DoFade(engine::SpriteBase& sprite, float endValue, float duration, float delay,
                       std::function<void()> callback);
    static engine::Routine DoFadeIe(engine::SpriteBase& sprite, float endValue, float duration, float delay,
                                    std::function<void()> callback);
    // Destroys the readable (run-time made) main texture of the object's renderer material.
    static void RemoveTexture(engine::Object& go);
    // The pixel of the object's sprite under the pointer, one texture pixel per scene unit
    // about the object's local position; white without a sprite renderer.
    static engine::Color GetColorPixFromSpriteRenderer(const engine::Object& goColor);

    // ---- meshes and quads (local space, scene units, on z = 0) ----

    // Four corners (-w, -h), (-w, h), (w, -h), (w, h), triangles (0, 1, 2) and (3, 2, 1).
    static std::shared_ptr<engine::Mesh> BuildQuad(float width, float height);
    static engine::Mesh& ResizeQuadMesh(engine::Mesh& mesh, float width, float height);
    // A ring of `segments` (60 below 1) from radiusInner to radiusInner + ringWidth (50 when
    // not positive); a disc with inner radius 0.
    static std::shared_ptr<engine::Mesh> BuildCircle(int segments, float radiusInner, float ringWidth);
    // A rectangle with quarter-circle corners (radii as fractions of half the shorter side with
    // UsePercentage, else scene units), refilled into `mesh`.
    static engine::Mesh& BuildRoundedQuad(engine::Mesh& mesh, engine::Rect rect, bool isMiddleCenter = false,
                                          bool UsePercentage = true, float RoundEdges = 0.5f,
                                          float RoundTopLeft = 0.0f, float RoundTopRight = 0.0f,
                                          float RoundBottomLeft = 0.0f, float RoundBottomRight = 0.0f,
                                          float Scale = 1.0f, int CornerVertexCount = 8, bool CreateUV = true,
                                          bool FlipBackFaceUV = false, bool DoubleSided = false);
    // A textured quad of `size` centred on the object (texSpr, else a new "quadSprite"): the
    // shader customShader (the default one when empty or unknown, logged) showing texIn (white
    // when none), its corners rounded by roundEdges of half the shorter side.
    static engine::Object* CreateSpriteQuadRounded(std::shared_ptr<engine::Texture> texIn, engine::Vec2 size,
                                                   engine::Object* texSpr = nullptr,
                                                   std::string_view customShader = {},
                                                   float roundEdges = 0.5f);
    // A clickable crystal "Crystal" at local z -0.1 under parent: a gem of 3 padding units with a
    // 2D and a 3D box area, tinted a random theme colour with isRandomColour (else blue),
    // hidden until shown. Owned by the parent; null without one.
    static CrystalScrt* CreateCrystalObj(engine::Object* parent, bool isRandomColour);
    // CreateSpriteQuadRounded with square corners.
    static engine::Object* CreateSpriteQuad(std::shared_ptr<engine::Texture> texIn, engine::Vec2 size,
                                            engine::Object* texSpr = nullptr,
                                            std::string_view customShader = {});
    // A rounded depth-only window "RoundedMask" of `size`, its surface `depth` in front.
    static CustomMaskShape* CreateQuadRoundedMask(engine::Vec2 size, float roundEdges = 0.5f,
                                                  float depth = 4.0f);

    // ---- letter rows ----

    // The verse with spaces inserted so that no word is split between rows of columCount
    // cells (cells of sizeObj laid into areaParentRect with iconPaddings), trailing spaces
    // removed; nullopt (logged) when columCount is 0. mScale is not used.
    static std::optional<std::u16string>
    GetFormatLettersString(engine::Vec2 sizeObj, engine::Rect areaParentRect, std::u16string_view strLetters,
                           int columCount, engine::Vec2 iconPaddings, float mScale);
    // Coloured letter tiles, copies of instantObj (a sliced sprite with a text, else one is
    // added), in a grid of columCount columns in areaParentRect under areaParent at depth
    // iconPosZ, in letter order. With isIndexedColor the tiles take palette colours (in a random
    // order with isRandom; idxColor 0 or more fixes one colour; iColorMode 0 cycles eight,
    // another seven). A space tile is hidden and does not catch taps; a dash tile shows its own
    // dash. Empty (logged) when columCount is 0.
    static std::vector<engine::Object*>
    CreateLettersToArea(const engine::Object& instantObj, std::string_view name_base_Icons,
                        engine::Object& areaParent, engine::Rect areaParentRect, std::u16string_view arLetter,
                        bool isRandom, int columCount, engine::Vec2 iconPaddings, float iconPosZ,
                        bool isIndexedColor, bool isAnimTextMesh, float fontScale, bool alignUP,
                        int idxColor = -1, int iColorMode = 0, bool replaceDashes = true);

    // ---- fitting into areas ----

    // A picture of `own` proportions (any units) fitted whole into `box` (scene units), its
    // proportions kept, then each side made at least `least` (no more than the box's side), so
    // that a picture much wider than tall or taller than wide stays a visible strip rather than
    // a hairline. (0, 0) for an empty `own` or `box`.
    static engine::Vec2 FitWhole(engine::Vec2 own, engine::Vec2 box, float least);
    // The share of the box given to FitWhole (of the side the caller names: its shorter side or
    // its height) that a picture is drawn at least across, as its `least`.
    static constexpr float leastPictureShare = 0.15f;

    // Lays existing objects into an area in lines of their own sizes (TaskUtilsLetters).
    static void SetObjsInArea(const std::vector<engine::Object*>& objs, std::string_view objsBaseName,
                              const std::vector<engine::Vec2>& objsSizes, engine::Object* areaParent,
                              engine::Vec2 objsSpacing, engine::Vec2 objsPadding, int anchorToArea = 4,
                              const std::vector<bool>* newLines = nullptr, int idxColor = -1);

    // Positions (about the area's centre, shifted by parentAnchor) and the common scale for
    // objsCount items in an area of areaParentSize: a grid of the first item's size when a
    // column or row count is given, else lines of the items' own sizes.
    static float SetGridFitInArea(const std::vector<engine::Vec2>& objsSizes, engine::Vec2 areaParentSize,
                                  int objsCount, int columnCount, int rowCount,
                                  std::vector<engine::Vec2>& objsPos, engine::Vec2 objsPadding,
                                  engine::Vec2 objsSpacing, int anchorToArea = 4,
                                  bool isParentAlignUP = false, bool isCenteringLastRow = false,
                                  const std::vector<bool>* newLines = nullptr, int parentAnchor = 4);
    // The same for an area object: its collider's size and its sliced sprite's anchor.
    static float SetGridFitInArea(const std::vector<engine::Vec2>& objsSizes, engine::Object* areaParent,
                                  int objsCount, int columnCount, int rowCount,
                                  std::vector<engine::Vec2>& objsPos, engine::Vec2 objsPadding,
                                  engine::Vec2 objsSpacing, int anchorToArea = 4,
                                  bool isParentAlignUP = false, bool isCenteringLastRow = false,
                                  const std::vector<bool>* newLines = nullptr);
    // The size of an area: its box collider, else its 2D box collider; (0, 0) for none.
    static engine::Vec2 AreaSize(const engine::Object& area);
    // Copies of imagePrefab laid into areaParent (a grid starting at its left edge when both counts
    // are known, one count completing the other; else lines under `anchor`), at z -5, named
    // "image_i" (no names), name_base_Icons[0] + "_i" (one base name for several copies) or
    // after the names, each then showing the sprite (or, masked, the texture) of its name kept
    // inside the template's box. Each gets a box collider of the template's size x the common
    // scale and an ItemAnim (start, animTargetPos in the first copy's space, itemId); isColor
    // tints plain sprites from the 12-colour palette. iconPosZ is not used.
    static std::vector<engine::Object*>
    CreatePrefabsInArea(const engine::Object& imagePrefab, const std::vector<std::string>* name_base_Icons,
                        engine::Object& areaParent, int imagesCount, int columnCount, int rowCount,
                        engine::Vec2 iconPaddings, float iconPosZ, bool isColor, engine::Vec3 animTargetPos,
                        int anchor = 4, bool isParentAlignUP = false, bool isCenteringLastRow = false);
    // One copy "image_0" centred in the area.
    static engine::Object* CreatePrefabInArea(const engine::Object& instantObj, engine::Object& areaParent,
                                              engine::Vec2 iconPaddings, float iconPosZ, bool isColor,
                                              engine::Vec3 animTargetPos);
    // rowCount x colCount answer cells "CellArea_i" of cellPrefab (null: the common answer cell)
    // in a transparent "GridArea" filling areaParent, row by row from the top left, tinted
    // cellColor. Paddings and spacings above 90 % of a column (row) become the padding unit;
    // Square cells are square (up to 1.25 times as high with isExtendForText); isFitEvenly
    // shares the free space equally between the edges and the gaps. An AreaHelper among a cell's
    // children is sized to the cell plus 4 padding units. cellTexture is not used.
    static std::vector<engine::Object*>
    CreateAreasGrid(int rowCount, int colCount, engine::Object& areaParent, engine::Vec2 padding,
                    engine::Vec2 spacing, bool isFitEvenly,
                    TaskChooseAnswers::ItemType itemType = TaskChooseAnswers::ItemType::Rect,
                    const engine::Color& cellColor = {}, const engine::Object* cellPrefab = nullptr,
                    std::shared_ptr<engine::Texture> cellTexture = nullptr, bool isExtendForText = false);
    // One panel "CellArea_i" of cellPrefab per answer text, stacked down from the top of the
    // parent (in a new first child "AreaForTextPanels") areaPadding.y apart, as wide as parentSize
    // less the side paddings and as high as its wrapped text "oTextUI" (font size
    // fontSizeFromHeight % of the screen height, aligned to fontAlignment's column) plus two
    // padding units, tinted areasColor.
    static std::vector<engine::Object*>
    CreateTextPanels(const engine::Object& cellPrefab, engine::Object& parentTrf, engine::Vec2 parentSize,
                     engine::Vec2 areaPadding, const std::vector<std::string>& answerTxts,
                     const engine::Color& areasColor, int fontAlignment = 4, int fontSizeFromHeight = 3);
    // itemsCount target cells "CellArea_i" of itemsPrefab stacked down from the top of the parent
    // (in "AreaForPlaceholders"): itemsSize, a zero or too wide width taking the parent's width
    // less the paddings, a zero height half the width for Rect items, the width otherwise.
    // itemsSpacing.x is not used.
    static std::vector<engine::Object*>
    CreateSquarePlaceholders(const engine::Object& itemsPrefab, int itemsCount, engine::Vec2 itemsSize,
                             engine::Object& parentTrf, engine::Vec2 parentSize, engine::Vec2 itemsPadding,
                             engine::Vec2 itemsSpacing, const engine::Color& areasColor,
                             TaskChooseAnswers::ItemType itemType);
    // rowCount x colCount square cells "CellObj_i" (disabled colliders) in a new "GridArea" of
    // areaPadding x the area's size, hanging from its top, centred across unless the cells are
    // narrower than high; row by row from the top left. anchor is not used.
    static std::vector<engine::Object*> CreateObjsGrid(int rowCount, int colCount, engine::Object& areaParent,
                                                       engine::Vec2 padding, int anchor,
                                                       float areaPadding = 0.95f);

    // ---- random orders and texts ----

    // A random order of 0..iCount - 1 that is never the identity ({0} below 2).
    static std::vector<int> RandomInt(int iCount);
    // A random cyclic permutation in place: with two or more elements none keeps its place.
    template <typename T>
    static void ShuffleArray(std::vector<T>& arr)
    {
        TaskUtilsLetters::ShuffleArray(arr);
    }
    // Moves the element at oldIndex to newIndex, the ones between one place towards oldIndex.
    template <typename T>
    static void ShiftElement(std::vector<T>& array, int oldIndex, int newIndex)
    {
        if (oldIndex == newIndex) return;
        const auto from = array.begin() + oldIndex;
        const auto to = array.begin() + newIndex;
        if (newIndex < oldIndex)
            std::rotate(to, from, from + 1);
        else
            std::rotate(from, from + 1, to + 1);
    }
    // A new array in an order that differs from the input at some place when one of 20 draws
    // does (else the input's order and a developer warning); the input is not changed.
    static std::vector<std::string> RandomString(const std::vector<std::string>& strArr);
    // The characters (UTF-16 units) in a new order that moves some character onto a different
    // one when one of 10 draws does (else the tenth draw).
    static std::u16string RandomString(std::u16string_view strIn);

    // ---- geometry and grids ----

    // The direction of the pointer's last move in degrees, -180..180, 0 right, counter-clockwise.
    static float GetAngleFromVector(engine::Vec3 posMouseWorld, engine::Vec3 posMouseWorldLast);
    // Columns and rows (x, y) for objCount items whose cells keep about the items' proportions;
    // forceMinRemainder prefers an exact fill, forLastColumnFill leaves the spare cells in the
    // last column instead of the last row.
    static engine::Vec2 GetOptimalColRowCount(engine::Vec2 areaSize, engine::Vec2 objSizeOnlyForRatio,
                                              int objCount, bool forLastColumnFill = false,
                                              bool forceMinRemainder = false);
    // ceil(q) columns and ceil(n / q) rows with q = sqrt(n) x width / height.
    static engine::Vec2 GetSimpleOptColRowCount(engine::Vec2 areaSize, int objCount);
    // A copy of tex whose opaque pixels (alpha above 0.9) are a pale translucent white.
    static std::shared_ptr<engine::Texture> GenerateSilhouette(const engine::Texture& tex);
    // A copy of tex in which only near-white pixels stay visible.
    static std::shared_ptr<engine::Texture> GenerateSillhouetteOld(const engine::Texture& tex);
    // The extent of the points; (0, 0) for none.
    static engine::Vec2 GetMaxSizeFromVertices(const std::vector<engine::Vec2>& Vertecses);
    // The area centroid of a polygon given by its corners in order.
    static engine::Vec2 GetCenterOfPolygon(const std::vector<engine::Vec2>& Vertecses);
    // The unsigned area of a triangle.
    static float TrSquare(float x1, float y1, float x2, float y2, float x3, float y3);

    // ---- clouds, letter tiles and run-time sprite sets ----

    // One sprite per texture from one run-time collection (named collectionName under
    // parentObj): sprite i named imagesNames[i] (one name: name_i for all), a sliced sprite
    // sizesTex[i] in dimensions, a plain one scaled to sizesTex[i].x wide (one size: for all).
    // Object 0 lives in the collection; the others are copies at the world origin. Empty when
    // the collection cannot be built (logged).
    static std::vector<engine::Object*>
    CreateTk2dImageObjsFromTextures(engine::Object& parentObj, const std::vector<std::string>& imagesNames,
                                    const std::vector<engine::Vec2>& sizesTex,
                                    const std::vector<std::shared_ptr<engine::Texture>>& textures,
                                    bool isSlisedSprite = false, std::string_view collectionName = "");
    // The size a 3D cloud's picture of aspect (width / height) is drawn at for an item height
    // `side`: a tall or square picture is `side` high; a wide one keeps about the area of the
    // square, up to perspectiveWidest times `side` wide, so that a whale or a dolphin reads as
    // large as the sheep beside it rather than as a thin strip.
    static constexpr float perspectiveWidest = 1.4f;
    static engine::Vec2 PerspectivePictureSize(float aspect, float side);
    // The carousel's answer clouds "Cloud_k" ("CloudPersp_k" with isCarousel3D) under parentTrf
    // at local z PosZ, one per cloudsText entry, each with a CloudItem (itemId k) whose text is
    // shortTexts[k] (2D; cloudsText[k] when empty) or the invisible cloudsText[k] (3D). A
    // picture texture k (null: the text moves into the picture box) shows on the cloud, in 3D at
    // PerspectivePictureSize for itemHeight (the cloud's height when not above 0), with the
    // optional highlight sprites from textureHighlighting as selection contours.
    static std::vector<PelItemBase*>
    CreateCloudsObjs(engine::Object& parentTrf, const std::vector<std::string>& shortTexts,
                     const std::vector<std::string>& cloudsText,
                     const std::vector<std::shared_ptr<engine::Texture>>& textures, float alfa, float PosZ,
                     bool isCarousel3D = false, float itemHeight = -1.0f,
                     const std::vector<std::shared_ptr<engine::Texture>>& textureHighlighting = {});
    // Fills answer cells (each with a box collider giving its size w x h, an ItemAnim and a
    // sliced sprite) with a picture "Image" and, when any text is given, a text: a check-box row
    // ("Checkbox" and "Text"), a check mark over a text panel (isCheckMark with isFillShape) or a
    // bubble "BubblePlaceholder_" + item. Cell j shows item itemIdxs[j] (j without itemIdxs) and
    // takes that item's id and mark; textures, texts and cellColors (none: colours kept) are
    // indexed by item; cells from the texture count on are left alone. A texture of 1 pixel or
    // less across counts as none. Bubble texts end at one font size, the smallest any needed.
    // padding is in scene units.
    static void CreateImageTextPlholder(
        const std::vector<engine::Object*>& parentObj,
        const std::vector<std::shared_ptr<engine::Texture>>& textures, const std::vector<std::string>& texts,
        const std::vector<engine::Color>* cellColors, const engine::Color& textColor, float padding,
        const std::vector<int>* itemIdxs = nullptr, bool isBgTextures = false, bool isCheckMark = false,
        bool isTextFit = false, bool isRounded = false,
        TaskChooseAnswers::ItemType itemType = TaskChooseAnswers::ItemType::Rect,
        bool isSharedBackground = false, bool isFillShape = false);
    // One round picture item per texture, a copy of instantObj (box collider, ItemAnim, a
    // CircleSprite) scaled into cell i of areasParent at (0, 0, -5): its itemId i, its collider
    // off, the front picture texturesIn[i] and, when texturesOpposit has as many entries, the
    // back picture turned round y. animTargetPos (world) becomes each targetPosition in the
    // first copy's local space. Returns the copies.
    // Pictures from textures fitted into areaParent (of areaParentSize) in lines of their pixel
    // sizes under anchorToArea: sprites textureBaseName_i of one run-time collection, at z -5
    // past the area's anchor shift, each with a box collider of its shown size, the tag "item"
    // and an ItemAnim (start position, itemId i). imagesNames of another length than textures
    // names the sprites "tex_i". Empty when the collection cannot be built (logged).
    static std::vector<engine::Object*>
    CreateImagesInArea(engine::Object& areaParent, engine::Vec2 areaParentSize,
                       std::string_view textureBaseName, const std::vector<std::string>* imagesNames,
                       const std::vector<std::shared_ptr<engine::Texture>>& imagesTextures,
                       engine::Vec2 imgSpacing, engine::Vec2 imgPadding, int anchorToArea = 4);
    // One round picture item per texture, a copy of instantObj (ItemAnim, a CircleSprite) of
    // sizeObj fitted into areaParent's box collider: a grid when a column or row count is given
    // (one completing the other), else lines, centred; at z -5 with itemId i, the front picture
    // texturesIn[i] of radius sizeObj.x / 2 - 10 and, when texturesOpposit has as many entries,
    // the back picture turned round y. animTargetPos (world) becomes each targetPosition in the
    // first copy's local space. iconPosZ is not used. Returns the copies.
    static std::vector<engine::Object*>
    CreateCircleSpriteInArea(const engine::Object& instantObj, engine::Vec2 sizeObj,
                             const std::vector<std::shared_ptr<engine::Texture>>& texturesIn,
                             const std::vector<std::shared_ptr<engine::Texture>>& texturesOpposit,
                             engine::Object& areaParent, int columnCount, int rowCount,
                             engine::Vec2 iconPaddings, float iconPosZ, engine::Vec3 animTargetPos);
    static std::vector<engine::Object*>
    CreateCircleSprites(const std::vector<engine::Object*>& areasParent, const engine::Object& instantObj,
                        const std::vector<std::shared_ptr<engine::Texture>>& texturesIn,
                        const std::vector<std::shared_ptr<engine::Texture>>& texturesOpposit,
                        engine::Vec3 animTargetPos);
    // The two-sided letter tile template "prefLetter1": texts "letterMesh" (front, #6E3000) and
    // "letterMeshC" (back, #381A00) of font size 45 in 0.9 of their faces, under the lesson scene
    // when there is one, at local (0, 0, ScreenHeight), behind everything. Tasks copy it.
    static engine::Object* CreateRotatingLetterPrefab();

    // ---- destroying ----

    // Takes the object out of its parent at once (under PelluviaController::forDestroyTrf)
    // and destroys it, with anything an earlier call left there, at the end of the frame.
    // Null does nothing.
    static void DestroyTrf(engine::Object* transf);
    // DestroyTrf for every object of the list (each must exist); an empty list does nothing.
    static void DestroyObjs(const std::vector<engine::Object*>& objs);

    // ---- small factories ----

    // The short rounded bar "SwipeHandler" in the theme's DragHandle colour under pTrfm at lPos.
    static PelSprite* CreateSwipeHandlerObj(engine::Object* pTrfm, engine::Vec3 lPos);

    // ---- the sea-battle letter grid ----

    // One cell of the letter grid's letter rows: a character (0 for a blank filler cell) with
    // the bracket state read before it (0 none yet, 1 after "[", 2 after "]").
    struct GridLetter
    {
        char16_t letter = 0;
        int bracket = 0;
        friend bool operator==(const GridLetter&, const GridLetter&) = default;
    };
    // The letter rows of CreateLettersGrid, row-major, columCount a row: brackets are read as
    // states, no row starts with a space, a word that would be split by a row end moves to the
    // next row (one longer than a row is split), the last row is filled with blanks. Empty when
    // columCount < 1.
    static std::vector<GridLetter> LettersGridRows(std::u16string_view arLetter, int columCount);
    // The sea-battle board under areaParent: the letter rows of LettersGridRows with a row number
    // (red "EF4036") before each and a last row of column numbers 1..columCount (blue "00ADEF")
    // after an empty corner, each cell a copy of instantObj (whose first sliced sprite, else its
    // box collider, gives the cell size and whose child "frLetter/bgLetter" gets the text
    // "letterMesh") named name_base +
    // "_" + its index in three digits, with an ItemAnim (itemId = index; letter cells tag1 =
    // row, tag2 = column, selItem 0 hidden or 1 shown inside brackets; labels, blanks and
    // punctuation selItem -1, turned to (90, 0, 0)). The grid is fitted into areaParentRect
    // less 2 x gridPadding by CalcScaleIcon's grid layout (edges and gaps gridOffset, scale at
    // most 1), at z iconPosZ, moved down by ShiftYtop (with isParentAlignUP also by half the
    // area's height). gridSize is the cells' size without the gaps. mScale is not used.
    // instantObj stays the caller's.
    static std::vector<engine::Object*>
    CreateLettersGrid(const engine::Object& instantObj, std::string_view name_base,
                      engine::Object& areaParent, engine::Vec2 areaParentRect, std::u16string_view arLetter,
                      int columCount, engine::Vec2 gridOffset, engine::Vec2 gridPadding, float iconPosZ,
                      float mScale, float ShiftYtop, engine::Vec2& gridSize, bool isParentAlignUP = true);

    // A verse written letter by letter across a view: the verse upper-cased (the app language's
    // rules), one copy of instantObj (its box collider gives the letter cell w x h) per
    // character except "(" and ")", under parentObj, named "letterObj_" + its index, with an
    // ItemAnim (itemId, text, idMark = word number from 0 or -1 for spaces and line feeds,
    // isNewLine, isPunctuation) and a text "letterText" of font size 45. Spaces and line feeds
    // are hidden and catch no taps; punctuation marks take the width their text needs. The
    // scale is at most scaleFactor and lets the widest word fit into viewSize.x less
    // 2 x textPadding.x and its letter gaps (letterSpacingPc in percent of a scaled cell); the
    // lines come from CalcScaleIcon::GetObjsPosToFitWidth aligned by anchor, at z -1.
    static std::vector<engine::Object*>
    CreateLettersFitToWidth(const engine::Object& instantObj, engine::Object& parentObj,
                            engine::Vec2 viewSize, std::u16string_view verseString,
                            engine::Vec2 letterSpacingPc, engine::Vec2 textPadding, float scaleFactor,
                            bool markDashAsPunctuation = false, int anchor = 4);
    // The word-search grid under areaParent: one copy of instantObj per string of arLetter,
    // columCount a row, row-major from the top left, fitted by CalcScaleIcon's grid layout into
    // the area's box collider less 2 x gridPadding (edges and gaps gridOffset, scale at most 1);
    // when ObjTopHeight (room for a title above) fits neither above the centred grid nor into
    // all the free height, the grid is fitted again into a height less ObjTopHeight. Each cell
    // (named name_base + "_" + its index in three digits when name_base is not empty; ItemAnim
    // itemId, itemCoord = (column, row)) has a text "letterMesh" in fontColor ((0.2, 0.2, 0.2,
    // 1) when its alpha is 0), auto-fitted 20..60; its sliced-sprite borders on the grid's
    // outside are 0. Cells past the last string are empty, their collider off, selItem -1.
    // At z iconPosZ. mScale is not used.
    static std::vector<engine::Object*>
    CreateSimpleLettersGrid(const engine::Object& instantObj, std::string_view name_base,
                            engine::Object& areaParent, const std::vector<std::u16string>& arLetter,
                            int columCount, engine::Vec2 gridOffset, engine::Vec2 gridPadding, float iconPosZ,
                            float mScale, float ObjTopHeight, const engine::Color& fontColor);

    static void ResetForTests();
};

} // namespace pelluvia
