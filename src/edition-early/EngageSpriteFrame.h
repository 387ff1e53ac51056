#pragma once
// The earlier edition's estate worker panel "EngageSpriteFrame": the butler and up to four hired
// sprites, each with its current work (percent, bar, kind icon with the worker tip), the sprites'
// treasure, the estate's power points and the automatic money input switch. Its buttons give a sprite
// a job, interrupt a work, put money into a sprite and take the collected items and points. While it
// is shown and a worker is busy it sits in the per-frame update list and moves the bars.
#include <cstdint>

#include "wnd/BaseDlg.h"
#include "wnd/FrameRegistryTable.h"

class IEstateSprites;
class IHomeWork;
class IHomeWorkMgr;
namespace CEGUI {
class ProgressBar;
class ToggleButton;
}

namespace KZ {

// The windows the panel opens, with what it writes into them; otherwise stand-ins.
class CEngageSetFrame : public CPlaceholderFrame {
public:
    void SetWorker(uint8_t worker) { m_byWorker = worker; }
    uint8_t GetWorker() const { return m_byWorker; }

private:
    uint8_t m_byWorker = 0;
};

class CSpriteInputMoneyFrame : public CPlaceholderFrame {
public:
    void SetWorker(uint8_t worker) { m_byWorker = worker; }
    uint8_t GetWorker() const { return m_byWorker; }

private:
    uint8_t m_byWorker = 0;
};

class CSpritePickupFrame : public CPlaceholderFrame {
public:
    void SetWorker(uint8_t worker) { m_byWorker = worker; }
    uint8_t GetWorker() const { return m_byWorker; }
    void SetBag(uint8_t bag) { m_byBag = bag; }
    uint8_t GetBag() const { return m_byBag; }

private:
    uint8_t m_byWorker = 0;
    uint8_t m_byBag = 0;
};

class CEngageSpriteFrame : public CBaseDlg {
public:
    static constexpr int kRows = 4;

    CEngageSpriteFrame();
    ~CEngageSpriteFrame() override;

    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    bool OnUpdate() override;
    // Every showing reads the estate again.
    void ClampToScreen() override;

    void Refresh();
    // 0 idle (the row's button offers a job), 1 working (it interrupts).
    int32_t GetRowState(int row) const { return row >= 0 && row < kRows ? m_rowState[row] : -1; }

private:
    template <typename Handler>
    void Bind(CEGUI::Window* window, const CEGUI::String& event, Handler handler);
    IEstateSprites* Estate() const;
    IHomeWorkMgr* WorkMgr() const;
    IHomeWork* FindWork(uint8_t worker) const;
    bool IsOwnRootVisible();
    void FillRow(int row, IHomeWork* work, IHomeWorkMgr* mgr);
    void FillTreasures();
    void FillPowerPoints();
    void SizeToRows(uint8_t rows);
    void SetWorkIcon(CEGUI::Window* icon, uint8_t kind);
    void StopSpriteWork(uint8_t worker);
    void HideTooltip();
    void OnOptionAnswer(MsgValue answer);
    int RowOf(const CEGUI::EventArgs& args, CEGUI::Window* const (&buttons)[kRows]) const;

    bool OnCloseButton(const CEGUI::EventArgs& args);
    bool OnChargeButton(const CEGUI::EventArgs& args);
    bool OnOpButton(const CEGUI::EventArgs& args);
    bool OnMajorPause(const CEGUI::EventArgs& args);
    bool OnPickupPoints(const CEGUI::EventArgs& args);
    bool OnPickup(const CEGUI::EventArgs& args);
    bool OnIconMouseMove(const CEGUI::EventArgs& args);
    bool OnIconMouseLeaves(const CEGUI::EventArgs& args);
    bool OnAutoInputChanged(const CEGUI::EventArgs& args);

    int32_t m_rowState[kRows] = {0, 0, 0, 0};
    int32_t m_rowWorker[kRows] = {3, 4, 5, 6};

    CEGUI::Window* m_pPowerPoints = nullptr;
    CEGUI::ToggleButton* m_pAutoInput0 = nullptr;
    CEGUI::Window* m_pMajorIcon = nullptr;
    CEGUI::Window* m_pMajorPause = nullptr;
    CEGUI::ProgressBar* m_pMajorProgress = nullptr;
    CEGUI::Window* m_pMajorDesc = nullptr;
    CEGUI::Window* m_pBags[kRows] = {};
    CEGUI::Window* m_pIcons[kRows] = {};
    CEGUI::Window* m_pPoints[kRows] = {};
    CEGUI::Window* m_pOpButtons[kRows] = {};
    CEGUI::ProgressBar* m_pProgress[kRows] = {};
    CEGUI::Window* m_pDescs[kRows] = {};
    CEGUI::Window* m_pCharge[kRows] = {};
};

}  // namespace KZ
