/*
 * Runs a conversation line by line on a left and a right panel. Awake pauses the timeline and
 * groups the table rows; StartDialogue picks a group and DisplayAnim plays the panel's animation,
 * whose end calls DisplayNextPiece to type the text. A click then completes the typing or moves on
 * to DisplayAnim again, and when no line is left EndDialogue resumes the timeline and closes the
 * view. The methods share currentPieceIndex, which points at the next line once one is shown, and
 * the flags isPlaying and isTyping, which decide what a click does.
 */
#include "game/Script/Game/UI/DialogueSystem.h"

#include <algorithm>

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Data/GameData.h"
#include "game/Script/Game/Loader/GameResourceManager.h"
#include "game/Script/Game/Manager/TimelineManager.h"
#include "game/Script/Game/UI/UIManager.h"
#include "game/Script/Game/UI/UIPatchNumbers.h"
#include "host/base/Utf8.h"
#include "host/loop/Time.h"
#include "host/object/World.h"
#include "host/routine/Waits.h"
#include "host/tween/Tweens.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration DialogueSystem::reflection_ =
    Host::RegisterType<DialogueSystem>("DialogueSystem")
        .Base<Host::Behaviour>()
        .Field("leftDialoguePanel", &DialogueSystem::leftDialoguePanel)
        .Field("leftNameText", &DialogueSystem::leftNameText)
        .Field("leftContentText", &DialogueSystem::leftContentText)
        .Field("leftScrollRect", &DialogueSystem::leftScrollRect)
        .Field("leftCharacterImage", &DialogueSystem::leftCharacterImage)
        .Field("leftArror", &DialogueSystem::leftArror)
        .Field("leftAnimation", &DialogueSystem::leftAnimation)
        .Field("rightDialoguePanel", &DialogueSystem::rightDialoguePanel)
        .Field("rightNameText", &DialogueSystem::rightNameText)
        .Field("rightContentText", &DialogueSystem::rightContentText)
        .Field("rightScrollRect", &DialogueSystem::rightScrollRect)
        .Field("rightCharacterImage", &DialogueSystem::rightCharacterImage)
        .Field("rightAnimation", &DialogueSystem::rightAnimation)
        .Field("rightArror", &DialogueSystem::rightArror)
        .Field("typingSpeed", &DialogueSystem::typingSpeed)
        .Field("scrollSpeed", &DialogueSystem::scrollSpeed)
        .Field("enableDynamicTyping", &DialogueSystem::enableDynamicTyping)
        .Field("normalTypingSpeed", &DialogueSystem::normalTypingSpeed)
        .Field("mediumPauseTime", &DialogueSystem::mediumPauseTime)
        .Field("longPauseTime", &DialogueSystem::longPauseTime)
        .Field("enableArrowPulse", &DialogueSystem::enableArrowPulse)
        .Field("pulseScale", &DialogueSystem::pulseScale)
        .Field("pulseDuration", &DialogueSystem::pulseDuration)
        .Field("pulseAlphaMin", &DialogueSystem::pulseAlphaMin)
        .Method("DisplayNextPiece", &DialogueSystem::DisplayNextPiece)
        .Method("OnDialogueClick", &DialogueSystem::OnDialogueClick);

namespace {
void SetActive(Host::GameObject* g, bool active) {
    if (g) g->SetActive(active);
}
// Switches the image's whole object, children included, and tolerates an image that is not set.
void SetActive(Host::Image* image, bool active) {
    if (image) image->gameObject()->SetActive(active);
}
Host::RectTransform* RectOf(Host::Text* text) {
    return text ? text->gameObject()->GetComponent<Host::RectTransform>() : nullptr;
}
}  // namespace

// ---- creation ----

