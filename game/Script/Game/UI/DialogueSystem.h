// DialogueSystem: the component of the "Dialogue" view. Shows the lines of one dialogue group (one
// Dialogue_ID, by ascending row id) one after another on the left or right panel, typing each out
// with pauses after punctuation; a tap completes the line or moves on, and after the last line the
// view closes. The playing timeline stays paused while the view exists. Main thread.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "game/Script/Excel/dialogueExcelData.h"
#include "host/anim/Animation.h"
#include "host/base/Vector2.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"
#include "host/routine/Routine.h"
#include "host/routine/RoutineHandle.h"
#include "host/tween/Sequence.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "host/ui/Text.h"

class DialogueSystem : public Host::Behaviour {
public:
    // Starts the group `dialogueId` with its first line's panel animation; an unknown id is an
    // error line and nothing more.
    void StartDialogue(int dialogueId);
    // A panel's opening animation ended (its animation event): the next line types out.
    void DisplayNextPiece();
    // The view's tap area.
    void OnDialogueClick();

    int CurrentDialogueID() const { return currentDialogueID; }
    int CurrentPieceIndex() const { return currentPieceIndex; }
    bool IsTyping() const { return isTyping; }
    bool IsPlaying() const { return isPlaying; }
    // The lines of the group shown (empty before a start).
    const std::vector<dialogueExcelItem>& CurrentLines() const;
    // Seconds waited after `character` while typing.
    float CharacterDelay(char32_t character) const;

    // Set on the view.
    Host::Ref<Host::GameObject> leftDialoguePanel;
    Host::Ref<Host::Text> leftNameText;
    Host::Ref<Host::Text> leftContentText;
    Host::Ref<Host::ScrollRect> leftScrollRect;
    Host::Ref<Host::Image> leftCharacterImage;
    Host::Ref<Host::Image> leftArror;
    Host::Ref<Host::Animation> leftAnimation;
    Host::Ref<Host::GameObject> rightDialoguePanel;
    Host::Ref<Host::Text> rightNameText;
    Host::Ref<Host::Text> rightContentText;
    Host::Ref<Host::ScrollRect> rightScrollRect;
    Host::Ref<Host::Image> rightCharacterImage;
    Host::Ref<Host::Animation> rightAnimation;
    Host::Ref<Host::Image> rightArror;

    float typingSpeed = 0.05f;  // seconds per character with dynamic typing off
    float scrollSpeed = 30;     // UI units per second
    bool enableDynamicTyping = true;
    float normalTypingSpeed = 0.02f;
    float mediumPauseTime = 0.1f;  // after a comma-like mark
    float longPauseTime = 0.25f;   // after a sentence-ending mark
    bool enableArrowPulse = true;
    float pulseScale = 1.2f;
    float pulseDuration = 1;  // seconds of one grow and shrink
    float pulseAlphaMin = 0.6f;

    HOST_REFLECTED;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Side {
        Host::GameObject* panel;
        Host::Text* name;
        Host::Text* content;
        Host::ScrollRect* scroll;
        Host::Image* portrait;
        Host::Image* arrow;
        Host::Animation* animation;
        Host::RectTransform* contentRect;
        std::shared_ptr<Host::Sequence>* pulse;
    };
    Side SideOf(const dialogueExcelItem& line);
    bool HasLine(int index) const;
    void DisplayAnim();
    void ShowPiece(const dialogueExcelItem& line);
    Host::Routine TypeText(std::string text, bool left);
    void ScrollContent(const Side& side);
    void StartArrowPulse(const Side& side);
    static void ResetArrow(Host::Image* arrow);
    static void StopArrowPulse(std::shared_ptr<Host::Sequence>& pulse, Host::Image* arrow);
    void StopArrowPulses();
    void EndDialogue();

    std::shared_ptr<dialogueExcelData> excelData;
    std::map<int, std::vector<dialogueExcelItem>> dialogueGroups;
    int currentDialogueID = 0;
    int currentPieceIndex = 0;
    bool isTyping = false;
    Host::RoutineHandle typingCoroutine;
    Host::Ref<Host::RectTransform> leftContentRect;
    Host::Ref<Host::RectTransform> rightContentRect;
    Host::Vector2 leftOriginalPosition;
    Host::Vector2 rightOriginalPosition;
    bool isPlaying = false;
    std::shared_ptr<Host::Sequence> leftArrowPulseSequence;
    std::shared_ptr<Host::Sequence> rightArrowPulseSequence;
    bool started_ = false;
};
