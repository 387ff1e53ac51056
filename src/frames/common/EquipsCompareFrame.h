#pragma once
// "EquipsCompare1Frame" and "EquipsCompare2Frame": the equipped items a hovered item would replace,
// shown beside the item tooltip ("TooltipsFrame") and kept glued to it once a second. The first
// shows the item of the same equipment position (marked "[当前装备]"), the second the item of the
// paired position (5 and 7). The tooltip calls ShowCompare on both with its root's position.
#include <cstdint>
#include <memory>

#include <CEGUI/UDim.h>
#include <CEGUI/Vector.h>
#include <CEGUI/Size.h>

#include "data/ItemData.h"
#include "frames/common/EquipCompareText.h"
#include "wnd/BaseDlg.h"

class CFormatText;
class IItem;
namespace CEGUI {
class CRichEdit;
}

namespace KZ {

class CEquipsCompareFrame : public CBaseDlg {
public:
    static constexpr int kStars = 12;
    static constexpr int kSockets = 3;
    ~CEquipsCompareFrame() override;

    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher*) override {}
    void ResetContent() override;
    bool OnUpdate() override;

    // The equipped item (null: only move), the tooltip root's position offsets, only-move flag.
    void ShowCompare(IItem* item, float x, float y, bool onlyMove);
    void FillItem(const STRU_ITEM_TIP_INFO* tip, const STRU_ITEM_TEMPLATE_INFO* tmpl, const STRU_ITEM_EXT_INFO* ext,
                  float x, float y, bool onlyMove);
    virtual void PlaceBesideTooltip(float x, float y) = 0;
    bool OnMouseMove(const CEGUI::EventArgs& args);

    uint8_t GetUseKind() const { return m_byUseKind; }

protected:
    // The first window names its sockets in captions and keeps the socket count for its layout.
    virtual bool IsFirst() const = 0;
    virtual void FitTo(int socketCount) = 0;
    // The tooltip's root window, null when the tooltip cannot be had.
    CEGUI::Window* TooltipRoot();
    static float TextHeight(CEGUI::CRichEdit* pane);
    static float CursorX();
    void FitPanes();

    CEGUI::CRichEdit* m_pNameDesc = nullptr;
    CEGUI::CRichEdit* m_pInfoPane = nullptr;
    CEGUI::CRichEdit* m_pDesc = nullptr;
    CEGUI::Window* m_pStars[kStars] = {};
    CEGUI::Window* m_pSockets[kSockets] = {};
    CEGUI::Window* m_pSocketDescs[kSockets] = {};
    // Geometry as the layout gave it.
    CEGUI::UVector2 m_namePos, m_infoPos, m_star1Pos, m_socket1Pos, m_descPos;
    CEGUI::USize m_nameSize, m_infoSize, m_rootSize;
    std::unique_ptr<CFormatText> m_pText;
    STRU_ITEM_TIP_INFO m_tip;
    STRU_ITEM_EXT_INFO m_ext;  // an item's instance record converted from the tooltip's form
    uint8_t m_byUseKind = 0;
};

class CEquipsCompare1Frame : public CEquipsCompareFrame {
public:
    void PlaceBesideTooltip(float x, float y) override;
    void FitLayout(int socketCount);

protected:
    bool IsFirst() const override { return true; }
    void FitTo(int socketCount) override { FitLayout(socketCount); }
};

class CEquipsCompare2Frame : public CEquipsCompareFrame {
public:
    void PlaceBesideTooltip(float x, float y) override;
    void FitLayout();

protected:
    bool IsFirst() const override { return false; }
    void FitTo(int) override { FitLayout(); }
};

}  // namespace KZ
