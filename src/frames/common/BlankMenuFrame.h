#pragma once
// "BlankMenuFrame": the menu of places without an object of their own: empty estate ground (estate
// information, element manager, planting) and a row of the estate ranking (Find).
#include <cstdint>
#include <optional>
#include <array>

#include "frames/common/BasePopMenu.h"

namespace KZ {

class CBlankMenuFrame : public CBasePopMenu {
public:
    bool Create(const wchar_t* layoutName) override;
    // The openers set every item; showing changes none and does not clamp.
    void ClampToScreen() override {}
    void ApplyItemVisible(const std::wstring& path, bool visible) { SetItemVisible(path, visible); }
    void SetFindRecord(const std::array<uint8_t, 16>* record) {
        m_findRecord = record ? std::optional<std::array<uint8_t, 16>>(*record) : std::nullopt;
    }
    // The ranking window's opening for the selected row.
    static void OpenForRanking(const std::array<uint8_t, 16>& record, int32_t mouseX, int32_t mouseY);

    bool OnHomeInfo(const CEGUI::EventArgs& args);
    bool OnEleMgr(const CEGUI::EventArgs& args);
    bool OnCorp(const CEGUI::EventArgs& args);
    bool OnFind(const CEGUI::EventArgs& args);

private:
    std::optional<std::array<uint8_t, 16>> m_findRecord;
};

}  // namespace KZ
