/*
 * Places a lesson grid's icons one at a time and works out the coloured bands behind its sections,
 * then builds the texts shown for sections and lessons. Each PlaceIcon call builds on the column
 * shift, section count and last section top left by earlier calls, so one object serves one pass,
 * with v rising by one from 0. A band can be measured only when the next section or the grid's end
 * is reached, so CloseGroup returns it with a later icon.
 */
#include "home/HomeGridLayout.h"

#include "settings/Localization.h"

#include "engine/text/Utf.h"

namespace pelluvia
{

namespace
{

// Paddings.
constexpr float firstRowRaise = 1.7f;

} // namespace

// The screen height stands for "no section top recorded yet"; CloseGroup tests for it.
HomeGridLayout::HomeGridLayout(const Metrics& metrics)
    : m(metrics), iconShiftPosY(-metrics.iconSize / 2.0f - metrics.iconMargin),
      groupTitleHeight(8.0f * metrics.padding), gropAreaPadding(metrics.padding),
      groupObjTopPosPrev(metrics.screenHeight)
{
}

// The first match wins on duplicate names. The pointer leads into the caller's vector, so it holds
// only while that vector is unchanged.
const Lesson::TagProp* HomeGridLayout::FindTag(const std::vector<Lesson::TagProp>* tags,
                                               const std::string& name)
{
    if (!tags) return nullptr;
    for (const Lesson::TagProp& tag : *tags)
        if (tag.name == name) return &tag;
    return nullptr;
}

HomeGridLayout::Placement HomeGridLayout::PlaceIcon(int v, bool isNewGroup, int slotCount,
                                                    const std::string& lessonGroup,
                                                    const std::vector<Lesson::TagProp>* tags,
                                                    bool withSections)
{
    const int k = std::max(1, m.columns);
    Placement p;
    int a = v + colShift;
    p.column = a % k;
    p.row = a / k;
    // Every section starts on a new row.
    if (isNewGroup && p.column != 0)
    {
        // The skipped cells stay in colShift and move all later icons too. With 4 columns and no
        // shift yet, v = 5 falls in column 1, so 3 is added and the icon lands in row 2, column 0.
        colShift += k - p.column;
        a = v + colShift;
        p.column = a % k;
        p.row = a / k;
    }
    if (isNewGroup)
    {
        // Must come before y is computed, since each section counted so far lowers the icon by one
        // title height and one padding.
        ++groupIdx;
        sectionFirstRow = p.row;
    }
    // Every second row of a section runs backwards, so the path winds like a snake; counting from
    // the section's first row makes each section start forwards.
    if (m.adventureMode && (p.row - sectionFirstRow) % 2 == 1) p.column = k - 1 - p.column;

    const float pitch = m.adventureMode ? 1.35f : 1.2f;
    const float listBand = m.hasListButton ? m.btnSizeY + 3.0f * m.padding : -m.padding;
    float y = iconShiftPosY - m.iconSize * pitch * static_cast<float>(p.row) - listBand -
              (gropAreaPadding + groupTitleHeight) * static_cast<float>(groupIdx);
    // Row 0 stands higher, into the free space under its section's title, so that on a landscape
    // window the first cards' names stand whole above the bottom bar.
    if (p.row == 0) y += firstRowRaise * m.padding;
    const float x = m.sideInset + m.iconMargin + (m.iconMargin + m.iconSize) * static_cast<float>(p.column) +
                    m.iconSize / 2.0f - m.screenWidth / 2.0f;
    p.position = {m.rightToLeft ? -x : x, y, -3.0f};

    // The band being closed belongs to the section before this icon, so its tag is looked up
    // before CloseGroup overwrites groupNamePrev.
    Lesson::TagProp previous;
    if (const Lesson::TagProp* found = FindTag(tags, groupNamePrev))
        previous = *found;
    else
        previous.name = lessonGroup;
    Lesson::TagProp own;
    if (const Lesson::TagProp* found = FindTag(tags, lessonGroup))
        own = *found;
    else
        own.name = lessonGroup;

    const bool isLast = v >= slotCount - 1;
    const float groupShiftY = gropAreaPadding + groupTitleHeight;
    // Without sections nothing opens a band, so the first icon records the grid's top and the
    // last one draws a single band behind the whole grid.
    if (!withSections && v == 0) CloseGroup(y, groupShiftY, false, previous, lessonGroup);
    if (isLast && isNewGroup)
    {
        // A last icon that opens its own section yields two bands. The order matters: the first
        // call ends the previous section and records the top that the second one measures from.
        if (auto band = CloseGroup(y, groupShiftY, false, previous, lessonGroup)) p.bands.push_back(*band);
        if (auto band = CloseGroup(y, groupShiftY, true, own, lessonGroup)) p.bands.push_back(*band);
    }
    else if (isLast || isNewGroup)
    {
        if (auto band = CloseGroup(y, groupShiftY, isLast, previous, lessonGroup)) p.bands.push_back(*band);
    }
    return p;
}

std::optional<HomeGridLayout::Band> HomeGridLayout::CloseGroup(float posY, float groupShiftY, bool isLastIdx,
                                                               const Lesson::TagProp& section,
                                                               const std::string& lessonGroup)
{
    if (isLastIdx) ++groupIdx;
    const float h = m.iconSize / 2.0f;
    std::optional<Band> band;
    // The first call of a build only records the first section's top.
    if (groupObjTopPosPrev < m.screenHeight)
    {
        Band b;
        b.section = section;
        b.oddGroup = groupIdx % 2 == 1;
        // With a half icon of 50 and a shift of 90, a new section's first icon at -500 puts the
        // edge at -360, which is also the next band's top, so neighbours meet without a gap.
        b.bottomEdge = isLastIdx ? posY - h - groupShiftY : posY + h + groupShiftY;
        b.height = groupObjTopPosPrev - b.bottomEdge;
        b.centerY = groupObjTopPosPrev - b.height / 2.0f;
        b.nameIndex = groupIdx - 1;
        if (groupIdx == 2 || isLastIdx)
        {
            b.topExtension = groupIdx == 2;
            b.bottomExtension = isLastIdx;
        }
        b.topExtensionY = m.screenHeight / 2.0f + groupObjTopPosPrev + 0.5f;
        b.bottomExtensionY = b.bottomEdge - m.screenHeight / 2.0f + 1.0f;
        // Measured from the band's centre, not from the grid's origin.
        b.titleY = b.height / 2.0f - 0.55f * groupTitleHeight;
        band = b;
    }
    groupObjTopPosPrev = posY + h + groupShiftY;
    groupNamePrev = lessonGroup;
    return band;
}

std::string HomeGridLayout::ShownTitle(const Lesson::TagProp& tag)
{
    if (!tag.titleKey.empty()) return Localization::Translate(tag.titleKey);
    if (!tag.title.empty()) return engine::Utf::ToUtf8(tag.title);
    return tag.name;
}

std::string HomeGridLayout::ShownSubtitle(const Lesson::TagProp& tag)
{
    if (tag.subtitleKey.empty()) return {};
    std::string translated = Localization::Translate(tag.subtitleKey);
    // A translation equal to its key counts as missing, so the raw key is not shown.
    return translated == tag.subtitleKey ? std::string() : translated;
}

std::string HomeGridLayout::GroupTitle(const Lesson::TagProp& tag)
{
    std::string text = ShownTitle(tag);
    const std::string sub = ShownSubtitle(tag);
    if (!sub.empty()) text += " \u2013 " + sub;
    return text;
}

std::string HomeGridLayout::MrLabel(const Lesson& lesson)
{
    std::string label = lesson.mrCourse;
    if (!lesson.mrLesson.empty()) label += "\u2010" + lesson.mrLesson;
    return label;
}

std::string HomeGridLayout::BibleRefs(const Lesson& lesson)
{
    std::string refs;
    for (const std::u16string& ref : lesson.bibleRefs)
    {
        if (!refs.empty()) refs += "; ";
        refs += engine::Utf::ToUtf8(ref);
    }
    return refs;
}

} // namespace pelluvia
