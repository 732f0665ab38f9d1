#pragma once

#include "tasks/choice/AnswerButtonsInput.h"
#include "tasks/choice/TaskChooseAnswersScript.h"

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

#include <string>
#include <vector>

namespace engine
{
class Texture;
}

namespace pelluvia
{

class IPelText;

// The positioned-buttons screen of a choose-answers task: the task picture fills the screen
// (a figure on a plain ground stands whole in the work area instead) and answer buttons stick
// out of its left or right edge at heights the document sets, like labels on parts of the
// picture. At rest a button shows its knob only; pulled out (dragged, or the knob tapped) it
// shows its answer; a tap on the knob of a pulled-out button checks or unchecks it. The
// frame's creation step, check and hand entry stay; the building and the
// input are this view's. Answers without a button position are left out of the frame's list,
// so items and answers pair by answer. Sizes are scene units. Main thread only.
class TaskChooseAnswersPositionedButtonsScript final : public TaskChooseAnswersScript
{
public:
    // The templates' children the screen copies buttons from.
    static constexpr std::string_view leftTemplateName = "ButtonLeftPrefab";
    static constexpr std::string_view rightTemplateName = "ButtonRightPrefab";
    // Padding units between a button at rest and its screen edge.
    static constexpr float edgeMargin = 2.0f;

    void RunAnimOnStart() override;
    void ShowHelper(bool isHint) override;
    void SaveResult() override;
    void SetPause(bool value) override;
    void SetOnStart() override;
    void SetAreas(std::vector<Task::Area>& areasData, engine::BoxCollider* bkgCollider) override;
    void UpdateThis() override;
    bool AnimHelperT(int targetAnswerIdx) override;

    void SetButtonPositions();
    // Fits s into the text (two lines at most, 15..40) and returns its preferred width.
    float ScaleTextUIToFitWidth(IPelText* scptTextUI, std::u16string_view sText, float maxWidth,
                                float maxHeight);
    // The height of a button buttonHeight tall (local y) at offsetPercent of the screen height
    // from the top, held inside the work area. A picture standing smaller than the screen it
    // covered (by pictureScale, its centre at pictureCentreY) takes the heights along with it.
    float ButtonHeight(float offsetPercent, float buttonHeight, float pictureCentreY = 0.0f,
                       float pictureScale = 1.0f) const;
    void StopAnimOnStartCo();
    void StopAnimOnStart();
    std::vector<int> GetCorrectAnswIdxs() const;

    float unclippedHeight = 0.0f;
    engine::Object* trAwButtons = nullptr;
    float buttonPosYtop = 0.0f;
    float buttonPosYbottom = 0.0f;
    engine::Handle<AnswerButtonsInput> answerButtonsScript;
    engine::RoutineHandle RunAnimOnStartCo;
    bool iscanAnimHelper = true;

    // Fits each button's plate to the screen edge it comes from: at rest the plate is a whole
    // rounded pill round the knob, ending at the edge; pulled out it reaches past the edge.
    void FitPlatesToEdges();

    // True when the picture's edge is one colour all round (or clear): a figure on a plain
    // ground, not a scene reaching its edges. Reads the edge pixels (about 64 a side).
    static bool HasPlainGround(const engine::Texture& texture);
    // Scales a figure picture (a plain ground) to stand whole in the work area, a margin clear
    // of the knobs at both screen edges, its buttons at the heights of the parts they name; a
    // scene picture keeps filling the screen. Runs when the picture arrives and again when the
    // work area is known, whichever comes last.
    void FitCutOutPicture();
    // Moves a scene picture, still covering the whole screen, to stand centred between the
    // title's panel and the navigation bar, grown as much as the shift needs, its buttons along.
    // Runs when the picture arrives and again when the work area is known.
    void FitScenePicture();
    // The task picture when it is a figure on a plain ground, or empty.
    engine::Handle<engine::Object> cutOutPicture;
    // The task picture when it is a scene reaching its edges, or empty.
    engine::Handle<engine::Object> scenePicture;

private:
    engine::Routine RunAnimOnStartIe();
    // Puts each button level with its part of a picture that stands scaled by `scale` from
    // where it covered the screen, its centre at local y `centreY`.
    void MoveButtonsWithPicture(float centreY, float scale);
    // A button held at an edge of the work area would stand on the buttons of its side that are
    // held there too or lie close to that edge, hiding them: from that edge inwards they stand one
    // beside the next (held ones first, the one whose height lay furthest past the edge nearest
    // to it), and the buttons that row does not reach keep their heights.
    void StackButtonsHeldAtAnEdge();
    // The knob's width at rest as it shows at the screen edge (parent units); 0 before layout.
    float knobWidth = 0.0f;
    // Each button's plate width pulled out (its own units), by the button's place in answerObjects.
    std::vector<float> plateWidths;
};

} // namespace pelluvia