void DialogueSystem::Awake() {
    // The pause starts with the view's creation, not with StartDialogue, and is paired with the
    // resume in EndDialogue.
    if (TimelineManager* timelines = TimelineManager::I()) timelines->PauseCurrentTimeline();
    Brask::GameData* data = Brask::GameData::I();
    if (data) excelData = data->DialogueExcelData();
    if (excelData && excelData->items)
        for (const dialogueExcelItem& row : *excelData->items) dialogueGroups[row.Dialogue_ID].push_back(row);
    // Lines play in ID order whatever their order in the table: rows 12, 10, 11 play as 10, 11,
    // 12. The stable sort keeps table order for equal IDs.
    for (auto& [id, lines] : dialogueGroups)
        std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.ID < b.ID; });
    leftContentRect = RectOf(leftContentText.Get());
    rightContentRect = RectOf(rightContentText.Get());
    // Taken before any text scrolls, because EndDialogue puts the content back here.
    if (leftContentRect) leftOriginalPosition = leftContentRect->anchoredPosition();
    if (rightContentRect) rightOriginalPosition = rightContentRect->anchoredPosition();
    SetActive(leftDialoguePanel.Get(), false);
    SetActive(rightDialoguePanel.Get(), false);
}

void DialogueSystem::OnDestroy() {
    // The pulses repeat without end, so they have to be killed before the arrows they animate go
    // away.
    StopArrowPulses();
}

// ---- the lines ----

void DialogueSystem::StartDialogue(int dialogueId) {
    BRASK_PATCH_HOOK_VOID(PatchNo::DialogueSystem_StartDialogue, dialogueId);
    // Checked before any state changes, so an unknown id leaves a running dialogue as it was.
    if (!dialogueGroups.contains(dialogueId)) {
        Qor::D::Error("对话ID不存在: {0}", dialogueId);
        return;
    }
    currentDialogueID = dialogueId;
    currentPieceIndex = 0;
    started_ = true;
    DisplayAnim();
}

const std::vector<dialogueExcelItem>& DialogueSystem::CurrentLines() const {
    // A static empty list gives the returned reference something lasting to point at before the
    // first dialogue. After that, at() finds its key because StartDialogue has checked the id.
    static const std::vector<dialogueExcelItem> none;
    if (!started_) return none;
    return dialogueGroups.at(currentDialogueID);
}

bool DialogueSystem::HasLine(int index) const {
    // The lower bound matters: OnDialogueClick asks for currentPieceIndex - 1, which is -1 before
    // the first line. With three lines, 0 to 2 are valid and 3 means the end.
    return index >= 0 && index < static_cast<int>(CurrentLines().size());
}

DialogueSystem::Side DialogueSystem::SideOf(const dialogueExcelItem& line) {
    // 1 means left and any other value means right. The result holds raw pointers fetched at this
    // moment, so it should not be kept across a coroutine's yield; `pulse` points at the member
    // itself so that a new sequence can be stored through it.
    if (line.Dialogue_Direct == 1)
        return {leftDialoguePanel.Get(), leftNameText.Get(),       leftContentText.Get(),
                leftScrollRect.Get(),    leftCharacterImage.Get(), leftArror.Get(),
                leftAnimation.Get(),     leftContentRect.Get(),    &leftArrowPulseSequence};
    return {rightDialoguePanel.Get(), rightNameText.Get(),       rightContentText.Get(),
            rightScrollRect.Get(),    rightCharacterImage.Get(), rightArror.Get(),
            rightAnimation.Get(),     rightContentRect.Get(),    &rightArrowPulseSequence};
}

void DialogueSystem::DisplayAnim() {
    // Blocks clicks until the animation's end calls DisplayNextPiece. It also stays set when the
    // dialogue ends just below, so further clicks do nothing.
    isPlaying = true;
    if (!HasLine(currentPieceIndex)) {
        EndDialogue();
        return;
    }
    SetActive(leftArror.Get(), false);
    SetActive(rightArror.Get(), false);
    StopArrowPulses();
    const dialogueExcelItem& line = CurrentLines()[currentPieceIndex];
    const bool left = line.Dialogue_Direct == 1;
    // The other side is hidden first, so the two panels are not active together.
    SetActive((left ? rightDialoguePanel : leftDialoguePanel).Get(), false);
    SetActive((left ? leftDialoguePanel : rightDialoguePanel).Get(), true);
    if (Host::Animation* animation = (left ? leftAnimation : rightAnimation).Get()) animation->Play();
}

void DialogueSystem::DisplayNextPiece() {
    isPlaying = false;
    if (!HasLine(currentPieceIndex)) {
        EndDialogue();
        return;
    }
    ShowPiece(CurrentLines()[currentPieceIndex]);
    // Advanced only after showing, so the line on screen is always one behind: while the first
    // line types, the index is already 1. OnDialogueClick depends on this.
    ++currentPieceIndex;
}

