/*
 * Runs a machine of four animated stages that hand an item on from one to the next, with a
 * donation page behind a parental gate. The loading hooks fill in pictures, texts and skeletons
 * first; InitScene then builds the buttons and texts from them, starts the intro and lamp routines
 * and sets the flag that lets Update work. After that the name of the animation on track 0 is each
 * stage's state: taps, lamps and follow-up routines all read it. Continue leads to the gate, a
 * passed gate shrinks the scenery to uncover the donation text, and Close stops the routines and
 * reports the answer once.
 */
#include "engagement/LabScene.h"

#include "app/AppRoot.h"
#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "audio/AudioControlBase.h"
#include "audio/StreamingAudioSourceInterop.h"
#include "content/Lesson.h"
#include "content/tasks/TEventObjectAudio.h"
#include "content/tasks/TaskAnimatedStory.h"
#include "engagement/Captcha.h"
#include "engagement/EngagementSceneKit.h"
#include "platform/SystemBrowser.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "storage/Storage.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/text/Utf.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <random>

namespace pelluvia
{
namespace
{

using Kit = EngagementSceneKit;

// The index is the stage number. SetSpineGO gives these names to the objects and OnTap compares
// them with the name of the object hit, so they decide which stage a tap works on.
constexpr const char* stageNames[4] = {"icon_box", "stage1", "stage2", "stage3"};

// Both ends are included. An upper end below the lower one is raised to it, since the distribution
// requires an ordered range: RandomInt(1, 0) gives 1.
int RandomInt(int from, int to)
{
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<int>(from, std::max(from, to))(generator);
}

// The triangles a skeleton draws in its current pose, in its object's space: the shape a tap
// on it must hit. Empty for an object without a posed skeleton.
engine::TriangleMesh DrawnShape(const engine::Object& character)
{
    engine::TriangleMesh mesh;
    const auto* player = character.GetComponent<engine::SkeletonAnimation>();
    engine::Skeleton* skeleton = player ? player->GetSkeleton() : nullptr;
    if (!skeleton) return mesh;
    // The corner positions below are computed from the bones' world transforms, so these must be
    // brought up to date first.
    skeleton->UpdateWorldTransform();
    std::vector<engine::Vec2> corners;
    for (const int s : skeleton->DrawOrder())
    {
        const engine::Attachment* a = skeleton->slots[static_cast<std::size_t>(s)].attachment;
        // Bounding boxes are not drawn, so they must not catch taps either.
        if (!a || a->kind == engine::AttachmentKind::BoundingBox) continue;
        skeleton->ComputeWorldVertices(s, *a, corners);
        // Each attachment counts its corners from zero, so its indices are shifted by the vertices
        // already in the mesh. A second quad starts at 4 and adds the triangles 4, 5, 6 and 4, 6,
        // 7.
        const int first = static_cast<int>(mesh.vertices.size());
        for (const engine::Vec2 v : corners)
            mesh.vertices.push_back({v.x, v.y, 0.0f});
        static constexpr int quad[6] = {0, 1, 2, 0, 2, 3};
        if (a->kind == engine::AttachmentKind::Region)
            for (const int k : quad)
                mesh.triangles.push_back(first + k);
        else
            for (const unsigned k : a->triangles)
                mesh.triangles.push_back(first + static_cast<int>(k));
    }
    return mesh;
}

engine::Color InkText()
{
    engine::Color colour = ColorUtils::pelluviaColors[PelluviaColors::Black];
    colour.a = 0.9f;
    return colour;
}

// The resting scale of the text buttons: slightly narrow and squashed flat by nearZeroVector.
// Growing from it to 1 makes a button unfold, and shrinking back to it hides the button without
// destroying it.
engine::Vec3 Squashed()
{
    return {0.8f, PelluviaController::nearZeroVector.y, PelluviaController::nearZeroVector.z};
}

// The empty name for an absent skeleton or an empty track matches no animation, so callers can
// compare the result without checking first.
std::string TrackName(const engine::SkeletonAnimation* skeleton, int track)
{
    const engine::AnimationState* state = skeleton ? skeleton->GetState() : nullptr;
    const auto entry = state ? state->GetCurrent(track) : nullptr;
    return entry ? entry->GetAnimation().name : std::string();
}

} // namespace

// ---- rules ----

std::pair<std::string, std::string> LabScene::SplitColumns(const std::string& text)
{
    // The split goes by number of words, not by their length, and the odd word goes to the second
    // column: "a b c d e" gives "a b " and "c d e ". A single word lands in the second column.
    // Only spaces separate words, so line breaks stay inside them, while repeated spaces produce
    // no empty words.
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= text.size())
    {
        const std::size_t space = text.find(' ', start);
        const std::size_t end = space == std::string::npos ? text.size() : space;
        if (end > start) words.push_back(text.substr(start, end - start));
        if (space == std::string::npos) break;
        start = space + 1;
    }
    std::string first, second;
    for (std::size_t i = 0; i < words.size(); ++i)
        (i < words.size() / 2 ? first : second) += words[i] + " ";
    const auto trim = [](std::string& part, bool end)
    {
        if (end)
            while (!part.empty() && part.back() == '\n')
                part.pop_back();
        while (!part.empty() && part.front() == '\n')
            part.erase(part.begin());
    };
    trim(first, true);
    // A line break at the front would push this column's first line below that of its neighbour.
    trim(second, false);
    return {first, second};
}

bool LabScene::TwoColumns(const std::string& text, float safeAspect)
{
    // The length is counted in UTF-16 units and not in bytes, so 100 Cyrillic letters count as 100
    // although they take 200 bytes. At an aspect of 0.75 a text of 151 units gets two columns and
    // one of 150 stays in one.
    return safeAspect > 0.68f && engine::Utf::ToUtf16(text).size() > 150;
}

