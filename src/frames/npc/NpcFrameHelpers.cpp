#include "frames/npc/NpcFrameHelpers.h"

#include <cwctype>

#include <CEGUI/CEGUI.h>

#include "frames/common/FilterBagFrame.h"
#include "quenby/GameCore.h"
#include "wendrel/WindowExt.h"
#include "wnd/GuiText.h"

namespace KZ {

uint32_t ParseUnsigned(const std::wstring& text) {
    size_t i = 0;
    while (i < text.size() && std::iswspace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
        negative = text[i++] == L'-';
    uint64_t value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + static_cast<uint64_t>(text[i] - L'0');
        if (value > 0xFFFFFFFFull)
            return 0xFFFFFFFFu;
    }
    // A negative number wraps the way the C library's unsigned reading does.
    return negative ? static_cast<uint32_t>(0u - static_cast<uint32_t>(value)) : static_cast<uint32_t>(value);
}

bool ApplySlotQuality(IGameDataMgr* gameData, CEGUI::Window* slot, int32_t kind, int32_t level, uint8_t effect) {
    if (!gameData || !slot || effect == 0)
        return false;
    const auto properties =
        gameData->GetSlotEffect(CFilterBagFrame::SlotEffectKey(static_cast<uint8_t>(kind), level, effect));
    if (properties.empty())
        return false;
    CEGUI::CWindowExt::SetEffectEnabled(slot, true);
    for (const auto& [name, value] : properties)
        slot->setProperty(ToGuiString(name), ToGuiString(value));
    return true;
}

void SetRowBrush(CEGUI::ListboxItem* item) {
    if (item && CEGUI::ImageManager::getSingleton().isDefined("GameLook/MultiListSelectionBrush"))
        item->setSelectionBrushImage("GameLook/MultiListSelectionBrush");
}

void ResetNpcService() {
    IGameCore* core = GetGlobalGameCore();
    ITaskHost* host = core ? core->GetTaskHost() : nullptr;
    if (ITaskDataMgr* data = host ? host->GetTaskDataMgr() : nullptr)
        data->Reset();
}

}  // namespace KZ
