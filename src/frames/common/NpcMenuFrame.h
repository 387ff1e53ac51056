#pragma once
// "NpcMenuFrame": the menu over a resource point of the hero's own estate.
#include <cstdint>

#include "frames/common/BasePopMenu.h"

namespace KZ {

class CNpcMenuFrame : public CBasePopMenu {
public:
    bool Create(const wchar_t* layoutName) override;
    // The refresh, run whenever the menu is shown.
    void ClampToScreen() override { Refresh(); }
    void Refresh();
    void SetTarget(uint32_t id) { m_dwTarget = id; }
    uint32_t GetTarget() const { return m_dwTarget; }
    void ApplyItemEnabled(const std::wstring& path, bool enabled) { SetItemEnabled(path, enabled); }

    bool OnMove(const CEGUI::EventArgs& args);
    bool OnDestroy(const CEGUI::EventArgs& args);
    bool OnCollect(const CEGUI::EventArgs& args);
    bool OnBatchCollect(const CEGUI::EventArgs& args);

private:
    uint32_t m_dwTarget = 0xFFFFFFFF;
};

}  // namespace KZ
