#pragma once
// "ArenaGenralFrame": the 18 arena generals, the hero's points for unlocking them and an unlock
// button on each general that can be unlocked now (in triples: the second after the first, the
// third after the second), with a confirmation before the request.
#include <cstdint>

#include "wnd/BaseDlg.h"

namespace CEGUI {
class Window;
}
class IGameDataMgr;

namespace KZ {

class CArenaGenralFrame : public CBaseDlg {
public:
    static constexpr int kSlots = 18;
    static constexpr MsgValue kUnlockTag = 1;

    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    void ClampToScreen() override { Refresh(); }

    void Refresh();
    bool OnUnlockClick(const CEGUI::EventArgs& args);
    bool OnGeneralHover(const CEGUI::EventArgs& args);
    bool OnGeneralLeave(const CEGUI::EventArgs& args);

    uint32_t GetSelectedId() const { return m_dwSelected; }

private:
    struct Slot {
        CEGUI::Window* portrait = nullptr;
        CEGUI::Window* name = nullptr;
        CEGUI::Window* unlock = nullptr;
        CEGUI::Window* cover = nullptr;
    };

    uint32_t m_dwSelected = 0;
    bool m_bAsked = false;
    IGameDataMgr* m_pGameData = nullptr;
    CEGUI::Window* m_pPoints = nullptr;
    Slot m_slots[kSlots];
};

// Whether the general at a list index may be unlocked now: locked, affordable, and the first of its
// triple or the one before it unlocked.
bool CanUnlockGeneral(size_t index, uint32_t unlockedBits, uint32_t cost, int32_t points);

}  // namespace KZ