int LabScene::ExplanationIndex(int stored, int randomIndex)
{
    // InitScene stores the shown index plus one, so the texts take turns: after text 2 the stored
    // value is 3, which wraps to 0. A negative value means nothing is stored yet, and the random
    // index decides where the cycle starts.
    const int index = stored < 0 ? randomIndex : stored;
    return index > 2 ? 0 : index;
}

// ---- set-up ----

void LabScene::SetBubbles(Task::Area& areaData, int)
{
    // The scene lays out its own texts and buttons, so the object made for the story's area is
    // removed.
    if (auto* area = static_cast<engine::Object*>(areaData.oArea)) GetWorld().Destroy(*area);
}

void LabScene::SetImage(std::shared_ptr<engine::Texture> texture, const storyImage&, int index)
{
    if (!texture) return;
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    const float tw = static_cast<float>(texture->Width());
    const float th = static_cast<float>(texture->Height());
    // The index alone decides the role: 7 is the background, 12 the banner and 13 the scientist.
    // Any other picture becomes a help digit, numbered in order of arrival, so an extra picture
    // placed among them would shift the digits after it.
    if (index == 7)
    {
        const engine::Vec2 size{H * tw / th * 1.05f, H * 1.05f};
        if (PelSprite* quad = Kit::PictureQuad(texture, size, GetObject(), "Background"))
        {
            quad->GetObject().SetLocalPosition({0.0f, defaultYShift, -1.0f});
            background = quad->GetObject();
            // The scale at which the background's full width fits the screen, kept between 0.57
            // and 1. A screen 600 wide and a background 1000 wide give 0.6. InitScene and
            // ScaleScene both rely on this value.
            backgroundScaleTo = std::clamp(W / size.x, 0.57f, 1.0f);
        }
    }
    else if (index == 12)
    {
        if (PelSprite* quad =
                PelSprite::CreateSpriteFromTexture("Banner", &GetObject(), {tw / 2.0f, th / 2.0f}, texture))
        {
            // The banner is shown at half its texture size, so a quarter of the texture height is
            // half of the banner. With H = 1000 and a texture 200 high, the centre is at y = 420
            // and the top edge 30 units below the screen's top.
            defaultBannerPos = {0.0f, H / 2.0f - th / 4.0f - 30.0f, -1.1f};
            quad->GetObject().SetLocalPosition(defaultBannerPos);
            banner = quad->GetObject();
        }
    }
    else if (index == 13)
    {
        if (PelSprite* quad = PelSprite::CreateSpriteFromTexture("Scientist", &GetObject(),
                                                                 {tw / 2.0f, th / 2.0f}, texture))
        {
            defaultScientistPos = {W / 2.0f - tw / 4.0f, -50.0f, -1.2f};
            quad->GetObject().SetLocalPosition(defaultScientistPos);
            scientist = quad->GetObject();
        }
    }
    else if (PelSprite* digit = PelSprite::CreateSpriteFromTexture("help" + std::to_string(index),
                                                                   &GetObject(), {200.0f, 200.0f}, texture))
    {
        // The digits start fully transparent; ShowHelpDigits fades them in one by one.
        digit->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
        helpDigits.emplace_back(digit->GetObject());
    }
}

void LabScene::SetText(const storyImage& image)
{
    // An empty text leaves the caption's default in place. An empty explanation takes the one
    // before it as stored at that moment, so the keys should arrive in ascending order; with only
    // DONATE_INFO0 filled, all three explanations read the same.
    const std::string text = engine::Utf::ToUtf8(image.textContent);
    const std::string_view key = image.key;
    if (key == "TITLE")
    {
        if (!text.empty()) headerTxt = text;
    }
    else if (key == "BUTTON_OK")
    {
        if (!text.empty()) continueBtnTxt = text;
    }
    else if (key == "BUTTON_DONATE")
    {
        if (!text.empty()) donateConfirmTxt = text;
    }
    else if (key == "DONATE_INFO0")
        donateExplainTxt[0] = text.empty() ? "Explain of donation" : text;
    else if (key == "DONATE_INFO1")
        donateExplainTxt[1] = text.empty() ? donateExplainTxt[0] : text;
    else if (key == "DONATE_INFO2")
        donateExplainTxt[2] = text.empty() ? donateExplainTxt[1] : text;
}

