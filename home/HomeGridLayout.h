#pragma once

#include "content/Lesson.h"

#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace pelluvia
{

// The arithmetic of the home screen's catalogue grid, apart from any object: the cell and
// position of each icon in visual order, the section bands behind them with their overscroll
// extensions, and the shown titles of sections and lessons-list rows. One instance per grid
// build; PlaceIcon must be called for visual indexes 0, 1, 2, ... in order, with the bands it
// returns drawn by the caller.
//
// Scene units in the view area's space (its origin at the top centre of the view, y downwards
// negative). Icon y is the icon centre; band y is the band centre.
class HomeGridLayout final
{
public:
    struct Metrics
    {
        float screenWidth = 0.0f;
        float screenHeight = 0.0f;
        float padding = 0.0f;
        float iconSize = 0.0f;
        float iconMargin = 0.0f;
        int columns = 1;
        // Room added at either side of the grid when its columns take less than the screen's
        // width, so that the grid stands centred.
        float sideInset = 0.0f;
        // The lessons-list button stands above the grid (its height is btnSizeY).
        bool hasListButton = false;
        float btnSizeY = 0.0f;
        // Adventure layout: serpentine rows and a taller row pitch.
        bool adventureMode = false;
        // A right-to-left language reads a row from the right: columns count from the right
        // edge, so a short row starts there.
        bool rightToLeft = false;
    };

    // One band as drawn: "GroupIdx = " + nameIndex, centred at (0, centerY, 1), of
    // (screenWidth + padding) x (height + 1).
    struct Band
    {
        int nameIndex = 0;
        float centerY = 0.0f;
        float height = 0.0f;
        float bottomEdge = 0.0f;
        // groupIdx odd when the section record has no colour of its own: translucent red, else
        // translucent green.
        bool oddGroup = false;
        // Overscroll extensions: the first band's colour continues above the grid, the last
        // one's below it. Their centres (depth -1 in the view area).
        bool topExtension = false;
        bool bottomExtension = false;
        float topExtensionY = 0.0f;
        float bottomExtensionY = 0.0f;
        // The section this band closes (its record, or an empty one named after the lesson's
        // section when the catalogue has none of that name).
        Lesson::TagProp section;
        // Title position relative to the band's centre.
        float titleY = 0.0f;
    };

    struct Placement
    {
        int column = 0;
        int row = 0;
        engine::Vec3 position{0.0f};
        // Bands to draw, in order (none, one, or two for a last icon opening its own section).
        std::vector<Band> bands;
    };

    explicit HomeGridLayout(const Metrics& metrics);

    // Places icon v (0, 1, ... in order). isNewGroup: the first shown lesson of its section.
    // slotCount: the number of icon slots (the last slot closes the last band). tags: the
    // catalogue's section table (null without sections); lessonGroup: the lesson's section
    // name. withSections false: the catalogue has no sections, one band spans the whole grid.
    Placement PlaceIcon(int v, bool isNewGroup, int slotCount, const std::string& lessonGroup,
                        const std::vector<Lesson::TagProp>* tags, bool withSections);

    // y of the first row's icon centres: -iconSize / 2 - margin.
    float IconShiftPosY() const { return iconShiftPosY; }
    // The title band above each section: 8 paddings.
    float GroupTitleHeight() const { return groupTitleHeight; }
    float GroupAreaPadding() const { return gropAreaPadding; }
    int GroupIdx() const { return groupIdx; }
    int ColShift() const { return colShift; }

    // A section's shown title: the translation of titleKey when set, else title, else name.
    static std::string ShownTitle(const Lesson::TagProp& tag);
    // The translation of subtitleKey when set and it differs from the key, else empty (the
    // literal subtitle is never shown).
    static std::string ShownSubtitle(const Lesson::TagProp& tag);
    // The lessons list's section text: title, and " – " + subtitle when there is one.
    static std::string GroupTitle(const Lesson::TagProp& tag);
    // The series label: mrCourse, and "‐" + mrLesson when that is set.
    static std::string MrLabel(const Lesson& lesson);
    // The Bible references joined by "; ".
    static std::string BibleRefs(const Lesson& lesson);
    // The record named `name` in tags, or null.
    static const Lesson::TagProp* FindTag(const std::vector<Lesson::TagProp>* tags, const std::string& name);

private:
    std::optional<Band> CloseGroup(float posY, float groupShiftY, bool isLastIdx,
                                   const Lesson::TagProp& section, const std::string& lessonGroup);

    Metrics m;
    float iconShiftPosY = 0.0f;
    float groupTitleHeight = 0.0f;
    float gropAreaPadding = 0.0f;
    std::string groupNamePrev;
    int colShift = 0;
    float groupObjTopPosPrev = 0.0f;
    int groupIdx = 0;
    int sectionFirstRow = 0;
};

} // namespace pelluvia
