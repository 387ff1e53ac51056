#pragma once
// The making windows: "MakeFrame" lists a life profession's formulations and starts a run,
// "MakingFrame" times the run product by product, "ChooseMaterialFrame" picks the effect item, and
// "TyroGiftHintFrame" tells of a newbie gift. The three item-slot windows share one tooltip pair.
#include <cstdint>
#include <string>
#include <vector>

#include "wnd/BaseDlg.h"

namespace CEGUI {
class CRichEdit;
class Tree;
class TreeItem;
}  // namespace CEGUI

class CFormatText;
class CTreeTextItem_ManualDelete;
class IFormulationMgr;
class IFormulation;
class IFormulationHelper;

namespace KZ {

class CMakeFrame : public CBaseDlgEx {
public:
    // The item-slot tooltip pair of the making windows: the slot window's id is an item type id (-1 none).
    static bool OnSlotHover(const CEGUI::EventArgs& args);
    static bool OnSlotLeave(const CEGUI::EventArgs& args);

    ~CMakeFrame() override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override {}
    bool OnHidden(const CEGUI::EventArgs&) override { return true; }
    void ClampToScreen() override;

    // The life-profession kind the window lists; the openers write it before showing the window.
    uint8_t GetLifePro() const { return m_byKind; }
    void SetLifePro(uint8_t kind) { m_byKind = kind; }
    int32_t GetSelectedFormulation() const { return m_nSelected; }
    uint32_t GetEffectItem() const { return m_dwEffectItem; }
    uint8_t GetEffectIndex() const { return m_byEffectIndex; }
    // From the material chooser.
    void SetEffectItem(uint8_t index, uint32_t itemTypeId);
    // From the progress window when a run ends or is stopped.
    void OnMakingEnded();
    void FillFormulationTree(uint8_t kind);
    void RefreshSelected();
    uint16_t ReadCount() const;

private:
    IFormulationMgr* Making() const;
    IFormulationHelper* Helper() const;
    IFormulation* Selected() const;
    void ShowFormulation(IFormulation* formulation);
    void ShowMaterials(IFormulation* formulation);
    void ShowMaterialSlot(int32_t typeId, int slot, uint16_t needed, uint16_t held);
    void ShowEffectItem(uint32_t id);
    void ClearEffectItem();
    void UpdateCostText();
    void SetCount(uint32_t count);
    bool Refuse(uint32_t textId);
    bool StartMake(uint16_t count, CEGUI::Window* clicked);

    bool OnFormulationSelected(const CEGUI::EventArgs& args);
    bool OnMaterialSlotDown(const CEGUI::EventArgs& args);
    bool OnCloseClick(const CEGUI::EventArgs& args);
    bool OnMakeClick(const CEGUI::EventArgs& args);
    bool OnMaxClick(const CEGUI::EventArgs& args);
    bool OnChangeEffectClick(const CEGUI::EventArgs& args);
    bool OnClearEffectClick(const CEGUI::EventArgs& args);
    bool OnIncClick(const CEGUI::EventArgs& args);
    bool OnDecClick(const CEGUI::EventArgs& args);
    bool OnCountKeyUp(const CEGUI::EventArgs& args);

    uint8_t m_byKind = 0;
    int32_t m_nSelected = -1;
    uint32_t m_dwEffectItem = 0xFFFFFFFFu;
    uint8_t m_byEffectIndex = 255;
    uint16_t m_wRefusal = 0;
    std::vector<CTreeTextItem_ManualDelete*> m_treeItems;
    std::vector<CEGUI::TreeItem*> m_groupItems;
    struct SMaterialSlot {
        CEGUI::Window* slot = nullptr;
        CEGUI::Window* name = nullptr;
        CEGUI::Window* count = nullptr;
    } m_materials[6];
    CEGUI::Tree* m_pTree = nullptr;
    CEGUI::Window* m_pProduct = nullptr;
    CEGUI::Window* m_pProductName = nullptr;
    CEGUI::Window* m_pEffect = nullptr;
    CEGUI::Window* m_pEffectName = nullptr;
    CEGUI::Window* m_pEffectCount = nullptr;
    CEGUI::Window* m_pEnergy = nullptr;
    CEGUI::Window* m_pCount = nullptr;
    CEGUI::Window* m_pChangeBtn = nullptr;
    CEGUI::Window* m_pTrained = nullptr;
};

class CMakingFrame : public CBaseDlg {
public:
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override {}
    bool OnUpdate() override;
    void UpdateScenePosition(uint32_t elapsedMs) override { Tick(elapsedMs); }
    void ClampToScreen() override {}

    // The starter's part of a run: the count, the seconds per product, which request each product ends with.
    void SetRunCount(uint16_t count) { m_wRunCount = count; }
    uint16_t GetRunCount() const { return m_wRunCount; }
    void Begin(uint32_t secondsPerProduct);
    void SetRequestFlags(bool item, bool card) {
        m_bItemRequest = item;
        m_bCardRequest = card;
    }
    void Tick(uint32_t elapsedMs);
    void OnItemResult(uint32_t code);
    void OnCardResult(uint32_t code);
    uint32_t SecondsElapsed() const { return m_dwSeconds; }

private:
    // Hides this window and gives the making window back, ending its run when asked.
    void ReturnToMakeFrame(bool endRun);
    void EndItemRun();
    void ShowProduct(uint32_t number);
    bool OnStopClick(const CEGUI::EventArgs& args);

    uint16_t m_wRunCount = 0;
    uint16_t m_wCard = 0;
    uint32_t m_dwSecondsPer = 0;
    uint32_t m_dwSeconds = 0;
    uint32_t m_dwMs = 0;
    bool m_bItemRequest = true;
    bool m_bCardRequest = true;
    CEGUI::Window* m_pProgress = nullptr;
    CEGUI::Window* m_pDesc = nullptr;
};

class CChooseMaterialFrame : public CBaseDlgEx {
public:
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher*) override {}
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override {}
    bool OnDeactivated(const CEGUI::EventArgs&) override { return true; }
    void ClampToScreen() override { Refresh(); }

    void SetFormulation(int32_t id) { m_nFormulation = id; }
    void Refresh();

private:
    struct SRow {
        CEGUI::Window* row = nullptr;
        CEGUI::Window* icon = nullptr;
        CEGUI::Window* name = nullptr;
        CEGUI::Window* count = nullptr;
    };
    void ShowRow(int32_t typeId, SRow& row, int32_t needed, int32_t held);
    bool OnRowClick(const CEGUI::EventArgs& args);

    int32_t m_nFormulation = -1;
    SRow m_rows[3];
};

class CTyroGiftHintFrame : public CBaseDlg {
public:
    void OnMessage(uint32_t, MsgValue, MsgValue) override {}
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override { m_pPublisher = publisher; }
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override {}

    // Streams the notice in and shows the current gift's icon.
    void SetHintText(const CFormatText& text);

private:
    bool OnGiftIconClick(const CEGUI::EventArgs& args);

    CEGUI::CRichEdit* m_pText = nullptr;
    CEGUI::Window* m_pIcon = nullptr;
};

}  // namespace KZ
