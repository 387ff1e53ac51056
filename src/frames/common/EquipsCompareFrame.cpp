/*
 * Fills and places the two comparison windows beside the item tooltip. ShowCompare decodes the
 * item's attribute records into m_tip, converting the tooltip's form into m_tip.tmpl and m_ext
 * when needed, then hands off to FillItem. FillItem resets the panes and reads the use kind from
 * slot 131. For equipment or timed kinds it asks the text builders, through CGameEquipCompareData,
 * for runs and images, streams them into the three rich panes, sets star and socket images, and
 * calls FitTo to resize. FillItem then ends by placing the window, and OnUpdate repeats the
 * placement on every update from the tooltip root's current offsets.
 */
#include "frames/common/EquipsCompareFrame.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>

#include <CEGUI/CEGUI.h>

#include "Mgr/CursorMgr.h"
#include "Mgr/GuiMgr.h"
#include "frames/common/HelpDocFrame.h"
#include "frames/common/TooltipDesc.h"
#include "public/Trevalle/Basefun.h"
#include "public/Trevalle/FormatText.h"
#include "quenby/GameCore.h"
#include "wendrel/RichEdit.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {

// Colour of the marker line that the first window appends after the item's name.
constexpr uint32_t kCurrentEquipColour = 0xFFE7B7F7;

// What the comparison texts ask of the game logic: gem templates, type names, the hero's skills,
// equipment part codes, strengthening bonuses and repair prices. Answers live for one build.
class CGameEquipCompareData final : public IEquipCompareData {
public:
    // The hero is fetched once here, so GetSkill answers from the hero present when this object
    // was built.
    explicit CGameEquipCompareData(IGameCore* core) : m_core(core), m_hero(core ? core->GetHero() : nullptr) {}
    const EquipGemTemplate* GetGem(int32_t gemId) const override {
        IItemDataMgr* data = m_core ? m_core->GetItemDataMgr() : nullptr;
        IItemData* gem = data ? data->GetItemData(gemId) : nullptr;
        if (!gem)
            return nullptr;
        // The returned pointer refers into this object's map, so it stays valid until the object
        // is destroyed; a repeat lookup of the same gem overwrites the same entry.
        EquipGemTemplate& out = m_gems[gemId];
        // Reset first so that icon bounds or attributes from an earlier lookup of this id do not
        // survive.
        out = EquipGemTemplate();
        // A gem whose icon lookup fails gets an empty icon, which the template treats as having no
        // icon.
        if (!gem->GetIcon(&out.icon, &out.left, &out.top, &out.right, &out.bottom))
            out.icon.clear();
        out.gemAttribType = gem->GetGemAttribType();
        for (const auto& [type, value] : gem->GetExtData())
            out.attribs[type] = static_cast<uint32_t>(value);
        return &out;
    }
    std::wstring GetTypeName(int32_t templateId) const override {
        IItemMgr* items = m_core ? m_core->GetItemMgr() : nullptr;
        return items ? items->GetTypeName(templateId) : std::wstring();
    }
    const EquipSkillInfo* GetSkill(uint16_t skillId) const override {
        ISkillMgr* skills = m_hero ? m_hero->GetSkillMgr() : nullptr;
        const STRU_SKILL_INFO* info = skills ? skills->GetSkill(skillId) : nullptr;
        if (!info)
            return nullptr;
        // Same caching as GetGem; an empty description becomes nullopt, so the builders can tell
        // "no description" from an empty string.
        EquipSkillInfo& out = m_skills[skillId];
        out.name = info->strName;
        out.description = info->strDesc.empty() ? std::nullopt : std::optional<std::wstring>(info->strDesc);
        return &out;
    }
    uint16_t GetEquipPartCode(uint32_t itemTypeId) const override {
        IItemClassMgr* classes = m_core ? m_core->GetItemClassMgr() : nullptr;
        // Returns 0 when the class manager is missing.
        return classes ? classes->GetClassCode(static_cast<int32_t>(itemTypeId)) : 0;
    }
    std::optional<EquipStrengthenInfo> GetStrengthenInfo(uint8_t part, uint8_t level, uint8_t mainType,
                                                          uint8_t star) const override {
        IItemGameData* data = m_core ? m_core->GetItemGameData() : nullptr;
        const STRU_STAR_BONUS* bonus = data ? data->GetStarBonus(part, level, mainType, star) : nullptr;
        if (!bonus)
            return std::nullopt;
        return EquipStrengthenInfo{bonus->mainValue, bonus->secondValue};
    }
    int32_t GetRepairPrice(uint32_t durability, uint16_t durability2, uint32_t sellPrice, uint8_t quality, int8_t star,
                           uint32_t level) const override {
        IItemGameData* data = m_core ? m_core->GetItemGameData() : nullptr;
        // The game data takes a 16-bit durability, so only the low 16 bits of the record's value
        // reach it; without game data the price is 0.
        return data ? data->GetRepairPrice(static_cast<uint16_t>(durability), durability2, sellPrice, quality, star,
                                           level)
                    : 0;
    }
    int GetCursorType() const override {
        CCursorMgr* cursors = CGuiMgr::GetInstance()->GetCursorMgr();
        return cursors ? cursors->GetCursorType() : 0;
    }
    int64_t Now() const override {
        // With no core the offset is 0, and the result is plain local time.
        return static_cast<int64_t>(std::time(nullptr)) + (m_core ? m_core->GetServerTimeOffset() : 0);
    }

private:
    IGameCore* m_core;
    IHero* m_hero;
    mutable std::map<int32_t, EquipGemTemplate> m_gems;
    mutable std::map<uint16_t, EquipSkillInfo> m_skills;
};