void LabScene::SetSpineGO(std::vector<engine::Object*> oSceletons)
{
    defaultMachinePos = {0.0f, defaultYShift - 125.0f, -15.0f};
    engine::Object& machine = GetWorld().CreateObject("Machine", &GetObject());
    machine.SetLocalPosition(defaultMachinePos);
    machineObj = machine;
    static constexpr engine::Vec3 places[4] = {{-111.0f, -190.0f, -1.0f},
                                               {-170.0f, -25.0f, -1.0f},
                                               {137.5f, -33.5f, -0.9f},
                                               {-171.0f, 217.0f, -1.1f}};
    for (std::size_t i = 0; i < oSceletons.size(); ++i)
    {
        engine::Object* character = oSceletons[i];
        if (!character) continue;
        character->SetParent(&machine, true);
        character->SetLocalScale(character->LocalScale() * 0.52f);
        character->AddComponent<engine::MeshCollider>();
        // Characters beyond the known stages still join the machine with its scale and a collider,
        // but get no name, place or starting animation.
        if (i >= stages.size()) continue;
        character->SetName(stageNames[i]);
        character->SetLocalPosition(places[i]);
        stages[i].object = *character;
        stages[i].animToConnect = static_cast<int>(i) - 1;
        stages[i].state = AnimStates::backwardIdle;
        skeletonObjs.emplace_back(*character);
        engine::SkeletonAnimation* skeleton = character->GetComponent<engine::SkeletonAnimation>();
        engine::AnimationState* state = skeleton ? skeleton->GetState() : nullptr;
        if (!state) continue;
        // Skins are chosen before the animations start, because RandomSkin resets the skeleton to
        // its setup pose.
        if (i == 0) RandomSkin(0, "skin");
        if (i == 3) RandomSkin(3, "icon");
        // Track 0 carries the stage's movement and state, track 1 its lamp and track 2 a
        // decoration that loops on its own. Stage 1 gets no lamp animation, and LampLogic doesn't
        // switch one for it.
        state->SetAnimation(0, "backward_idle", true);
        if (i != 1)
            if (const auto lamp = state->SetAnimation(1, "lamp_off", false)) lamp->mixDuration = 0.1f;
        if (i == 0) state->SetAnimation(2, "box_shake", true);
        if (i == 2) state->SetAnimation(2, "smoke", true);
        skeleton->timeScale = 1.0f;
        state->onEvent.Subscribe(*this, [this](engine::TrackEntry& entry, engine::Event& e)
                                 { SpineSoundEvents(entry, e); });
    }
    // Taps hit what each skeleton draws (with the skin it was given), not a box around it.
    for (engine::Object* character : oSceletons)
        if (auto* collider = character ? character->GetComponent<engine::MeshCollider>() : nullptr)
            if (engine::TriangleMesh shape = DrawnShape(*character); !shape.triangles.empty())
                collider->SetMesh(std::move(shape));
    // Narrow screens get a smaller machine: an aspect of 0.75 gives 1, and 0.5 gives 0.825.
    // ScaleScene returns to this value when it zooms out.
    defaultMachineScale = 1.0f - 0.7f * (0.75f - PelluviaController::safeAspect);
    machine.SetLocalScale({defaultMachineScale, defaultMachineScale, 1.0f});
    // The list is moved away here, so everything that reads it has to come before this call.
    SystemScene::SetSpineGO(std::move(oSceletons));
}

