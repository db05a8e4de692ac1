#include "game/Script/Game/UI/DialogueSystem.h"

#include <algorithm>

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Data/GameData.h"

const Host::TypeRegistration DialogueSystem::reflection_ =
    Host::RegisterType<DialogueSystem>("DialogueSystem").Base<Host::Behaviour>();

void DialogueSystem::Awake() {
    Brask::GameData* data = Brask::GameData::I();
    if (!data || !data->DialogueExcelData() || !data->DialogueExcelData()->items) return;
    for (const dialogueExcelItem& row : *data->DialogueExcelData()->items)
        dialogueGroups[row.Dialogue_ID].push_back(row);
    for (auto& [id, lines] : dialogueGroups)
        std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.ID < b.ID; });
}

void DialogueSystem::StartDialogue(int dialogueId) {
    BRASK_PATCH_HOOK_VOID(Brask::HotFix::PatchNo::DialogueSystem_StartDialogue, dialogueId);
    if (!dialogueGroups.contains(dialogueId)) {
        Qor::D::Error("对话ID不存在: {0}", dialogueId);
        return;
    }
    currentDialogueID = dialogueId;
    currentPieceIndex = 0;
    started_ = true;
}

const std::vector<dialogueExcelItem>& DialogueSystem::CurrentLines() const {
    static const std::vector<dialogueExcelItem> none;
    if (!started_) return none;
    return dialogueGroups.at(currentDialogueID);
}