void DialogueSystem::ShowPiece(const dialogueExcelItem& line) {
    const bool left = line.Dialogue_Direct == 1;
    const Side side = SideOf(line);
    SetActive(side.panel, true);
    SetActive((left ? rightDialoguePanel : leftDialoguePanel).Get(), false);
    if (side.name) side.name->SetText(line.Role_Name);
    if (side.portrait) {
        side.portrait->gameObject()->SetActive(true);
        GameResourceManager* resources = GameResourceManager::I();
        // A line without an image resource keeps the sprite that the portrait already has.
        if (!line.Fgimage_Res.empty() && resources)
            side.portrait->SetSprite(resources->Load<Host::Sprite>(line.Fgimage_Res));
    }
    // Two typing routines would otherwise write to the text in turn.
    if (typingCoroutine) StopCoroutine(typingCoroutine);
    typingCoroutine = StartCoroutine(TypeText(line.Dialogue_Text, left));
}

float DialogueSystem::CharacterDelay(char32_t c) const {
    // With dynamic typing off, every character waits the same time. Otherwise sentence ends wait
    // longest and commas, colons and semicolons a medium time, in both their ASCII and full-width
    // forms.
    if (!enableDynamicTyping) return typingSpeed;
    switch (c) {
        case U'!':
        case U'.':
        case U'?':
        case U'\u2026':
        case U'\u3002':
        case U'\uFF01':
        case U'\uFF1F': return longPauseTime;
        case U',':
        case U':':
        case U';':
        case U'\uFF0C':
        case U'\uFF1A':
        case U'\uFF1B': return mediumPauseTime;
        default: return normalTypingSpeed;
    }
}

Host::Routine DialogueSystem::TypeText(std::string text, bool left) {
    isTyping = true;
    // Carries nothing but the side, so that SideOf can look up the widgets anew after each wait
    // instead of holding pointers across it. The text is a by-value parameter for the same reason.
    dialogueExcelItem probe;
    probe.Dialogue_Direct = left ? 1 : 0;
    if (Host::Text* content = SideOf(probe).content) content->SetText("");
    std::string shown;
    for (std::size_t pos = 0; pos < text.size();) {
        // Decode moves `pos` forward by one whole character, which is why the loop has no step of
        // its own. A Chinese character of three bytes appears at once and is never cut in the
        // middle.
        const char32_t c = Host::Utf8::Decode(text, pos);
        Host::Utf8::Append(shown, c);
        const Side side = SideOf(probe);
        if (side.content) side.content->SetText(shown);
        ScrollContent(side);
        // The wait follows the last character too, so the arrow appears only after its pause.
        co_yield Host::WaitForSeconds(CharacterDelay(c));
    }
    const Side side = SideOf(probe);
    SetActive(side.arrow, true);
    StartArrowPulse(side);
    isTyping = false;
}

void DialogueSystem::ScrollContent(const Side& side) {
    if (!side.content || !side.scroll || !side.contentRect) return;
    Host::RectTransform* viewport = side.scroll->viewport();
    // Text that still fits the viewport is left where it is.
    if (!viewport || side.content->preferredHeight() <= viewport->rect().height) return;
    const Host::Vector2 at = side.contentRect->anchoredPosition();
    // The goal lies 30 units above the present position on each call, so the content creeps up
    // while typing goes on. With a scrollSpeed of 100 and a 0.02 s frame the step is 2, so it
    // moves 2 units for this character; a step of 30 or more is cut to 30.
    const Host::Vector2 goal = at + Host::Vector2(0, 30);
    const float step = scrollSpeed * Host::Time::DeltaTime();
    const Host::Vector2 delta = goal - at;
    const float length = delta.Magnitude();
    side.contentRect->SetAnchoredPosition(length <= step || length == 0 ? goal : at + delta * (step / length));
}