bool IsTimed(uint8_t kind) { return kind >= 33 && kind <= 36; }

// A pure pixel offset with zero relative scale, used for every computed position and size below.
CEGUI::UDim Offset(float v) { return CEGUI::UDim(0, v); }

}  // namespace

CEquipsCompareFrame::~CEquipsCompareFrame() = default;

// Children are found by name under the frame's root. Layout positions and sizes are recorded once,
// before anything is moved, because FitLayout and FillItem measure from them on every fill.
bool CEquipsCompareFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pText = std::make_unique<CFormatText>();
    const std::string root = WideToUtf8String(GetFrameName());
    auto child = [&](const std::string& name) { return GetChildWindow(root + "/" + name); };
    m_pNameDesc = dynamic_cast<CEGUI::CRichEdit*>(child("NameDesc"));
    m_pInfoPane = dynamic_cast<CEGUI::CRichEdit*>(child("InfoPane"));
    m_pDesc = dynamic_cast<CEGUI::CRichEdit*>(child("Desc"));
    for (int i = 0; i < kStars; ++i)
        m_pStars[i] = child("Star" + std::to_string(i + 1));
    for (int i = 0; i < kSockets; ++i) {
        m_pSockets[i] = child("Socket" + std::to_string(i + 1));
        // Only the first window has caption windows; the second keeps null entries, and every
        // later use checks for null.
        m_pSocketDescs[i] = IsFirst() ? child("Socket" + std::to_string(i + 1) + "Desc") : nullptr;
    }
    if (m_pNameDesc) {
        m_namePos = m_pNameDesc->getPosition();
        m_nameSize = m_pNameDesc->getSize();
    }
    if (m_pInfoPane) {
        m_infoPos = m_pInfoPane->getPosition();
        m_infoSize = m_pInfoPane->getSize();
    }
    if (m_pStars[0])
        m_star1Pos = m_pStars[0]->getPosition();
    if (m_pSockets[0])
        m_socket1Pos = m_pSockets[0]->getPosition();
    if (m_pDesc)
        m_descPos = m_pDesc->getPosition();
    // Kept so that FillItem can restore the root's size before each refit; otherwise heights would
    // accumulate from the previous item.
    m_rootSize = m_pRootWnd->getSize();
    // Moving the mouse over any of these parts hides the tooltip frame through OnMouseMove.
    for (CEGUI::Window* w : {static_cast<CEGUI::Window*>(m_pNameDesc), static_cast<CEGUI::Window*>(m_pInfoPane),
                             m_pStars[0], static_cast<CEGUI::Window*>(m_pDesc), m_pSockets[0], m_pRootWnd})
        if (w)
            AddConnection(w->subscribeEvent(CEGUI::Window::EventMouseMove,
                                            CEGUI::Event::Subscriber(&CEquipsCompareFrame::OnMouseMove, this)));
    // Registration makes OnUpdate run each update; ResetContent undoes it.
    if (m_pGuiMgr)
        m_pGuiMgr->AddUpdateDlg(this);
    return true;
}

