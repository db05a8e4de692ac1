// DialogueSystem: the component of the "Dialogue" view. Starting a dialogue looks its group up in
// the dialogue table (the lines of one Dialogue_ID, by ascending row id) and begins at its first
// line; an id without a group is an error line. Main thread.
#pragma once

#include <map>
#include <vector>

#include "game/Script/Excel/dialogueExcelData.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

class DialogueSystem : public Host::Behaviour {
public:
    void StartDialogue(int dialogueId);

    int CurrentDialogueID() const { return currentDialogueID; }
    int CurrentPieceIndex() const { return currentPieceIndex; }
    // The lines of the group shown (empty before a start).
    const std::vector<dialogueExcelItem>& CurrentLines() const;

    HOST_REFLECTED;

protected:
    void Awake() override;

private:
    std::map<int, std::vector<dialogueExcelItem>> dialogueGroups;
    int currentDialogueID = 0;
    int currentPieceIndex = 0;
    bool started_ = false;
};