void DialogueSystem::OnDialogueClick() {
    BRASK_PATCH_HOOK_VOID(PatchNo::DialogueSystem_OnDialogueClick);
    // A click has three outcomes: ignored during the panel animation, on to the next line when
    // typing is done, or the full text at once while it is still typing.
    if (isPlaying) return;
    if (!isTyping) {
        DisplayAnim();
        return;
    }
    // The stopped routine never reaches its closing steps, so the full text, the arrow, the pulse
    // and the cleared flag are all handled here.
    if (typingCoroutine) StopCoroutine(typingCoroutine);
    if (HasLine(currentPieceIndex - 1)) {
        const dialogueExcelItem& line = CurrentLines()[currentPieceIndex - 1];
        const Side side = SideOf(line);
        if (side.content) side.content->SetText(line.Dialogue_Text);
        SetActive(side.arrow, true);
        StartArrowPulse(side);
    }
    isTyping = false;
}

// ---- the continue arrows ----

void DialogueSystem::StartArrowPulse(const Side& side) {
    if (!enableArrowPulse || !side.arrow) return;
    // Ends an earlier pulse so that two do not drive one arrow. The reset after it is still
    // needed, because StopArrowPulse returns early when there was no pulse.
    StopArrowPulse(*side.pulse, side.arrow);
    ResetArrow(side.arrow);
    // The callbacks outlive this call, so they hold a reference they can test rather than the raw
    // pointer in `side`.
    const Host::Ref<Host::Image> arrow(side.arrow);
    const auto alpha = [arrow](float a) {
        if (!arrow) return;
        Host::Color c = arrow->color();
        c.a = a;
        arrow->SetColor(c);
    };
    const auto alphaNow = [arrow] { return arrow ? arrow->color().a : 1.0f; };
    // Each Join runs alongside the Append before it. With a pulseDuration of 1, the arrow grows to
    // pulseScale and fades to pulseAlphaMin in 0.5 s, then returns to scale 1 and full alpha in
    // the next 0.5 s, and so on until it is stopped.
    const float half = pulseDuration / 2;
    Host::Transform& t = *side.arrow->transform();
    const auto eased = [](auto tween) {
        tween->SetEase(Host::Ease::InOutSine);
        return tween;
    };
    auto sequence = Host::Tweens::NewSequence();
    sequence->Append(eased(Host::Tweens::LocalScaleTo(t, Host::Vector3::one() * pulseScale, half)))
        .Join(eased(Host::Tweens::To(alphaNow, alpha, pulseAlphaMin, half)))
        .Append(eased(Host::Tweens::LocalScaleTo(t, Host::Vector3::one(), half)))
        .Join(eased(Host::Tweens::To(alphaNow, alpha, 1.0f, half)));
    sequence->SetLoops(-1);
    *side.pulse = sequence;
}

void DialogueSystem::ResetArrow(Host::Image* arrow) {
    if (!arrow) return;
    arrow->transform()->SetLocalScale(Host::Vector3::one());
    // Only alpha is changed; the arrow's own tint is kept.
    Host::Color c = arrow->color();
    c.a = 1;
    arrow->SetColor(c);
}

void DialogueSystem::StopArrowPulse(std::shared_ptr<Host::Sequence>& pulse, Host::Image* arrow) {
    if (!pulse) return;
    // Killed before the arrow is reset, since a live sequence would overwrite the resting scale
    // and alpha. The pointer is taken by reference so that the member itself becomes empty.
    pulse->Kill(false);
    pulse.reset();
    ResetArrow(arrow);
}

void DialogueSystem::StopArrowPulses() {
    StopArrowPulse(leftArrowPulseSequence, leftArror.Get());
    StopArrowPulse(rightArrowPulseSequence, rightArror.Get());
}

// ---- the end ----

void DialogueSystem::EndDialogue() {
    Qor::D::Log("对话结束: ID {0}", currentDialogueID);
    SetActive(leftDialoguePanel.Get(), false);
    SetActive(rightDialoguePanel.Get(), false);
    StopArrowPulses();
    // Undoes the upward scrolling done while typing.
    if (Host::RectTransform* r = leftContentRect.Get()) r->SetAnchoredPosition(leftOriginalPosition);
    if (Host::RectTransform* r = rightContentRect.Get()) r->SetAnchoredPosition(rightOriginalPosition);
    if (TimelineManager* timelines = TimelineManager::I()) timelines->ResumeCurrentTimeline();
    // Comes last because it gives up this object: the UI manager closes the view, or without one
    // the object is destroyed directly.
    if (UIManager* ui = UIManager::I())
        ui->CloseView(gameObject());
    else
        gameObject()->world().Destroy(gameObject());
}
