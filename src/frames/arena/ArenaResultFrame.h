#pragma once
// "ArenaResultFrame": the outcome of an arena battle (winner, length, what each side gained, the
// six fighters) with a rematch, leaving and signing up again, or leaving.
#include <cstdint>
#include <optional>

#include "quenby/BattleLogic.h"
#include "wnd/BaseDlg.h"

namespace CEGUI {
class Window;
}

namespace KZ {

class CArenaResultFrame : public CBaseDlg {
public:
    static constexpr int kSlots = 6, kTexts = 15;

    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    void ClampToScreen() override { Refresh(); }
    bool OnClose(const CEGUI::EventArgs& args) override;

    void Refresh();
    void FillSlots();
    void FillGeneralSlot(int slot, uint8_t generalId);

    bool OnRematchClick(const CEGUI::EventArgs& args);
    bool OnSignUpAgainClick(const CEGUI::EventArgs& args);
    bool OnLeaveClick(const CEGUI::EventArgs& args);

    bool HasResult() const { return m_result.has_value(); }
    bool OpponentAgreed() const { return m_byOpponentAgreed != 0; }

private:
    struct Slot {
        CEGUI::Window* picture = nullptr;
        CEGUI::Window* name = nullptr;
        CEGUI::Window* level = nullptr;
        CEGUI::Window* profession = nullptr;
    };
    void SetSlot(int slot, const std::wstring& name, int32_t level, uint8_t profession);

    Slot m_slots[kSlots];
    CEGUI::Window* m_pTexts[kTexts] = {};
    // A copy of the last result: the game logic's record may be gone by the next refill.
    std::optional<STRU_ARENA_RESULT> m_result;
    uint8_t m_byOpponentAgreed = 0;
    CEGUI::Window* m_pRematch = nullptr;
    CEGUI::Window* m_pSignUpAgain = nullptr;
};

// "%d小时%d分钟%d秒" of a length in seconds, and a points change with its sign ("+0", "-5").
std::wstring ArenaDurationText(int32_t seconds);
std::wstring ArenaPointsText(int32_t points);

}  // namespace KZ