void LabScene::InitScene()
{
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    const float P = PelluviaController::padding;
    const float aspect = PelluviaController::safeAspect;
    // Without these frames PlayVoice still notes the key it was asked for but plays nothing.
    if (isVoiceSystemScenes)
        if (const TaskAnimatedStory* story = Story()) movCamFrames = story->FramesData;
    if (PelSprite* backdrop = PelSprite::CreateSpriteFromTexture(
            "Backdrop", &GetObject(), {W, H}, TaskUtils::CreateTexture2x2({0.96f, 0.93f, 0.86f, 1.0f})))
        backdrop->GetObject().SetLocalPosition({0.0f, 0.0f, -0.05f});
    if (engine::Object* work = WorkArea()) GetWorld().Destroy(*work);

    const auto button = [this](const char* name, engine::Vec3 at, float width, ButtonColors colour,
                               const std::string& caption)
    {
        ButtonS_UI* made = ButtonS_UI::CreateButtonS(&GetObject(), at, ButtonTypes::NoIcon, {width, 60.0f},
                                                     colour, caption, 0.0f, 45);
        if (!made) return engine::Handle<ButtonS_UI>();
        made->GetObject().SetName(name);
        made->GetObject().SetLocalScale(Squashed());
        return engine::Handle<ButtonS_UI>(*made);
    };
    continueBtn =
        button("buttonContinue", {0.0f, -0.44f * H, -10.0f}, 270.0f, ButtonColors::Blue, continueBtnTxt);
    // The two answer buttons share the width: a screen 600 wide gives 255 each, and the limits of
    // 200 and 270 hold on very narrow and wide screens.
    const float b = std::clamp(0.425f * W, 200.0f, 270.0f);
    donateConfirmBtn =
        button("buttonConfirm", {0.25f * W, -0.44f * H, -10.0f}, b, ButtonColors::Yellow, donateConfirmTxt);
    noBtn = button("buttonNo", {-0.25f * W, -0.44f * H, -10.0f}, b, ButtonColors::Red,
                   Localization::Translate("No"));
    if (ButtonS_UI* cont = continueBtn.Get(); cont && !donationMode) cont->GetObject().SetActive(false);
    if (ButtonS_UI* back = ButtonS_UI::CreateButtonS(
            &GetObject(), {W / 2.0f - 7.0f * P / 3.0f, H / 2.0f - 7.0f * P / 3.0f, -50.0f},
            ButtonTypes::Close, ButtonColors::Blue))
    {
        back->GetObject().SetName("buttonBack");
        back->GetObject().SetLocalScale(PelluviaController::nearZeroVector);
        backBtn = *back;
    }
    if (engine::Object* top = banner.Get())
        if (IPelText* caption = UTextCreate::CreateUiTextGO(top, "HeaderText", true))
        {
            const engine::Vec2 size = top->GetComponent<PelSprite>() ? top->GetComponent<PelSprite>()->Size()
                                                                     : engine::Vec2(W, 120.0f);
            caption->Init({size.x, 60.0f}, 25.0f, 28.0f, InkText(), engine::Utf::ToUtf16(headerTxt), 4,
                          {0.5f, 0.5f});
            caption->Object().SetLocalPosition({0.0f, -0.46f * size.y + 30.0f, -0.05f});
        }

    // The default of -1 stands for a first visit, which picks one of the three texts at random.
    const int stored = Settings::GetInt("donateExplainTxtIdx", -1);
    donateExplainTxtIdx = ExplanationIndex(stored, RandomInt(0, 2));
    const std::string explanation = donateExplainTxt[static_cast<std::size_t>(donateExplainTxtIdx)];
    // The height to which ScaleScene moves the shrunk background, so the two formulas must change
    // together. With H = 1000, a scale of 0.6 and no shift, y0 is 200. The text box is then 310
    // high around y = -255 and reaches from -100 down to -410, where the buttons' top edge lies.
    const float y0 = backgroundScaleTo * defaultYShift + H * (1.0f - backgroundScaleTo) * 0.5f;
    const engine::Vec2 box{0.91f * W, 2.0f * y0 - 60.0f - 0.03f * H};
    // At z -0.1 the text lies between the backdrop at -0.05 and the background at -1. It is
    // therefore covered from the start, and shrinking the background is what reveals it.
    const engine::Vec3 at{0.0f, y0 - 0.5f * H + 60.0f - 0.015f * H, -0.1f};
    const auto text =
        [this](const char* name, engine::Vec2 size, engine::Vec3 where, const std::string& content)
    {
        IPelText* made = UTextCreate::CreateUiTextGO(&GetObject(), name, true);
        if (!made) return engine::Handle<engine::Object>();
        made->Init({size.x, std::max(size.y, 40.0f)}, 14.0f, 24.0f, InkText(), engine::Utf::ToUtf16(content),
                   IPelText::alignUpperLeft, {0.5f, 0.5f});
        made->Object().SetLocalPosition(where);
        return engine::Handle<engine::Object>(made->Object());
    };
    if (TwoColumns(explanation, aspect))
    {
        const auto [first, second] = SplitColumns(explanation);
        const engine::Vec2 half{box.x / 2.0f, box.y};
        donateText = text("DonateText", half, {-0.25f * W, at.y, at.z}, first);
        donateText2 = text("DonateText2", half, {0.25f * W, at.y, at.z}, second);
        IPelText* one = donateText ? donateText->GetComponent<IPelText>() : nullptr;
        IPelText* two = donateText2 ? donateText2->GetComponent<IPelText>() : nullptr;
        if (one && two)
        {
            // Each column finds its best-fitting font size alone. The smaller one, which fits
            // both, is then set on both so the halves look like one text.
            const float size = std::min(one->FontSizeUsedForBestFit(), two->FontSizeUsedForBestFit());
            one->FontSize(size);
            two->FontSize(size);
        }
    }
    else
        donateText = text("DonateText", box, at, explanation);
    // The next visit continues with the following text. The member is raised as well, so Close
    // reports the texts as 1 to 3: for text 0 it sends "1".
    Settings::SetInt("donateExplainTxtIdx", donateExplainTxtIdx + 1);
    donateExplainTxtIdx += 1;

    static constexpr engine::Vec3 digitPlaces[4] = {{101.0f, -115.0f, -10.0f},
                                                    {-175.0f, 67.0f, -10.0f},
                                                    {147.0f, 70.0f, -10.0f},
                                                    {-175.0f, 285.0f, -10.0f}};
    for (std::size_t i = 0; i < helpDigits.size() && i < 4; ++i)
        if (engine::Object* digit = helpDigits[i].Get(); digit && machineObj)
        {
            // As children of the machine the digits follow its moves and scaling, and their places
            // are given in its local space.
            digit->SetParent(machineObj.Get(), false);
            digit->SetLocalPosition(digitPlaces[i]);
        }
    // The stages, buttons and digits exist by now; both routines look them up from their first
    // step on.
    StartRoutine(InitSpineAnimIE(1.5f));
    StartRoutine(LampLogic());

    for (const TEventObjectAudio* audio : soundsList)
        if (audio && audio->title == "ambient")
        {
            engine::Handle<LabScene> self(*this);
            // The item's path already holds the lesson's audio folder.
            Storage::GetAudioSource(audio->audioPath,
                                    [self](std::unique_ptr<engine::AudioClip> clip)
                                    {
                                        // The clip can arrive after the scene is gone, so the
                                        // callback holds a handle and gives up when it is empty.
                                        LabScene* scene = self.Get();
                                        AudioControlBase* player =
                                            PelluviaController::voiceOverAudio4BibleHint.Get();
                                        if (!scene || !clip || !player) return;
                                        // The player receives a plain pointer, so the scene keeps
                                        // the clip alive for as long as it may be playing.
                                        scene->ambientClip = std::move(clip);
                                        player->PlayAudio(scene->ambientClip.get(), true,
                                                          AudioControlBase::AudioKind::Voiceover, 1.0f);
                                    });
            break;
        }
    // Set last, because Update does nothing before it and so can't meet a half-built scene.
    loaded = true;
}

// ---- stages ----

void LabScene::SpineSoundEvents(engine::TrackEntry&, engine::Event& e) const
{
    const std::string_view name = e.data ? std::string_view(e.data->name) : std::string_view();
    // A skeleton event is matched to a lesson sound by its title. An unknown or nameless event
    // without such a title leaves with an empty path.
    const auto sound =
        std::find_if(soundsList.begin(), soundsList.end(),
                     [name](const TEventObjectAudio* audio) { return audio && audio->title == name; });
    e.audioPath = sound != soundsList.end() ? (*sound)->audioPath : std::string();
    e.volume = 1.0f;
}

engine::SkeletonAnimation* LabScene::Stage(int stage) const
{
    // Any number outside the array gives null, as does a stage whose object is gone or has no
    // skeleton, so callers test the result and not the number.
    if (stage < 0 || stage >= static_cast<int>(stages.size())) return nullptr;
    engine::Object* object = stages[static_cast<std::size_t>(stage)].object.Get();
    return object ? object->GetComponent<engine::SkeletonAnimation>() : nullptr;
}

std::string LabScene::StageAnimation(int stage) const
{
    return TrackName(Stage(stage), 0);
}

void LabScene::PlayStage(int stage, std::string_view animation, bool loop)
{
    if (engine::SkeletonAnimation* skeleton = Stage(stage))
        if (engine::AnimationState* state = skeleton->GetState()) state->SetAnimation(0, animation, loop);
}

