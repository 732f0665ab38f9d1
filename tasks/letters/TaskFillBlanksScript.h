#pragma once

#include "tasks/letters/LetterTaskScreen.h"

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

class TaskFillBlanks;

// The fill-in-the-blanks screen: a text whose words in square brackets are blanks, and one answer
// item (a picture, or a word tile) per distinct answer word. The child drags an item onto a
// blank: a right word fills it, rings a bell and pays the blank's diamonds; a wrong one stays in
// the blank (allowing wrong answers, which costs the blank its diamonds) or is thrown back (only
// right answers, which costs one). Done when every blank holds its word; a text without blanks
// is done once shown. The stored result holds each blank's text and its diamonds left. When
// only right answers count, an empty blank shows one dot per hidden letter. Each item lies on a
// silhouette of itself: a full copy while more of it are wanted, a faint one when none is.
// Sizes are scene units.
class TaskFillBlanksScript final : public LetterTaskScreen
{
public:
    enum class TaskMode
    {
        allowWrongAnswers = 0,
        onlyRightAnswers = 1,
    };

    // One blank of the text, in text order.
    struct Blank
    {
        // The word (no-break spaces for spaces, no soft hyphens, no round brackets).
        std::u16string correctText;
        // Its first letters shown while empty, from "[(Je)sus]".
        std::u16string revealed;
        // The text of the item put in; empty while none is.
        std::u16string currentText;
        int idIcon = -1;
        int score = 0;
        bool isDone = false;
        // Its letter dots have been laid out (once, while it is first shown empty).
        bool isDotsReady = false;
        engine::Object* box = nullptr;
    };

    // The text cut at the blanks: stretches[i] stands before blank i, the last after them all.
    struct Parsed
    {
        std::vector<std::u16string> stretches;
        std::vector<Blank> blanks;
    };
    static Parsed ParseText(std::u16string_view text);
    // Equal ignoring case, no-break spaces read as spaces.
    static bool SameWord(std::u16string_view a, std::u16string_view b);

    void Update() override;
    bool AnimHelper() override;
    void OnInterruptHelper() override;
    void SaveResult() override;

    bool CheckAllCorrect(bool isLoad);
    // Drops the item on the blank as the child's release does.
    void DropOnBlank(int item, int blank);

    TaskFillBlanks* task = nullptr;
    TaskMode taskMode = TaskMode::allowWrongAnswers;
    std::vector<std::u16string> stretches;
    std::vector<Blank> blanks;
    // The items' words, in display order, and their objects.
    std::vector<std::u16string> itemWords;
    std::vector<engine::Object*> oIcons;
    // One per item, behind it at its place.
    std::vector<engine::Object*> iconSilhouettes;
    engine::Color iconSilhouettesColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Object* dragObj = nullptr;
    int scoreForRightAnswer = 3;

protected:
    void CreateScreen() override;

private:
    void SetAreas(std::vector<Task::Area>& areas);
    void Build(std::vector<std::shared_ptr<engine::Texture>> textures);
    void BuildText(engine::Object& area);
    void BuildItems(engine::Object& area, const std::vector<std::shared_ptr<engine::Texture>>& textures);
    void LoadResult();
    void ShowBlank(Blank& blank);
    // One dot per hidden letter, spread over the hidden part of the blank (a space has none).
    void CreateDots(Blank& blank);
    void CreateSilhouette(int item, const std::shared_ptr<engine::Texture>& texture, bool picture);
    // The silhouette as a full copy while `count` copies are left at the place, else faint.
    void UpdateSilhouette(int item, int count);
    void RefreshItems();
    // Blanks that still want the item's word, less the blanks holding it.
    int HowManyItemsLeft(int item) const;
    int ItemOf(std::u16string_view word) const;
    void Press();
    void Release();

    engine::Object* textArea = nullptr;
    engine::Object* itemsArea = nullptr;
    std::vector<std::string> itemImages;
    // Per item: its picture and that picture's silhouette (none for word tiles).
    std::vector<std::shared_ptr<engine::Texture>> itemTextures;
    std::vector<std::shared_ptr<engine::Texture>> silhouetteTextures;
    float textScale = 1.0f;
    bool readReported = false;
};

} // namespace pelluvia