void CEquipsCompareFrame::ResetContent() {
    if (m_pGuiMgr)
        m_pGuiMgr->RemoveUpdateDlg(this);
}

// Re-reads the tooltip root's offsets so the window follows the tooltip when it moves; returns
// false in every case.
bool CEquipsCompareFrame::OnUpdate() {
    if (!m_bCreated)
        return false;
    if (CEGUI::Window* tip = TooltipRoot())
        PlaceBesideTooltip(tip->getPosition().d_x.d_offset, tip->getPosition().d_y.d_offset);
    return false;
}

bool CEquipsCompareFrame::OnMouseMove(const CEGUI::EventArgs&) {
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
    return true;
}

CEGUI::Window* CEquipsCompareFrame::TooltipRoot() {
    // Any frame registered as the tooltip serves: the window this follows is its root.
    CBaseDlg* tip = m_pWndMgr ? m_pWndMgr->GetDlg(L"TooltipsFrame", true) : nullptr;
    // Null when there is no manager, no tooltip dialog, or the tooltip is not yet created.
    return tip && tip->IsCreated() ? tip->GetRootWindow() : nullptr;
}

float CEquipsCompareFrame::CursorX() {
    if (!CEGUI::System::getSingletonPtr())
        return 0.f;
    // Returns 0 when no CEGUI system exists, which affects the left-or-right choice in
    // PlaceBesideTooltip.
    return CEGUI::System::getSingleton().getDefaultGUIContext().getMouseCursor().getPosition().d_x;
}

// Measures the text as laid out inside the pane's unclipped outer rectangle and rounds up, so a
// text height of 41.2 gives 42 and the last line is not cut.
float CEquipsCompareFrame::TextHeight(CEGUI::CRichEdit* pane) {
    const CEGUI::Rectf area = pane->getUnclippedOuterRect().get();
    const CEGUI::Rectf laid = pane->CalculateTextRect(area);
    return std::ceil(laid.bottom() - laid.top());
}

// A null item or onlyMove only repositions the window; the contents stay as they were.
void CEquipsCompareFrame::ShowCompare(IItem* item, float x, float y, bool onlyMove) {
    if (!item || onlyMove) {
        PlaceBesideTooltip(x, y);
        return;
    }
    // m_tip is reused across items, so the previous item's decoded values are cleared before
    // decoding.
    ResetItemAttribs(m_tip);
    const STRU_ITEM_TEMPLATE_INFO* tmpl = item->GetItemData();
    const STRU_ITEM_EXT_INFO* ext = item->GetItemExtInfo();
    if (const STRU_ITEM_ATTRIB_DATA* data = item->GetAttribData()) {
        DecodeItemAttribMap(m_tip, data->attribs);
        if (data->tmpl)
            m_tip.tmpl = *data->tmpl;
    } else if (const STRU_GAME_ITEM_DATA* tipData = item->GetExtData()) {
        // An item in the tooltip's records: the same fields in the game logic's form.
        DecodeItemAttribMap(m_tip, tipData->attribs);
        // A fresh template in which only the id, name and description are set; every other field
        // keeps its default.
        m_tip.tmpl = STRU_ITEM_TEMPLATE_INFO();
        m_tip.tmpl.nId = tipData->templateId;
        m_tip.tmpl.name = tipData->name;
        m_tip.tmpl.description = tipData->description;
        if (!tmpl)
            tmpl = &m_tip.tmpl;
    }
    if (!ext)
        if (const STRU_GAME_ITEM_EXT* tipExt = item->GetExtInfo()) {
            // The converted record lives in m_ext, so ext stays valid after this function returns.
            CopyItemExt(m_ext, *tipExt);
            ext = &m_ext;
        }
    // FillItem returns without changes when tmpl or ext is null, which is why the marker below
    // requires both.
    FillItem(&m_tip, tmpl, ext, x, y, false);
    // An item without records leaves the window as it was, marker line included: adding the
    // marker again would show it twice.
    if (IsFirst() && m_pNameDesc && tmpl && ext) {
        CEGUI::STRU_RICH_ITEM run;
        run.colour = kCurrentEquipColour;
        run.size = 9;
        run.effect = 0;
        run.effectColour = 0xFF000000;
        // Appended after FillItem streamed the name, so the marker follows the name on its own
        // line.
        m_pNameDesc->AppendFormatText(L"\n[当前装备]", run);
    }
}