bool LabScene::StageHasDummy(int stage) const
{
    const engine::SkeletonAnimation* skeleton = Stage(stage);
    if (!skeleton || !skeleton->GetSkeleton()) return false;
    // Only some skeletons come with such a refusal animation; a tap that can't start the stage
    // plays it where it exists.
    for (const auto& animation : skeleton->GetSkeleton()->Data().animations)
        if (animation.name.starts_with("dummy")) return true;
    return false;
}

void LabScene::RandomSkin(int stage, std::string_view prefix)
{
    engine::SkeletonAnimation* skeleton = Stage(stage);
    engine::Skeleton* body = skeleton ? skeleton->GetSkeleton() : nullptr;
    if (!body) return;
    const int count = static_cast<int>(body->Data().skins.size());
    if (count < 2) return;
    // Skin 0 is passed over as the default one. The others must be named with the prefix and
    // consecutive numbers from 1: four skins lead to "skin1", "skin2" or "skin3".
    body->SetSkin(std::string(prefix) + std::to_string(RandomInt(1, count - 1)));
    // The slots keep the old skin's attachments until the pose is reset. This resets the bones
    // too, so callers start an animation afterwards.
    body->SetToSetupPose();
}

void LabScene::SwitchLamp(int stage, bool state, bool blink)
{
    engine::SkeletonAnimation* skeleton = Stage(stage);
    engine::AnimationState* animation = skeleton ? skeleton->GetState() : nullptr;
    if (!animation) return;
    const std::string lamp = TrackName(skeleton, 1);
    // LampLogic calls this every frame, and setting an animation again would restart it. A lamp
    // that is already on or off ends here. A blinking lamp that should go on blinking fails this
    // comparison, since its name is not "lamp_on", and is caught by the next line.
    if (state == (lamp == "lamp_on") && blink == (lamp == "lamp_blink")) return;
    if (blink && lamp == "lamp_blink") return;
    std::shared_ptr<engine::TrackEntry> entry;
    if (state && blink)
        entry = animation->SetAnimation(1, "lamp_blink", true);
    else if (state)
        entry = animation->SetAnimation(1, "lamp_on", false);
    else
        entry = animation->SetAnimation(1, "lamp_off", false);
    if (entry) entry->mixDuration = 0.1f;
}

// Answers a tap on a stage. A resting stage moves forward if the stage before it has its item
// ready; that stage then plays "connect" and hands over. A stage waiting in "forward_idle" goes
// back. During any other animation the tap starts nothing new, and the extra follower started
// below ends as soon as another one has changed the track.
void LabScene::SwitchSpineState(int stage)
{
    if (!Stage(stage)) return;
    const std::string current = StageAnimation(stage);
    std::vector<int> watched{stage};
    if (current == "backward_idle")
    {
        bool start = false;
        if (stage == 0)
        {
            RandomSkin(0, "skin");
            start = true;
        }
        else
        {
            const int before = stage - 1;
            const std::string previous = StageAnimation(before);
            const engine::AnimationState* state = Stage(before) ? Stage(before)->GetState() : nullptr;
            const auto entry = state ? state->GetCurrent(0) : nullptr;
            // Stage 1 may already start while the box is in the last 0.76 s of its movement, the
            // same overlap as in the intro. With a movement of 3 s the tap counts from 2.24 s on.
            const bool nearEnd = stage == 1 && previous == "forward" && entry &&
                                 entry->trackTime >= entry->animationEnd - 0.76f;
            if (previous == "forward_idle" || nearEnd)
            {
                PlayStage(before, "connect", false);
                // The stage before has been given an animation too, so it needs a follower of its
                // own to bring it back to its idle loop.
                watched.push_back(before);
                if (stage == 3) RandomSkin(3, "icon");
                start = true;
            }
        }
        if (start)
            PlayStage(stage, "forward", false);
        else if (StageHasDummy(stage))
            PlayStage(stage, "dummy", false);
    }
    else if (current == "forward_idle")
        PlayStage(stage, "backward", false);
    for (int followed : watched)
        StartRoutine(SwitchSpineStateIE(followed));
}

engine::Routine LabScene::SwitchSpineStateIE(int stage)
{
    const engine::SkeletonAnimation* skeleton = Stage(stage);
    const engine::AnimationState* state = skeleton ? skeleton->GetState() : nullptr;
    const auto entry = state ? state->GetCurrent(0) : nullptr;
    if (!entry) co_return;
    // The name is kept from the start because it decides which idle loop follows: "forward" leads
    // to waiting with the item, the others back to rest.
    const std::string name = entry->GetAnimation().name;
    while (true)
    {
        const engine::SkeletonAnimation* now = Stage(stage);
        const auto current = now && now->GetState() ? now->GetState()->GetCurrent(0) : nullptr;
        // Another animation has taken over the track, and whoever set it also handles its end.
        // Going on here would cut that animation off with an idle loop.
        if (current != entry) co_return;
        if (entry->IsComplete()) break;
        co_await engine::NextFrame();
    }
    if (name == "forward")
        PlayStage(stage, "forward_idle", true);
    else if (name == "backward" || name == "connect" || name.starts_with("dummy"))
        PlayStage(stage, "backward_idle", true);
}

