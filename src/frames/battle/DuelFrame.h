#pragma once
// "ContestInfoFrame" (the figures of a running contest) and "DuelFrame" (another player's duel
// request, answered through the hero after the area and range checks).
#include <cstdint>

#include "wnd/BaseDlg.h"

struct STRU_CONTEST_INFO;

namespace KZ {

class CContestInfoFrame : public CBaseDlg {
public:
    static constexpr uint32_t kMsgContest = 0x200CDC;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool Create(const wchar_t* layoutName) override;
    void ClampToScreen() override {}

    // A list shorter than the figure needs leaves its window empty.
    void Fill(const STRU_CONTEST_INFO& record);

private:
    CEGUI::Window* m_pTime = nullptr;
    CEGUI::Window* m_pCrystal = nullptr;
    CEGUI::Window* m_pKo = nullptr;
};

class CDuelFrame : public CBaseDlg {
public:
    static constexpr uint32_t kMsgDuelOver = 0x20080A;
    static constexpr uint32_t kAccept = 0x80000000u, kRefuse = 0;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool Create(const wchar_t* layoutName) override;
    void ResetContent() override;
    void ClampToScreen() override { Refresh(); }

    void Refresh();
    // A hero signed up for the arena takes no duel: answers the refusal and says so.
    bool RefuseIfInArena();
    bool OnAccept(const CEGUI::EventArgs& args);
    bool OnRefuse(const CEGUI::EventArgs& args);

    // The requester's name, at most 12 characters (the head bar fills it before showing).
    wchar_t m_szRequester[13] = {};

private:
    void Answer(uint32_t answer);
};

}  // namespace KZ