void CEquipsCompareFrame::FillItem(const STRU_ITEM_TIP_INFO* tip, const STRU_ITEM_TEMPLATE_INFO* tmpl,
                                   const STRU_ITEM_EXT_INFO* ext, float x, float y, bool onlyMove) {
    // Without all three records nothing is moved or changed, not even the position.
    if (!tip || !tmpl || !ext)
        return;
    if (onlyMove) {
        PlaceBesideTooltip(x, y);
        return;
    }
    if (!m_pText)
        m_pText = std::make_unique<CFormatText>();
    for (CEGUI::Window* pane : {static_cast<CEGUI::Window*>(m_pNameDesc), static_cast<CEGUI::Window*>(m_pDesc),
                                static_cast<CEGUI::Window*>(m_pInfoPane)})
        if (pane)
            pane->show();
    for (CEGUI::Window* star : m_pStars)
        if (star)
            star->hide();
    for (int i = 0; i < kSockets; ++i) {
        if (m_pSockets[i])
            m_pSockets[i]->hide();
        if (m_pSocketDescs[i])
            m_pSocketDescs[i]->hide();
    }
    // Restores the layout size so the fit below starts from the original geometry.
    m_pRootWnd->setSize(m_rootSize);
    // A negative slot counts as kind 0; the value is then narrowed to 8 bits.
    m_byUseKind = static_cast<uint8_t>(tip->GetSlot(131) < 0 ? 0 : tip->GetSlot(131));
    m_pText->Clear();

    // Kind 1 is handled by both windows, kind 58 only by the first; for example, kind 58 in the
    // second window falls to the else branch and its panes are emptied.
    const bool equipment = m_byUseKind == 1 || (IsFirst() && m_byUseKind == 58);
    if (equipment || IsTimed(m_byUseKind)) {
        // Gem and skill pointers from this object are valid only inside this block, while the
        // texts are built.
        const CGameEquipCompareData data(m_pGameCore);
        // Without a hero every field stays 0.
        EquipHeroInfo hero;
        if (IHero* h = m_pGameCore ? m_pGameCore->GetHero() : nullptr) {
            hero.level = h->GetLevel();
            if (const STRU_UNIT_BASE_INFO* unit = h->GetBaseInfo()) {
                hero.age = unit->age;
                hero.stage = unit->stage;
                hero.gender = unit->sex;
                hero.race = unit->race;
            }
        }
        const EquipCompareText text = IsFirst() ? BuildEquipCompare1Text(*tip, *ext, hero, data)
                                                : BuildEquipCompare2Text(*tip, *ext, hero, data);
        AppendEquipNameRun(*m_pText, text.name);
        // m_pText is shared by all panes, so it is cleared between them; otherwise each pane would
        // also get the previous pane's runs.
        StreamFormatText(m_pNameDesc, *m_pText);
        m_pText->Clear();
        AppendEquipRuns(*m_pText, text.info);
        StreamFormatText(m_pInfoPane, *m_pText);
        // When descSet is false, the description pane keeps whatever text it showed before.
        if (text.descSet) {
            m_pText->Clear();
            AppendEquipRuns(*m_pText, text.desc);
            StreamFormatText(m_pDesc, *m_pText);
        }
        // Stars beyond the twelve windows are ignored; stars not listed stay hidden from the reset
        // above.
        for (size_t i = 0; i < text.stars.size() && i < static_cast<size_t>(kStars); ++i)
            if (m_pStars[i]) {
                SetStaticImage(text.stars[i], m_pStars[i]);
                m_pStars[i]->show();
            }
        for (int i = 0; i < kSockets; ++i) {
            const EquipSocketView& s = text.sockets[static_cast<size_t>(i)];
            CEGUI::Window* socket = m_pSockets[i];
            if (!socket || !s.visible)
                continue;
            // The first window shows a gem's icon at 0.6 of its size, the second at full size.
            const float scale = IsFirst() ? 0.6f : 1.0f;
            // A file icon takes precedence; with setImage false and no file icon, the socket keeps
            // its current picture.
            if (s.iconFromFile)
                SetImageFromFile(s.image, s.left, s.top, s.right, s.bottom, socket, true, scale, scale);
            else if (s.setImage)
                SetStaticImage(s.image, socket);
            if (s.imageColours)
                SetImageColors(*s.imageColours, socket);
            if (m_pSocketDescs[i]) {
                m_pSocketDescs[i]->setText(ToGuiString(s.caption.value_or(std::wstring())));
                // The caption window is hidden when the socket has no caption, and its text is
                // cleared.
                m_pSocketDescs[i]->setVisible(s.caption.has_value());
            }
            socket->show();
        }
        // Timed items pass 0, so the first window reserves no socket rows under the info pane.
        FitTo(IsTimed(m_byUseKind) ? 0 : text.socketCount);
    } else {
        // A kind without a description: the panes stay, empty.
        for (CEGUI::CRichEdit* pane : {m_pNameDesc, m_pInfoPane, m_pDesc})
            StreamFormatText(pane, *m_pText);
    }
    PlaceBesideTooltip(x, y);
}