// Plays the whole chain once, faster than usual. Each stage starts shortly before or right when
// the one before it ends, then the earlier one plays "connect" and gets a follower. The flags are
// needed because the time conditions stay true for many frames, and without them the same
// animation would restart every frame.
engine::Routine LabScene::InitSpineAnimIE(float timeScale)
{
    PlayVoice("INTRO");
    for (int i = 0; i < 4; ++i)
        if (engine::SkeletonAnimation* skeleton = Stage(i)) skeleton->timeScale = timeScale;
    PlayStage(0, "forward", false);
    const auto entryOf = [this](int stage)
    {
        const engine::SkeletonAnimation* skeleton = Stage(stage);
        return skeleton && skeleton->GetState() ? skeleton->GetState()->GetCurrent(0) : nullptr;
    };
    bool stage1Started = false, boxConnected = false, stage2Started = false, stage1Connected = false,
         stage3Started = false;
    while (_init)
    {
        const auto box = entryOf(0);
        if (!box) break;
        // Times are measured within the animation, so at a speed of 1.5 the overlap of 0.76 s
        // lasts about 0.5 s on screen.
        if (!stage1Started && box->trackTime >= box->animationEnd - 0.76f)
        {
            stage1Started = true;
            PlayStage(1, "forward", false);
        }
        if (!boxConnected && box->GetAnimation().name == "forward" && box->IsComplete())
        {
            boxConnected = true;
            PlayStage(0, "connect", false);
            StartRoutine(SwitchSpineStateIE(0));
        }
        const auto one = entryOf(1);
        if (one && stage1Started && !stage2Started && one->GetAnimation().name == "forward" &&
            one->trackTime >= one->animationEnd - 1.05f)
        {
            stage2Started = true;
            PlayStage(2, "forward", false);
        }
        if (one && stage1Started && !stage1Connected && one->GetAnimation().name == "forward" &&
            one->IsComplete())
        {
            stage1Connected = true;
            PlayStage(1, "connect", false);
            StartRoutine(SwitchSpineStateIE(1));
        }
        const auto two = entryOf(2);
        if (two && stage2Started && !stage3Started && two->GetAnimation().name == "forward" &&
            two->IsComplete())
        {
            stage3Started = true;
            PlayStage(2, "connect", false);
            StartRoutine(SwitchSpineStateIE(2));
            PlayStage(3, "forward", false);
        }
        const auto three = entryOf(3);
        // With a fourth stage the intro ends when that stage has moved forward. Without one it
        // ends once stage 1 has handed over, or at once if there is no stage 1 either.
        const bool lastDone =
            three ? stage3Started && three->GetAnimation().name == "forward" && three->IsComplete()
                  : !Stage(1) || stage1Connected;
        if (lastDone) break;
        co_await engine::NextFrame();
    }
    // Every way out of the loop passes here, so the buttons appear even when the box had no
    // animation to follow.
    if (Stage(3)) PlayStage(3, "forward_idle", true);
    if (ButtonS_UI* back = backBtn.Get())
        engine::TweenManager::Of(back->GetObject()).Scale(back->GetObject(), engine::Vec3(1.0f), 0.3f);
    if (ButtonS_UI* cont = continueBtn.Get())
        engine::TweenManager::Of(cont->GetObject()).Scale(cont->GetObject(), engine::Vec3(1.0f), 0.4f);
    for (int i = 0; i < 4; ++i)
        if (engine::SkeletonAnimation* skeleton = Stage(i)) skeleton->timeScale = 1.0f;
    // From now on Update counts idle time towards the first hint.
    _init = false;
}

// Derives the lamps from the stages' current animations every frame, so taps and the intro don't
// have to switch them. Lamp 2 shows that stage 1 has something to hand over, and lamp 3 does the
// same for stage 2.
engine::Routine LabScene::LampLogic()
{
    while (true)
    {
        const std::string box = StageAnimation(0);
        if (const engine::SkeletonAnimation* skeleton = Stage(0))
            if (const auto entry = skeleton->GetState()->GetCurrent(0))
            {
                // The box's lamp lights up in the last 0.7 s of its movement, before the item has
                // fully arrived.
                if (box == "forward" && entry->trackTime > entry->animationEnd - 0.7f)
                    SwitchLamp(0, true, false);
                if (box == "connect" || box == "backward") SwitchLamp(0, false, false);
            }
        const std::string one = StageAnimation(1);
        const std::string two = StageAnimation(2);
        const std::string three = StageAnimation(3);
        if (one == "forward_idle" || one == "connect") SwitchLamp(2, true, false);
        if (one == "backward" || (one == "backward_idle" && two == "backward_idle"))
            SwitchLamp(2, false, false);
        if (const engine::SkeletonAnimation* skeleton = Stage(2))
            if (const auto entry = skeleton->GetState()->GetCurrent(0))
            {
                // In a loop of 2 s the lamp comes on after 0.7 s. It blinks when stage 3 is itself
                // waiting in "forward_idle" and so can't take over yet.
                if (two == "forward_idle" && entry->trackTime > entry->animationEnd - 1.3f)
                    SwitchLamp(3, true, three == "forward_idle");
                if (two == "backward")
                {
                    SwitchLamp(3, false, false);
                    SwitchLamp(2, false, false);
                }
                if (two == "backward_idle") SwitchLamp(3, false, false);
            }
        co_await engine::NextFrame();
    }
}

// ---- hints ----

engine::Routine LabScene::ShowHelpDigits()
{
    // While this is set, Update counts no idle time and a tap knows there is a hint to hide. Four
    // digits take 6 s, 1.5 s each including the fade-in.
    digitsShowing = true;
    const std::size_t count = std::min<std::size_t>(helpDigits.size(), 4);
    for (std::size_t i = 0; i < count; ++i)
    {
        PelSprite* digit = helpDigits[i] ? helpDigits[i]->GetComponent<PelSprite>() : nullptr;
        if (digit) digit->DoFade(0.6f, 0.5f);
        co_await engine::WaitSeconds(1.5f);
        // The digit may have been destroyed during the wait, so its handle is checked again before
        // the pointer is used.
        if (digit && helpDigits[i]) digit->DoFade(0.0f, 0.5f);
    }
    // A hint that ran undisturbed is repeated after 5 s without a tap; one that was interrupted
    // waits 14 s.
    helpDelay = 5.0f;
    digitsShowing = false;
}

void LabScene::HideHelpDigits()
{
    // The routine is stopped before the digits fade, or it would go on to show the next one. It
    // then never reaches its own last lines, so the flag and the delay are set here.
    if (helpDigitsCo) helpDigitsCo.Stop();
    digitsShowing = false;
    for (const auto& digit : helpDigits)
        if (PelSprite* sprite = digit ? digit->GetComponent<PelSprite>() : nullptr)
            sprite->DoFade(0.0f, 0.3f);
    helpDelay = 14.0f;
}

void LabScene::ShowHelper(bool)
{
    // In the automatic test the hand is only stopped, so no demo gets in the way of the test's own
    // input.
    if (HandHelper::IsInAutoTest())
    {
        if (HandHelper::IsInstance()) HandHelper::Instance()->AnimHelperStop(false);
        return;
    }
    if (helpDigits.size() < 4) return;
    HandHelper* hand = HandHelper::Instance();
    if (!hand) return;
    const float W = PelluviaController::ScreenWidth;
    const float y = continueBtn ? continueBtn->GetObject().Position().y : 0.0f;
    const auto at = [this](std::size_t i)
    { return helpDigits[i] ? helpDigits[i]->Position() : engine::Vec3(0.0f); };
    // The hand comes in near the left edge, at the height of the Continue button, or at 0 when
    // there is none.
    hand->Show({10.0f * PelluviaController::padding - W / 2.0f, y, -100.0f}, engine::Vec3(0.0f));
    engine::Handle<HandHelper> heldHand(*hand);
    const engine::Vec3 four = at(3);
    // One call takes three points, so the script's "call(four)" runs the callback, which sends the
    // hand to the fourth digit. That position was read beforehand, so the callback doesn't need
    // the scene to be alive.
    hand->AnimHelper(at(0), at(1), at(2),
                     "move1(0.6);pause(0.2);move2(0.5);pause(0.2);move3(0.5);call(four);", true,
                     [heldHand, four](std::string_view)
                     {
                         if (HandHelper* h = heldHand.Get())
                             h->AnimHelper(four, four, four, "pause(0.2);move1(0.6);", true);
                     });
}

// ---- zoom, gate, voice ----

void LabScene::ScaleScene(bool doScale)
{
    const float H = PelluviaController::ScreenHeight;
    const float aspect = PelluviaController::safeAspect;
    const float s = doScale ? backgroundScaleTo : 1.0f;
    // The narrower the screen, the higher the scientist and the machine rise. An aspect of 0.6
    // gives c = 0.4: the machine moves up by 196 and the scientist by 208, both scaled to about
    // 0.71. From an aspect of 1 on they keep their height.
    const float c = 1.0f - std::clamp(aspect, 0.51f, 1.0f);
    zoomedIn = doScale;
    if (engine::Object* bg = background.Get())
    {
        engine::TweenManager::Of(*bg).Scale(*bg, engine::Vec3(s), 0.5f);
        // At full scale this is just defaultYShift. At 0.6 with H = 1000 and no shift it is 200,
        // which frees the lower part of the screen for the text.
        engine::TweenManager::Of(*bg).LocalMoveY(*bg, (1.0f - s) * H / 2.0f + s * defaultYShift, 0.5f);
    }
    if (engine::Object* top = banner.Get())
        engine::TweenManager::Of(*top).LocalMoveY(*top, defaultBannerPos.y + (doScale ? 30.0f : 0.0f), 0.5f);
    if (engine::Object* man = scientist.Get())
    {
        engine::TweenManager::Of(*man).LocalMoveY(*man, defaultScientistPos.y + (doScale ? 520.0f * c : 0.0f),
                                                  0.5f);
        engine::TweenManager::Of(*man).Scale(*man, engine::Vec3(doScale ? aspect * 1.18f : 1.0f), 0.5f);
    }
    if (engine::Object* machine = machineObj.Get())
    {
        engine::TweenManager::Of(*machine).LocalMoveY(
            *machine, defaultMachinePos.y + (doScale ? 490.0f * c : 0.0f), 0.5f);
        const float m = doScale ? aspect * 1.18f : defaultMachineScale;
        engine::TweenManager::Of(*machine).Scale(*machine, {m, m, 1.0f}, 0.5f);
    }
    engine::Handle<LabScene> self(*this);
    if (doScale)
    {
        SetAmbientVolume(0.5f);
        // The buttons change in turn: Continue folds up first, and only its completion unfolds the
        // two answers and starts the explanation. The handle covers a scene destroyed during the
        // 0.3 s between.
        if (ButtonS_UI* cont = continueBtn.Get())
            engine::TweenManager::Of(cont->GetObject())
                .Scale(cont->GetObject(), Squashed(), 0.3f)
                .OnComplete(
                    [self]
                    {
                        LabScene* scene = self.Get();
                        if (!scene) return;
                        for (ButtonS_UI* b : {scene->donateConfirmBtn.Get(), scene->noBtn.Get()})
                            if (b)
                                engine::TweenManager::Of(b->GetObject())
                                    .Scale(b->GetObject(), engine::Vec3(1.0f), 0.3f);
                        scene->PlayVoice("DONATE_EXPLAIN");
                    });
        return;
    }
    // Taps on the machine or the background come here even when nothing is zoomed in. The scenery
    // then moves to where it already is, but a voice still speaking is stopped at the end.
    SetAmbientVolume(1.0f);
    if (ButtonS_UI* no = noBtn.Get())
        engine::TweenManager::Of(no->GetObject()).Scale(no->GetObject(), Squashed(), 0.3f);
    if (ButtonS_UI* donate = donateConfirmBtn.Get())
        engine::TweenManager::Of(donate->GetObject())
            .Scale(donate->GetObject(), Squashed(), 0.3f)
            .OnComplete(
                [self]
                {
                    LabScene* scene = self.Get();
                    if (!scene) return;
                    if (ButtonS_UI* cont = scene->continueBtn.Get())
                        engine::TweenManager::Of(cont->GetObject())
                            .Scale(cont->GetObject(), engine::Vec3(1.0f), 0.3f);
                    scene->StopVoice();
                });
}