// The info pane goes back to its layout size first, so its text is measured at the original width
// before its height is set; the description pane only changes height.
void CEquipsCompareFrame::FitPanes() {
    if (m_pInfoPane) {
        m_pInfoPane->setSize(m_infoSize);
        m_pInfoPane->setHeight(Offset(TextHeight(m_pInfoPane)));
    }
    if (m_pDesc)
        m_pDesc->setHeight(Offset(TextHeight(m_pDesc)));
}

void CEquipsCompare1Frame::FitLayout(int socketCount) {
    if (!m_pInfoPane || !m_pDesc)
        return;
    FitPanes();
    const float infoHeight = m_pInfoPane->getHeight().d_offset;
    const float socketHeight = m_pSockets[0] ? m_pSockets[0]->getHeight().d_offset : 0.f;
    // Sockets start 8 pixels below the point one socket height above the info pane's bottom. For
    // example, info at 40 with height 100 and sockets 20 high gives y0 = 128, and the sockets at
    // 128, 148 and 168.
    const float y0 = m_infoPos.d_y.d_offset + infoHeight - socketHeight + 8.f;
    const float x0 = m_infoPos.d_x.d_offset + 10.f;
    for (int i = 0; i < kSockets; ++i) {
        if (!m_pSockets[i])
            continue;
        m_pSockets[i]->setPosition(CEGUI::UVector2(CEGUI::UDim(m_infoPos.d_x.d_scale, x0),
                                                   CEGUI::UDim(m_infoPos.d_y.d_scale, y0 + i * socketHeight)));
        // Each caption stays on its socket's line, right of it.
        if (CEGUI::Window* caption = m_pSocketDescs[i]) {
            const float left = x0 + m_pSockets[i]->getPixelSize().d_width + 4.f;
            caption->setPosition(CEGUI::UVector2(Offset(left), Offset(y0 + i * socketHeight)));
            // The caption is as tall as one socket row and reaches to 6 pixels short of the root's
            // recorded width.
            caption->setSize(CEGUI::USize(Offset(m_rootSize.d_width.d_offset - left - 6.f), Offset(socketHeight)));
        }
    }
    // Without a visible first star the info pane moves up into the star row's place.
    m_pInfoPane->setPosition(m_pStars[0] && m_pStars[0]->isVisible() ? m_infoPos : m_star1Pos);
    const CEGUI::UVector2 info = m_pInfoPane->getPosition();
    // The description sits below the info pane plus one socket height per counted socket; for
    // example, height 100 and 2 sockets of 20 give 140.
    m_pDesc->setPosition(CEGUI::UVector2(info.d_x, info.d_y + Offset(infoHeight + socketCount * socketHeight)));
    const float rootHeight = m_pDesc->getPosition().d_y.d_offset + m_pDesc->getHeight().d_offset;
    // The root ends at the description's bottom, so the window shrinks or grows with the text.
    m_pRootWnd->setHeight(Offset(rootHeight));
}