void LabScene::ShowCaptcha()
{
    Captcha* gate = Kit::ShowGate(GetObject(), "OK");
    SetAmbientVolume(0.5f);
    if (!gate) return;
    cap = *gate;
    engine::Handle<LabScene> self(*this);
    // The gate can outlive the scene, so its callbacks hold a handle and do nothing once the scene
    // is gone.
    gate->SubscribeToOkButtonClick(GetObject(),
                                   [self](bool passed)
                                   {
                                       if (LabScene* scene = self.Get())
                                           scene->OnInputDialogButtonOKClick(passed);
                                   });
    gate->SubscribeToCancelButtonClick(GetObject(),
                                       [self]
                                       {
                                           if (LabScene* scene = self.Get())
                                               scene->OnInputDialogButtonCancelClick();
                                       });
}

void LabScene::OnInputDialogButtonOKClick(bool passed)
{
    // A wrong answer changes nothing here, so the ambient sound stays lowered.
    if (!passed) return;
    SetAmbientVolume(1.0f);
    // Zooming in lowers the ambient sound again, so after a passed gate it ends at 0.5.
    ScaleScene(true);
}

void LabScene::OnInputDialogButtonCancelClick()
{
    SetAmbientVolume(1.0f);
}

void LabScene::SetAmbientVolume(float volume)
{
    // The value is remembered even when there is no player or source to apply it to.
    ambientVolume = volume;
    if (AudioControlBase* player = PelluviaController::voiceOverAudio4BibleHint.Get())
        if (const auto& source = player->audioSource()) source->SetVolume(volume);
}

void LabScene::PlayVoice(std::string_view key)
{
    // The key is noted before the checks, so it shows the last voice asked for even if nothing
    // could be played.
    lastVoice = std::string(key);
    if (movCamFrames.empty()) return;
    if (AudioControlBase* voice = PelluviaController::voiceOverAudio.Get())
        voice->PlayKeyAudio(movCamFrames, key);
}

void LabScene::StopVoice()
{
    if (AudioControlBase* voice = PelluviaController::voiceOverAudio.Get()) voice->StopAudio();
}

// ---- the per-frame step ----

void LabScene::OnTap(std::string_view hitName)
{
    // Any tap restarts the wait for a hint, even one that hit nothing.
    idleTime = 0.0f;
    // Only a touch that interrupts a hint puts the next one off longer.
    if (digitsShowing) HideHelpDigits();
    if (HandHelper::IsInstance()) HandHelper::Instance()->AnimHelperStop(false);
    for (int i = 0; i < 4; ++i)
        if (hitName == stageNames[i]) SwitchSpineState(i);
    // A tap on a stage both works that stage and leaves the donation view. "Background" is the
    // name SetImage gives to the background picture.
    if (hitName.find("stage") != std::string_view::npos || hitName == "icon_box" || hitName == "Background")
        ScaleScene(false);
}

void LabScene::Update()
{
    if (!loaded || closed) return;
    // No idle time builds up during the intro or while digits are showing, so two hints can't
    // overlap.
    if (!_init && !digitsShowing)
    {
        idleTime += GetWorld().GetTime().deltaTime;
        if (idleTime > helpDelay)
        {
            idleTime = 0.0f;
            helpDigitsCo = StartRoutine(ShowHelpDigits());
            ShowHelper(false);
        }
    }
    // Button releases are handled in frames without a press and taps on the scenery in frames with
    // one. A press by the demo hand counts as no press; treated as a tap, it would stop the demo
    // and set off the stages it points at.
    if (!InputS::GetMouseButtonDown(0) || Kit::PointerIsDemo())
    {
        // The chain handles at most one button per frame.
        if (ButtonS_UI* cont = continueBtn.Get(); cont && cont->IsUpCheckOnce())
            ShowCaptcha();
        else if (ButtonS_UI* donate = donateConfirmBtn.Get(); donate && donate->IsUpCheckOnce())
        {
            SystemBrowser::Open(donationPageUrl);
            AppRoot::SendEvent("DonatePage", {});
            Close("donate");
        }
        else if (ButtonS_UI* back = backBtn.Get(); back && back->IsUpCheckOnce())
            Close("back");
        else if (ButtonS_UI* no = noBtn.Get(); no && no->IsUpCheckOnce())
            ScaleScene(false);
        return;
    }
    // The name stays empty when there is no camera or the ray hits nothing; OnTap then only resets
    // the hints.
    std::string hitName;
    if (const engine::Camera* camera = PelluviaController::mainCamera.Get())
    {
        const engine::Vec3 pointer = InputS::mousePosition();
        const auto hit = GetWorld().GetOrAddSystem<engine::Physics>().Raycast(
            camera->ScreenPointToRay({pointer.x, pointer.y}), PelluviaController::RayDistance);
        if (hit) hitName = hit->object->Name();
    }
    OnTap(hitName);
}

void LabScene::Close(std::string reply)
{
    if (closed) return;
    // Set before anything else, so a second answer is ignored and Update no longer reacts while
    // the scene closes.
    closed = true;
    // The intro, lamp and hint routines would otherwise go on changing stages and buttons of a
    // scene that is being closed.
    StopAllRoutines();
    CloseScene(false, reply, std::to_string(donateExplainTxtIdx), true);
}

void LabScene::OnDestroy()
{
    // The player is shared and outlives the scene, while the clip is released with the scene, so
    // playback must stop first. If no clip was taken over, the player is left alone, as it may be
    // playing for someone else.
    if (AudioControlBase* player = PelluviaController::voiceOverAudio4BibleHint.Get(); player && ambientClip)
        player->StopAudio();
    SystemScene::OnDestroy();
}

} // namespace pelluvia