void CEquipsCompare2Frame::FitLayout() {
    if (!m_pInfoPane || !m_pDesc)
        return;
    FitPanes();
    const float infoHeight = m_pInfoPane->getHeight().d_offset;
    // Sockets line up in one row at the name's x and the layout's info y plus the info height.
    // Each next socket is shifted left by the previous one's width.
    CEGUI::UVector2 at(m_namePos.d_x, CEGUI::UDim(m_infoPos.d_y.d_scale, m_infoPos.d_y.d_offset + infoHeight));
    for (CEGUI::Window* socket : m_pSockets) {
        if (!socket)
            continue;
        socket->setPosition(at);
        at.d_x = at.d_x - socket->getWidth();
    }
    m_pInfoPane->setPosition(m_pStars[0] && m_pStars[0]->isVisible() ? m_infoPos : m_star1Pos);
    const CEGUI::UVector2 info = m_pInfoPane->getPosition();
    // Unlike the first window, no room is reserved for sockets.
    m_pDesc->setPosition(CEGUI::UVector2(info.d_x, info.d_y + Offset(infoHeight)));
    const float rootHeight = m_pDesc->getPosition().d_y.d_offset + m_pDesc->getHeight().d_offset;
    m_pRootWnd->setHeight(Offset(rootHeight));
}

void CEquipsCompare1Frame::PlaceBesideTooltip(float x, float y) {
    CEGUI::Window* tip = TooltipRoot();
    if (!tip || !m_pRootWnd)
        return;
    const CEGUI::URect& area = tip->getArea();
    const float cursor = CursorX();
    const float dl = std::fabs(cursor - area.d_min.d_x.d_offset);
    const float dr = std::fabs(cursor - area.d_max.d_x.d_offset);
    const float tipWidth = area.getWidth().d_offset;
    const float ownWidth = m_pRootWnd->getArea().getWidth().d_offset;
    // The window goes on the side of the tooltip edge nearer the cursor, and ties go left. For
    // example, edges at 300 and 500 with the cursor at 480 give dl 180 and dr 20, so left = x -
    // ownWidth; with the cursor at 320 it goes to x + tipWidth.
    const float left = dr <= dl ? x - ownWidth : x + tipWidth;
    m_pRootWnd->setPosition(CEGUI::UVector2(Offset(left), Offset(y)));
}

void CEquipsCompare2Frame::PlaceBesideTooltip(float x, float y) {
    CEGUI::Window* tip = TooltipRoot();
    auto* first = m_pWndMgr ? dynamic_cast<CEquipsCompare1Frame*>(m_pWndMgr->GetDlg(L"EquipsCompare1Frame", true))
                            : nullptr;
    // Without the first window there is nothing to stack beside, so the second window stays where
    // it is.
    if (!tip || !first || !first->GetRootWindow() || !m_pRootWnd)
        return;
    const CEGUI::URect& area = tip->getArea();
    const float cursor = CursorX();
    const float dl = std::fabs(cursor - area.d_min.d_x.d_offset);
    const float dr = std::fabs(cursor - area.d_max.d_x.d_offset);
    const float tipWidth = area.getWidth().d_offset;
    const float firstWidth = first->GetRootWindow()->getArea().getWidth().d_offset;
    const float ownWidth = m_pRootWnd->getArea().getWidth().d_offset;
    // The second window sits beyond the first on the same side. For example, x 300, tooltip 200
    // wide and first window 180 wide give 680 on the right side, or 300 - 180 - ownWidth on the
    // left.
    const float left = dr <= dl ? x - firstWidth - ownWidth : x + tipWidth + firstWidth;
    m_pRootWnd->setPosition(CEGUI::UVector2(Offset(left), Offset(y)));
}

}  // namespace KZ
