/*
 * Drives the single floating tip window. Create caches the layout's panes, star and socket slots
 * and their designed positions and sizes, and each Show method reshapes those panes for one kind
 * of tip before streaming TipRun lists or a CFormatText into them. SetTipVisible then places the
 * root beside the cursor, moving it into the chat pop-out's sheet and back as asked. Item tips go
 * through BuildItemTip, which fills ItemTipArgs and asks BuildItemDescription with a
 * CGameTipSource answering from the game core; Apply and LayoutTip then size the panes to their
 * text. The m_pText buffer is shared by every tip, and hiding clears the goods info and the last
 * design key and closes the comparison windows.
 */
#include "frames/common/TooltipsFrame.h"
#include "frames/common/TipPlacement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <CEGUI/CEGUI.h>

#include "Mgr/CursorMgr.h"
#include "Mgr/GuiMgr.h"
#include "frames/chat/ChatMsgDlg.h"
#include "frames/common/EquipsCompareFrame.h"
#include "frames/common/HelpDocFrame.h"
#include "frames/common/MilitaryTooltipsFrame.h"
#include "public/Trevalle/Basefun.h"
#include "public/Trevalle/FormatText.h"
#include "quenby/Contacts.h"
#include "quenby/GameCore.h"
#include "quenby/SkillBook.h"
#include "data/Condition.h"
#include "tolvane/MapMgr.h"
#include "wendrel/OldNames.h"
#include "wendrel/RichEdit.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {

// Sets pass-through on the window and, recursively, on every child present now; children added
// later keep their own setting.
void LetMouseThrough(CEGUI::Window* window) {
    window->setMousePassThroughEnabled(true);
    for (size_t i = 0; i < window->getChildCount(); ++i)
        LetMouseThrough(window->getChildAtIdx(i));
}

// Absolute pixel position with zero scale, the form every placement here uses.
CEGUI::UVector2 Pixels(float x, float y) { return CEGUI::UVector2(CEGUI::UDim(0, x), CEGUI::UDim(0, y)); }

// Null-tolerant, so absent layout children are simply skipped; SetVisible below works the same
// way.
void SetSize(CEGUI::Window* w, float width, float height) {
    if (w)
        w->setSize(CEGUI::USize(CEGUI::UDim(0, width), CEGUI::UDim(0, height)));
}

void SetVisible(CEGUI::Window* w, bool visible) {
    if (w)
        w->setVisible(visible);
}

// The game logic's answers to the description builders.
class CGameTipSource final : public ITipSource {
public:
    // Core and hero are read once at construction; BuildItemTip and ShowCardAlbumTip build a fresh
    // source per tip, so each answer sees the hero of that moment. Every getter below returns an
    // empty answer (empty string, nullopt, 0, -1 or false) when any link in its chain is null.
    CGameTipSource() : m_core(GetGlobalGameCore()), m_hero(m_core ? m_core->GetHero() : nullptr) {}
    std::wstring TypeName(int32_t templateId) const override {
        IItemMgr* items = m_core ? m_core->GetItemMgr() : nullptr;
        return items ? items->GetTypeName(templateId) : std::wstring();
    }
    // A skill with an empty description keeps description unset, not holding an empty string.
    std::optional<TipSkill> Skill(uint16_t skillId) const override {
        ISkillMgr* skills = m_hero ? m_hero->GetSkillMgr() : nullptr;
        const STRU_SKILL_INFO* info = skills ? skills->GetSkill(skillId) : nullptr;
        if (!info)
            return std::nullopt;
        TipSkill skill{info->strName, std::nullopt};
        if (!info->strDesc.empty())
            skill.description = info->strDesc;
        return skill;
    }
    // The icon file is set only when GetIcon succeeds; the rectangle fields are written by GetIcon
    // directly.
    std::optional<TipGem> Gem(int32_t gemId) const override {
        IItemDataMgr* data = m_core ? m_core->GetItemDataMgr() : nullptr;
        IItemData* gem = data ? data->GetItemData(gemId) : nullptr;
        if (!gem)
            return std::nullopt;
        TipGem out;
        std::wstring file;
        if (gem->GetIcon(&file, &out.left, &out.top, &out.right, &out.bottom))
            out.iconFile = file;
        out.attribType = gem->GetGemAttribType();
        out.attribs = gem->GetExtData();
        return out;
    }
    uint16_t ClassCode(int32_t templateId) const override {
        IItemClassMgr* classes = m_core ? m_core->GetItemClassMgr() : nullptr;
        return classes ? classes->GetClassCode(templateId) : 0;
    }
    std::optional<STRU_STAR_BONUS> StarBonus(uint32_t position, uint32_t level, uint8_t mainType,
                                             int32_t star) const override {
        IItemGameData* data = m_core ? m_core->GetItemGameData() : nullptr;
        const STRU_STAR_BONUS* bonus = data ? data->GetStarBonus(position, level, mainType, star) : nullptr;
        // The record is copied into the optional, so the builder never holds the game data's
        // pointer.
        return bonus ? std::optional<STRU_STAR_BONUS>(*bonus) : std::nullopt;
    }
    int CursorType() const override {
        CGuiMgr* mgr = CGuiMgr::GetInstance();
        CCursorMgr* cursors = mgr ? mgr->GetCursorMgr() : nullptr;
        // -1 when no cursor manager exists.
        return cursors ? cursors->GetCursorType() : -1;
    }
    int32_t RepairPrice(uint16_t durability, uint16_t maxDurability, uint32_t sellPrice, uint8_t quality, int8_t star,
                        uint32_t level) const override {
        IItemGameData* data = m_core ? m_core->GetItemGameData() : nullptr;
        return data ? data->GetRepairPrice(durability, maxDurability, sellPrice, quality, star, level) : 0;
    }
    std::optional<STRU_ITEM_MAKE_INFO> MakeInfo(int32_t templateId) const override {
        IItemGameData* data = m_core ? m_core->GetItemGameData() : nullptr;
        const STRU_ITEM_MAKE_INFO* make = data ? data->GetItemMakeInfo(templateId) : nullptr;
        return make ? std::optional<STRU_ITEM_MAKE_INFO>(*make) : std::nullopt;
    }
    std::optional<STRU_ITEM_PRODUCT> Product(int32_t templateId, uint8_t grade) const override {
        IItemGameData* data = m_core ? m_core->GetItemGameData() : nullptr;
        const STRU_ITEM_PRODUCT* product = data ? data->GetItemProduct(templateId, grade) : nullptr;
        return product ? std::optional<STRU_ITEM_PRODUCT>(*product) : std::nullopt;
    }
    int64_t FormulaProductAttribs(uint32_t formulaId) const override {
        IFormulationMgr* formulas = m_hero ? m_hero->GetFormulationMgr() : nullptr;
        IFormulation* formula = formulas ? formulas->GetFormulation(formulaId) : nullptr;
        // -1 marks an unknown formula, kept apart from a known formula with no product attributes.
        return formula ? static_cast<int64_t>(formula->GetProductAttribCount()) : -1;
    }
    std::wstring MapName(uint32_t mapId) const override {
        IMapIDMgr* maps = GetGlobalMapIDMgr();
        const STRU_MAP_RECORD* record = maps ? maps->GetMapRecord(mapId) : nullptr;
        // A record without a name gives the same empty string as a missing record.
        return record && record->pszName ? record->pszName : L"";
    }
    bool CellToDisplay(uint32_t mapId, int32_t x, int32_t y, int32_t* dx, int32_t* dy) const override {
        IMapMgr* maps = GetGlobalMapMgr();
        IMap* map = maps ? maps->GetMap(mapId) : nullptr;
        // A map not loaded converts like the one the hero is on: shown coordinates span the same
        // number of cells on every map.
        if (!map && maps)
            map = maps->GetCurMap();
        IMapView* view = map ? map->GetView() : nullptr;
        if (!view)
            return false;
        // The coordinates are written through dx and dy only on success; on false they stay as the
        // caller set them.
        view->TileToDisplay(x, y, dx, dy);
        return true;
    }
    int64_t ServerNow() const override {
        // The local clock plus the core's server offset; without a core, the local clock alone.
        return static_cast<int64_t>(std::time(nullptr)) + (m_core ? m_core->GetServerTimeOffset() : 0);
    }
    int32_t HeroLevel() const override { return m_hero ? m_hero->GetLevel() : 0; }
    std::optional<TipCardSet> CardSet(uint8_t setId) const override {
        const STRU_CARD_ALBUM_SET* set = Data() ? Data()->GetCardAlbumSet(setId) : nullptr;
        if (!set)
            return std::nullopt;
        return TipCardSet{set->name, set->setItemId, set->description};
    }
    std::optional<std::vector<uint32_t>> SetCards(uint8_t setId) const override {
        std::vector<uint32_t> cards;
        // Fails when the item data manager is missing, even though the cards come from the game
        // data.
        if (!m_core || !m_core->GetItemDataMgr() || !Data() || !Data()->GetCardAlbumCards(setId, &cards))
            return std::nullopt;
        return cards;
    }
    std::optional<TipCardRecord> CardRecord(uint32_t cardItemId) const override {
        const STRU_CARD_RECORD* card = Data() ? Data()->GetCardRecord(cardItemId) : nullptr;
        if (!card)
            return std::nullopt;
        // The second field records only whether the card has text.
        return TipCardRecord{card->collectKey, !card->text.empty(), card->setId};
    }
    std::optional<TipCardTemplate> CardTemplate(uint32_t templateId) const override {
        IItemDataMgr* data = m_core ? m_core->GetItemDataMgr() : nullptr;
        IItemData* item = data ? data->GetItemData(static_cast<int32_t>(templateId)) : nullptr;
        if (!item)
            return std::nullopt;
        // A missing name becomes an empty string.
        return TipCardTemplate{item->GetName() ? item->GetName() : L"", item->GetGrade()};
    }
    bool CardCollected(uint8_t collectKey) const override { return m_hero && m_hero->HasCollectedCard(collectKey); }
    bool ConditionMet(ICondition* condition) const override {
        IConditionChecker* checker = m_core ? m_core->GetEventChecker(m_core->GetMsgPublisher()) : nullptr;
        // Only kCondPassed counts as met; a null condition or checker is unmet. The checker is
        // fetched with the core's message publisher on every call.
        return condition && checker && condition->Check(checker, 0, 0, 0, 0, 0) == kCondPassed;
    }
    std::optional<TipProfession> Profession(int64_t value) const override {
        IFormulationMgr* formulations = m_hero ? m_hero->GetFormulationMgr() : nullptr;
        // Values outside 0 to 255 are rejected before narrowing to uint8_t, so 256 does not wrap
        // to 0.
        ILifePro* profession =
            formulations && value >= 0 && value <= 0xFF ? formulations->GetLifePro(static_cast<uint8_t>(value)) : nullptr;
        if (!profession)
            return std::nullopt;
        return TipProfession{profession->GetName() ? profession->GetName() : L"", profession->GetLevel()};
    }

private:
    // Every card lookup goes through this game data manager.
    IGameDataMgr* Data() const { return m_core ? m_core->GetGameDataMgr() : nullptr; }

    IGameCore* m_core;
    IHero* m_hero;
};

}  // namespace

CTooltipsFrame::CTooltipsFrame() = default;

// The pop-out subscription is cut first, so the pop-out's sheet no longer calls into this frame
// after it is gone; m_pText is owned here.
CTooltipsFrame::~CTooltipsFrame() {
    if (m_outSheetGone.isValid())
        m_outSheetGone->disconnect();
    delete m_pText;
}

// Any message creates the frame when it first arrives; later messages do nothing here.
void CTooltipsFrame::OnMessage(uint32_t, MsgValue, MsgValue) {
    if (!IsCreated())
        Create(L"TooltipsFrame.layout");
}

// Loads the layout and caches panes, stars, sockets and the comparison frames, then records the
// designed positions and sizes that later layouts return panes to. These must be captured here,
// before any tip moves a pane.
bool CTooltipsFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pGameData = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    if (!m_pText)
        m_pText = new CFormatText();
    // Each pane is looked up by name and cast; a missing or differently typed child leaves the
    // pointer null, which the Show methods check.
    m_pNamePane = dynamic_cast<CEGUI::CRichEdit*>(GetChildWindow("TooltipsFrame/NameDesc"));
    m_pInfoPane = dynamic_cast<CEGUI::CRichEdit*>(GetChildWindow("TootlipsFrame/InfoPane"));
    m_pDescPane = dynamic_cast<CEGUI::CRichEdit*>(GetChildWindow("TooltipsFrame/Desc"));
    m_pDetailImage = GetChildWindow("TooltipsFrame/DetailImage");
    if (m_pWndMgr) {
        m_pCompare1 = dynamic_cast<CEquipsCompare1Frame*>(m_pWndMgr->GetDlg(L"EquipsCompare1Frame", true));
        m_pCompare2 = dynamic_cast<CEquipsCompare2Frame*>(m_pWndMgr->GetDlg(L"EquipsCompare2Frame", true));
    }
    // Stars 1 to 12 and sockets 1 to 3 map to array slots 0 to 11 and 0 to 2.
    char path[64];
    for (int i = 0; i < 12; ++i) {
        std::snprintf(path, sizeof path, "TooltipsFrame/Star%d", i + 1);
        m_pStars[i] = GetChildWindow(path);
    }
    for (int i = 0; i < 3; ++i) {
        std::snprintf(path, sizeof path, "TooltipsFrame/Socket%d", i + 1);
        m_pSockets[i] = GetChildWindow(path);
    }
    for (int i = 0; i < 3; ++i) {
        std::snprintf(path, sizeof path, "TooltipsFrame/Socket%dDesc", i + 1);
        m_pSocketTexts[i] = GetChildWindow(path);
    }
    if (m_pNamePane) {
        m_namePos = m_pNamePane->getPosition();
        // Only the width and height are stored, as a UVector2, and given back through USize
        // wherever the designed size is needed.
        m_nameSize = CEGUI::UVector2(m_pNamePane->getSize().d_width, m_pNamePane->getSize().d_height);
    }
    if (m_pDetailImage)
        m_imagePos = m_pDetailImage->getPosition();
    if (m_pInfoPane) {
        m_infoPos = m_pInfoPane->getPosition();
        m_infoSize = CEGUI::UVector2(m_pInfoPane->getSize().d_width, m_pInfoPane->getSize().d_height);
    }
    // The first star's and the first socket's positions stand for their rows.
    if (m_pStars[0])
        m_starPos = m_pStars[0]->getPosition();
    if (m_pDescPane)
        m_descPos = m_pDescPane->getPosition();
    if (m_pSockets[0])
        m_socketPos = m_pSockets[0]->getPosition();
    if (m_pRootWnd)
        m_rootSize = CEGUI::UVector2(m_pRootWnd->getSize().d_width, m_pRootWnd->getSize().d_height);
    // The tip never takes the mouse: a press on it belongs to the control under it (a slot the tip
    // covers stays pickable). It still hides when the mouse moves onto it, seen from every move.
    if (m_pRootWnd) {
        LetMouseThrough(m_pRootWnd);
        // The subscription is global because pass-through keeps the tip's own windows from
        // receiving the move.
        AddConnection(CEGUI::GlobalEventSet::getSingleton().subscribeEvent(
            CEGUI::Window::EventNamespace + "/" + CEGUI::Window::EventMouseMove,
            CEGUI::Event::Subscriber(&CTooltipsFrame::OnAnyMouseMove, this)));
    }
    return true;
}

// Handles only left-button mouse events; any other argument type or button returns false.
bool CTooltipsFrame::OnClose(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    return mouse && mouse->button == CEGUI::LeftButton;
}

// Always returns false, leaving the event unhandled. Acts only while the tip is effectively
// visible and the move happened in the tip's own GUI context, so moves in one context never hide a
// tip shown in the other.
bool CTooltipsFrame::OnAnyMouseMove(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    if (!mouse || !mouse->window || !m_pRootWnd || !m_pRootWnd->isEffectiveVisible())
        return false;
    if (&mouse->window->getGUIContext() != &m_pRootWnd->getGUIContext())
        return false;
    // The cursor position is read from the context rather than from the event, and tested against
    // the tip's unclipped rectangle, so a part outside its parent still counts.
    const CEGUI::Vector2f at = mouse->window->getGUIContext().getMouseCursor().getPosition();
    if (m_pRootWnd->getUnclippedOuterRect().get().isPointInRect(at))
        OnTipMouseMove(args);
    return false;
}

bool CTooltipsFrame::OnTipMouseMove(const CEGUI::EventArgs&) {
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
    return true;
}

// While the first comparison window is visible, losing activation leaves the tip up, so the tip
// and its comparisons stay together; otherwise the tip hides.
bool CTooltipsFrame::OnDeactivated(const CEGUI::EventArgs&) {
    CEGUI::Window* compare = m_pCompare1 ? m_pCompare1->GetRootWindow() : nullptr;
    if (compare && compare->isVisible())
        return true;
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
    return true;
}

// The base handler runs first. Afterwards goods and the last design key are cleared, so the next
// tip starts without them and a drawing hovered again asks for its design again.
bool CTooltipsFrame::OnHidden(const CEGUI::EventArgs& args) {
    CBaseDlg::OnHidden(args);
    // Both comparison windows go with the tip: a ring compared with both worn rings would
    // otherwise leave the second one on screen.
    if (IsCreated() && m_pWndMgr) {
        m_pWndMgr->HideFrameByName(L"EquipsCompare1Frame");
        m_pWndMgr->HideFrameByName(L"EquipsCompare2Frame");
    }
    m_goods = TipGoods();
    m_lastKey[0] = m_lastKey[1] = 0;
    return true;
}

// Kept until the tip hides and passed into every item tip built before then.
void CTooltipsFrame::SetCarryGoodsInfo(uint8_t mode, uint16_t weight, int32_t purchase, int32_t local) {
    m_goods = TipGoods{mode, weight, purchase, local};
}

// Moves the root between the main sheet and the chat pop-out's sheet only when the side changes,
// and only when it hangs off the sheet being left. The destruction subscription is dropped and
// made again on each switch, so at most one exists, and only while the root is in the pop-out.
// Cursor bounds are the pop-out's pixel size outside and the screen size inside.
void CTooltipsFrame::SetTipVisible(bool outside, float x, float y) {
    CEGUI::Window* root = m_pRootWnd;
    CGuiMgr* mgr = CGuiMgr::GetInstance();
    if (!root || !mgr)
        return;
    CChatMsgDlg* popOut = mgr->GetChatMsgDlg();
    CEGUI::Window* outSheet = popOut ? popOut->GetSheet() : nullptr;
    CEGUI::Window* mainSheet = m_pWndMgr ? m_pWndMgr->GetSheetWindow() : nullptr;
    if (outside != m_bOutside) {
        CEGUI::Window* leaving = outside ? mainSheet : outSheet;
        CEGUI::Window* entering = outside ? outSheet : mainSheet;
        if (leaving && entering && root->getParent() == leaving) {
            leaving->removeChild(root);
            entering->addChild(root);
        }
        if (m_outSheetGone.isValid())
            m_outSheetGone->disconnect();
        m_outSheetGone = CEGUI::Event::Connection();
        if (outside && outSheet && root->getParent() == outSheet)
            m_outSheetGone = outSheet->subscribeEvent(CEGUI::Window::EventDestructionStarted,
                                                      CEGUI::Event::Subscriber(&CTooltipsFrame::OnOutSheetDestroyed, this));
        // m_bOutside follows the request even when the move could not be made, so the next call
        // for the same side does not try again.
        m_bOutside = outside;
    }
    uint32_t width = 0, height = 0;
    if (outside && outSheet) {
        width = static_cast<uint32_t>(outSheet->getPixelSize().d_width);
        height = static_cast<uint32_t>(outSheet->getPixelSize().d_height);
    } else {
        mgr->GetScreenSize(&width, &height);
    }
    const CEGUI::Vector2f at = TipBesideCursor(x, y, root->getPixelSize(), width, height);
    // Inside the pop-out the tip is pinned 10 pixels from its left edge; only y follows
    // TipBesideCursor.
    root->setPosition(Pixels(outside ? 10.f : at.d_x, at.d_y));
}

// Runs as the pop-out sheet starts being destroyed: the root is taken out before the sheet's
// children go, then put back on the main sheet when there is one.
bool CTooltipsFrame::OnOutSheetDestroyed(const CEGUI::EventArgs& args) {
    // The tip's root is the window manager's to destroy, never the pop-out's.
    const auto* gone = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    CEGUI::Window* root = m_pRootWnd;
    if (gone && root && root->getParent() == gone->window) {
        gone->window->removeChild(root);
        if (CEGUI::Window* mainSheet = m_pWndMgr ? m_pWndMgr->GetSheetWindow() : nullptr)
            mainSheet->addChild(root);
    }
    // The flag and the connection are cleared even when the root was elsewhere, so the next
    // SetTipVisible(false) has nothing to move.
    m_bOutside = false;
    m_outSheetGone = CEGUI::Event::Connection();
    return true;
}

// Rebuilds m_tipInfo from scratch so attributes of the previous item never carry over; the
// template part holds only the record's id, name and description, with every other template field
// at its default.
void CTooltipsFrame::DecodeData(const STRU_GAME_ITEM_DATA& data) {
    m_tipInfo = STRU_ITEM_TIP_INFO();
    DecodeItemAttribMap(m_tipInfo, data.attribs);
    m_tipInfo.tmpl = STRU_ITEM_TEMPLATE_INFO();
    m_tipInfo.tmpl.nId = data.templateId;
    m_tipInfo.tmpl.name = data.name;
    m_tipInfo.tmpl.description = data.description;
}

// Builds the full item tip from either record shape: the game's extended data and info, or the
// library's attribute, template and extended records. Repositioning or a null item only moves the
// tip and, when m_nKind from the last build is 1, moves the comparison windows; the item is not
// read again.
void CTooltipsFrame::ShowObjectTip(IItem* item, float x, float y, int32_t context, bool repositionOnly,
                                   bool noCompare) {
    if (!item || repositionOnly) {
        SetTipVisible(false, x, y);
        if (m_nKind == 1 && !noCompare && context == 0)
            ShowEquipCompare(repositionOnly);
        return;
    }
    m_bNoCompare = noCompare;
    m_pCurrentItem = item;
    const STRU_GAME_ITEM_DATA* data = item->GetExtData();
    const STRU_GAME_ITEM_EXT* ext = item->GetExtInfo();
    // Both game records are needed; with either missing the library records are tried, and with
    // any of those missing nothing is shown.
    if (data && ext) {
        DecodeData(*data);
        CopyItemExt(m_ext, *ext);
    } else {
        // An item the game logic hands over in the library's own records.
        const STRU_ITEM_ATTRIB_DATA* attribs = item->GetAttribData();
        const STRU_ITEM_TEMPLATE_INFO* tmpl = item->GetItemData();
        const STRU_ITEM_EXT_INFO* own = item->GetItemExtInfo();
        if (!attribs || !tmpl || !own)
            return;
        m_tipInfo = STRU_ITEM_TIP_INFO();
        DecodeItemAttribMap(m_tipInfo, attribs->attribs);
        // The attribute record's template wins over the item's own.
        m_tipInfo.tmpl = attribs->tmpl ? *attribs->tmpl : *tmpl;
        m_ext = *own;
    }
    // An item without a sold price passes 0.
    const int32_t soldPrice = item->HasSoldPrice() ? item->GetSoldPrice() : 0;
    BuildItemTip(item->GetIconInfo(), &m_tipInfo, &m_ext, x, y, context, false, soldPrice);
}

// Shows a tip from a game record with no item instance. The tip info is decoded even with a null
// ext, but BuildItemTip then returns without showing.
void CTooltipsFrame::ShowItemInfoTip(const STRU_GAME_ITEM_DATA* data, const STRU_ITEM_ICON_INFO* icon,
                                     const STRU_ITEM_EXT_INFO* ext, float x, float y, int32_t context,
                                     bool repositionOnly, bool noCompare) {
    if (!data || repositionOnly) {
        SetTipVisible(false, x, y);
        return;
    }
    m_bNoCompare = noCompare;
    DecodeData(*data);
    if (ext)
        m_ext = *ext;
    BuildItemTip(icon, &m_tipInfo, ext ? &m_ext : nullptr, x, y, context, false, 0);
}

// m_pCurrentItem is set first, so ShowEquipCompare compares this item; a null item reaches
// ShowItemInfoTip as a null record and only moves the tip.
void CTooltipsFrame::ShowItemExtTip(float x, float y, const STRU_ITEM_EXT_INFO* ext, IItem* item) {
    m_pCurrentItem = item;
    ShowItemInfoTip(item ? item->GetExtData() : nullptr, item ? item->GetIconInfo() : nullptr, ext, x, y, 0, false,
                    false);
}

// A template is no instance, so m_pCurrentItem is cleared and ShowEquipCompare returns at once.
void CTooltipsFrame::ShowItemExtTip(float x, float y, const STRU_ITEM_EXT_INFO* ext, IItemData* data) {
    m_pCurrentItem = nullptr;
    ShowItemInfoTip(data ? data->GetTipData() : nullptr, data ? data->GetIconInfo() : nullptr, ext, x, y, 0, false,
                    false);
}

namespace {

// A design drawing's key: the first two 32-bit values of its instance buffer.
bool DesignKey(IItem* item, uint32_t key[2]) {
    // Prefers the library's extended record; otherwise the game's record is converted into a local
    // copy that lives only for this call. Returns false with key untouched when the item has
    // neither.
    STRU_ITEM_EXT_INFO copy;
    const STRU_ITEM_EXT_INFO* ext = item->GetItemExtInfo();
    if (!ext) {
        const STRU_GAME_ITEM_EXT* game = item->GetExtInfo();
        if (!game)
            return false;
        CopyItemExt(copy, *game);
        ext = &copy;
    }
    // Bytes 0 to 3 become key[0] and bytes 4 to 7 become key[1], in the machine's byte order;
    // memcpy reads them with no alignment requirement on extraData.
    std::memcpy(&key[0], ext->extraData, 4);
    std::memcpy(&key[1], ext->extraData + 4, 4);
    return true;
}

// The game record's description comes first, then the template's, else an empty string.
std::wstring ItemDescription(IItem* item) {
    if (const STRU_GAME_ITEM_DATA* data = item->GetExtData(); data && data->description)
        return *data->description;
    if (const STRU_ITEM_TEMPLATE_INFO* tmpl = item->GetItemData(); tmpl && tmpl->description)
        return *tmpl->description;
    return L"";
}

}  // namespace

// The common start of the narrow tips: the name pane 185 wide at its designed height, the
// item-only parts hidden, and m_pText created on first use. The info pane's state is left to the
// caller.
void CTooltipsFrame::BeginNarrowTip() {
    if (!m_pText)
        m_pText = new CFormatText();
    SetVisible(m_pNamePane, true);
    SetSize(m_pNamePane, 185.f, m_nameSize.d_y.d_offset);
    HideItemParts();
}

// The info pane takes the star row's position and the height left under the name within a
// 157-pixel root; the root is 185 by 157.
void CTooltipsFrame::BeginFurnitureTip() {
    BeginNarrowTip();
    SetVisible(m_pInfoPane, true);
    if (m_pInfoPane) {
        m_pInfoPane->setPosition(m_starPos);
        m_pInfoPane->setHeight(CEGUI::UDim(0, 157.f - m_nameSize.d_y.d_offset));
    }
    SetSize(m_pRootWnd, 185.f, 157.f);
    m_pText->Clear();
}

void CTooltipsFrame::ShowItemDescTip(IItem* item, float x, float y) {
    if (!item)
        return;
    uint32_t key[2] = {0, 0};
    // When DesignKey finds no record, the key stays 0, 0.
    DesignKey(item, key);
    ShowDrawingTip(item->GetName() ? item->GetName() : L"", key, ItemDescription(item), x, y);
}

void CTooltipsFrame::ShowItemDescTip(IItemData* data, float x, float y) {
    if (!data)
        return;
    // A template carries no instance record, so it names no design of its own: nothing to ask for.
    const uint32_t key[2] = {0, 0};
    // With the last key reset to the same 0, 0, ShowDrawingTip takes no request branch and shows
    // the description even without a design.
    m_lastKey[0] = m_lastKey[1] = 0;
    ShowDrawingTip(data->GetName() ? data->GetName() : L"", key,
                   data->GetDescription() ? data->GetDescription() : L"", x, y);
}

// Builds the drawing tip for a design key. An unknown key not asked before sends a request and
// returns with only the title streamed and the info pane emptied, without placing the tip. The
// same key, while still unknown, shows the sale and description lines without the design's name.
void CTooltipsFrame::ShowDrawingTip(const std::wstring& name, const uint32_t key[2], const std::wstring& description,
                                    float x, float y) {
    BeginFurnitureTip();
    const std::vector<TipRun> title = {FurnitureTitle(name)};
    Stream(m_pNamePane, title);
    // Clears the info pane's earlier text before the design is looked up, so an early return
    // leaves it empty.
    Stream(m_pInfoPane, {});
    IHome* home = m_pGameCore ? m_pGameCore->GetHome() : nullptr;
    IHomeDesignMgr* designs = home ? home->GetDesignMgr() : nullptr;
    const STRU_HOME_DESIGN* design = designs ? designs->FindDesign(key[0], key[1]) : nullptr;
    std::vector<TipRun> lines;
    if (design) {
        std::wstring designName = L"  ---" + design->name;
        // The name line is at most 39 characters, its leading prefix included.
        designName.resize(std::min<size_t>(designName.size(), 39));
        lines.push_back({designName + L"\n", kTipOrange, false});
    } else if (key[0] != m_lastKey[0] || key[1] != m_lastKey[1]) {
        // Asked once per drawing until the tip hides; a later hover finds the arrived record.
        if (m_pGameCore) {
            m_pGameCore->SetPickMode(0, 0, 0, 0);
            if (IRequestSender* requests = m_pGameCore->GetRequestSender()) {
                // The key's low 16 bits choose the request: 1200 falls in 1000 to 5499 and goes to
                // RequestDesign, while 600 goes to RequestOtherDesign.
                const uint16_t n = static_cast<uint16_t>(key[0] & 0xFFFF);
                if (n < 500 || (n >= 1000 && n < 5500) || (n >= 10000 && n < 35000))
                    requests->RequestDesign(key[0], key[1], 0);
                else
                    requests->RequestOtherDesign(key[0], key[1], 0);
            }
        }
        // The key is remembered only when a request branch runs, so each drawing is asked for once
        // until OnHidden or ShowFormatText clears it.
        m_lastKey[0] = key[0];
        m_lastKey[1] = key[1];
        return;
    }
    lines.push_back({L"售价：不可出售\n", kTipPaleYellow, false});
    lines.push_back({L"描述: " + description + L"\n", kTipPaleYellow, false});
    if (design) {
        uint32_t silver = 0, gold = 0;
        uint16_t space = 0;
        // The cost lines need GetDesignCost to succeed; the designer line appears for every design
        // found.
        if (designs->GetDesignCost(key[0], key[1], &silver, &gold, &space)) {
            lines.push_back({L"\n使用设计图需要花费:\n ", kTipPaleYellow, false});
            wchar_t buffer[129];
            std::swprintf(buffer, 129, L"    银两 %d   金元宝 %d \n", static_cast<int>(silver), static_cast<int>(gold));
            lines.push_back({buffer, kTipPaleYellow, false});
            std::swprintf(buffer, 129, L"    占用装饰空间 %d\n", static_cast<int>(space));
            lines.push_back({buffer, kTipPaleYellow, false});
        }
        lines.push_back({L"            设计者" + design->designer + L"\n", kTipOrange, false});
    }
    ShowTitledPane(title, lines, x, y);
}

// Item tips need tip info, icon and extended record, and repositionOnly just moves the tip. The
// method resets the root to its designed size and hides stars and sockets for Apply to show again.
// It reads m_nKind from slot 131, taking a negative value as 0, then builds the description from
// ItemTipArgs and lays it out.
void CTooltipsFrame::BuildItemTip(const STRU_ITEM_ICON_INFO* icon, STRU_ITEM_TIP_INFO* tipInfo,
                                  const STRU_ITEM_EXT_INFO* ext, float x, float y, int32_t context,
                                  bool repositionOnly, int32_t soldPrice) {
    if (!tipInfo || !icon || !ext)
        return;
    if (repositionOnly) {
        SetTipVisible(false, x, y);
        return;
    }
    if (!m_pText)
        m_pText = new CFormatText();
    SetVisible(m_pNamePane, true);
    SetVisible(m_pDetailImage, true);
    if (m_pDetailImage) {
        float width = 80.f, height = 140.f;
        // The image is the icon rectangle capped at 80 by 140: a 64 by 200 rectangle gives 64 by
        // 140.
        const int32_t rectWidth = icon->right - icon->left, rectHeight = icon->bottom - icon->top;
        if (rectWidth < 80)
            width = static_cast<float>(rectWidth);
        if (rectHeight < 140)
            height = static_cast<float>(rectHeight);
        SetSize(m_pDetailImage, width, height);
        char path[260];
        // The path is the item folder, the icon number padded to three digits, and the suffix:
        // icon 7 gives "pic/item/007h.jna"; a wider number keeps all its digits.
        std::snprintf(path, sizeof path, "%s%03uh.jna", "pic/item/", static_cast<unsigned>(icon->icon));
        try {
            SetImageFromFile(Utf8ToWide(path), icon->left, icon->top, icon->right, icon->bottom, m_pDetailImage, true,
                             1.0f, 1.0f);
        } catch (const CEGUI::Exception&) {
            // A picture the game data lacks leaves the image empty.
        }
        // Anchored to the right: its own width plus 15 pixels in from the right edge, 15 pixels
        // down.
        m_pDetailImage->setPosition(
            CEGUI::UVector2(CEGUI::UDim(1.f, -width - 15.f), CEGUI::UDim(0, 15.f)));
    }
    SetVisible(m_pDescPane, true);
    SetVisible(m_pInfoPane, true);
    for (CEGUI::Window* star : m_pStars)
        SetVisible(star, false);
    for (CEGUI::Window* socket : m_pSockets)
        SetVisible(socket, false);
    if (m_pRootWnd)
        m_pRootWnd->setSize(CEGUI::USize(m_rootSize.d_x, m_rootSize.d_y));
    // m_nKind outlives this tip; ShowObjectTip's reposition path reads it to decide whether to
    // move the comparisons.
    m_nKind = static_cast<int32_t>(tipInfo->GetSlot(131) < 0 ? 0 : tipInfo->GetSlot(131));
    m_pText->Clear();

    ItemTipArgs args;
    args.tip = tipInfo;
    args.ext = ext;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    // Without a hero, the unit part of args keeps its defaults.
    if (const STRU_UNIT_BASE_INFO* unit = hero ? hero->GetBaseInfo() : nullptr)
        args.unit = *unit;
    args.context = context;
    args.soldPrice = soldPrice;
    args.noCompare = m_bNoCompare;
    args.goods = m_goods;
    const ItemTipOut out = BuildItemDescription(args, CGameTipSource());
    Apply(out);
    // Placed after Apply so the size set by LayoutTip is the one used on screen.
    SetTipVisible(false, x, y);
    // The comparison windows stand beside the tip where it now is.
    if (out.compare)
        ShowEquipCompare(false);
}

// Clears m_pText first, so whatever a caller built there is lost. Runs marked as titles stream at
// size 12 with effect 1 and a dark effect colour; the rest stream at size 9.
void CTooltipsFrame::Stream(CEGUI::CRichEdit* pane, const std::vector<TipRun>& runs) {
    m_pText->Clear();
    for (const TipRun& run : runs) {
        STRU_FORMAT_TEXT pen;
        pen.colour = run.colour;
        pen.size = run.title ? 12 : 9;
        pen.effect = run.title ? 1 : 0;
        pen.effectColour = run.title ? 0xFF1C1C1C : 0xFF000000;
        m_pText->AppendString(pen, run.text);
    }
    StreamFormatText(pane, *m_pText);
}

// Shows up to 12 stars and the sockets marked visible, streams only the panes whose flags are set
// (the others keep their earlier text), and lays out last so the layout measures the new text.
void CTooltipsFrame::Apply(const ItemTipOut& out) {
    for (size_t i = 0; i < out.stars.size() && i < 12; ++i) {
        SetStaticImage(out.stars[i], m_pStars[i]);
        SetVisible(m_pStars[i], true);
    }
    for (int i = 0; i < 3; ++i) {
        const TipSocket& s = out.sockets[static_cast<size_t>(i)];
        // A caption belongs to its socket: it shows only beside a shown socket.
        if (m_pSocketTexts[i])
            m_pSocketTexts[i]->setVisible(s.visible);
        if (!m_pSockets[i] || !s.visible)
            continue;
        m_pSockets[i]->setVisible(true);
        if (s.image) {
            if (s.fromFile) {
                try {
                    // File images are scaled to 0.6; a file that fails to load leaves the socket
                    // with an empty static image.
                    SetImageFromFile(*s.image, s.left, s.top, s.right, s.bottom, m_pSockets[i], true, 0.6f, 0.6f);
                } catch (const CEGUI::Exception&) {
                    SetStaticImage(L"", m_pSockets[i]);
                }
            } else {
                SetStaticImage(*s.image, m_pSockets[i]);
            }
        }
        if (s.tint) {
            char colours[80];
            const unsigned c = *s.tint;
            // One colour fills all four corners: tint 0xFF00FF00 writes "tl:FF00FF00 tr:FF00FF00
            // bl:FF00FF00 br:FF00FF00".
            std::snprintf(colours, sizeof colours, "tl:%08X tr:%08X bl:%08X br:%08X", c, c, c, c);
            wendrel::SetProperty(m_pSockets[i], "ImageColours", colours);
        }
        if (s.caption && m_pSocketTexts[i])
            m_pSocketTexts[i]->setText(ToGuiString(*s.caption));
    }
    if (out.nameSet)
        Stream(m_pNamePane, out.name);
    if (out.infoSet)
        Stream(m_pInfoPane, out.info);
    if (out.descSet)
        Stream(m_pDescPane, out.desc);
    if (out.layout)
        LayoutTip(static_cast<uint8_t>(out.socketRows), out.keepStarRow);
}

// Lays the text out in a box as wide as the pane and 100000 pixels tall, so no height is cut, and
// returns the laid height rounded down.
float CTooltipsFrame::TextHeight(CEGUI::CRichEdit* pane) {
    const CEGUI::Rectf outer = pane->getUnclippedOuterRect().get();
    const CEGUI::Rectf laid = pane->CalculateTextRect(CEGUI::Rectf(0, 0, outer.getWidth(), 100000.f));
    return std::floor(laid.bottom() - laid.top());
}

// Stacks the panes. Info and description are reset to the designed info size and shrunk to their
// text, and sockets are stacked from the designed info position. The description goes under the
// info pane plus socketRows socket heights, never starting above the detail image's bottom, and
// the root ends at the description's bottom.
void CTooltipsFrame::LayoutTip(uint8_t socketRows, bool keepStarRow) {
    if (!m_pInfoPane || !m_pDescPane || !m_pRootWnd)
        return;
    for (CEGUI::CRichEdit* pane : {m_pInfoPane, m_pDescPane}) {
        pane->setSize(CEGUI::USize(m_infoSize.d_x, m_infoSize.d_y));
        pane->setHeight(CEGUI::UDim(0, TextHeight(pane)));
    }
    const bool starRow = (m_pStars[0] && m_pStars[0]->isVisible()) || keepStarRow;
    const float infoHeight = m_pInfoPane->getPixelSize().d_height;
    const float socketHeight = m_pSockets[0] ? m_pSockets[0]->getPixelSize().d_height : 0.f;
    // Sockets start one socket height above the info text's bottom, plus 8 pixels, each next one
    // directly under the last.
    float socketY = m_infoPos.d_y.d_offset + infoHeight - socketHeight + 8.f;
    for (int i = 0; i < 3; ++i) {
        if (!m_pSockets[i])
            continue;
        m_pSockets[i]->setPosition(Pixels(m_infoPos.d_x.d_offset, socketY));
        // The socket's text stands beside its image.
        if (m_pSocketTexts[i])
            m_pSocketTexts[i]->setYPosition(CEGUI::UDim(0, socketY));
        socketY += m_pSockets[i]->getPixelSize().d_height;
    }
    // Without a star row, the info pane moves up to where the stars would be.
    const CEGUI::UVector2 infoPos = starRow ? m_infoPos : m_starPos;
    m_pInfoPane->setPosition(infoPos);
    // Example: info at y 60 and 80 tall, with two socket rows of 24, gives 188; with an image
    // ending at 155 that stays. With info 40 tall the result, 148, is above 155, so the
    // description moves to 185.
    float descY = infoPos.d_y.d_offset + infoHeight + socketRows * socketHeight;
    if (m_pDetailImage) {
        const float imageBottom = m_pDetailImage->getYPosition().d_offset + m_pDetailImage->getPixelSize().d_height;
        if (descY < imageBottom)
            descY = imageBottom + 30.f;
    }
    m_pDescPane->setPosition(Pixels(infoPos.d_x.d_offset, descY));
    m_pRootWnd->setHeight(CEGUI::UDim(0, descY + m_pDescPane->getPixelSize().d_height));
}

// A plain text tip: only the info pane, at the name pane's designed position and 211 by 94, inside
// a fixed 226 by 144 root. The text is not measured, and the design key is cleared.
void CTooltipsFrame::ShowFormatText(const CFormatText& text, float x, float y) {
    SetVisible(m_pNamePane, false);
    SetVisible(m_pDetailImage, false);
    SetVisible(m_pDescPane, false);
    for (CEGUI::Window* star : m_pStars)
        SetVisible(star, false);
    for (CEGUI::Window* socket : m_pSockets)
        SetVisible(socket, false);
    for (CEGUI::Window* text : m_pSocketTexts)
        SetVisible(text, false);
    SetSize(m_pRootWnd, 226.f, 144.f);
    SetTipVisible(false, x, y);
    if (m_pInfoPane) {
        m_pInfoPane->setPosition(m_namePos);
        SetSize(m_pInfoPane, 211.f, 94.f);
        StreamFormatText(m_pInfoPane, text);
    }
    m_lastKey[0] = m_lastKey[1] = 0;
}

// Finds the worn counterparts of m_pCurrentItem and opens the comparison windows beside the tip.
// Equipment kind 1 compares with the fighting pet's gear; without a fighting pet it falls back to
// the hero's bag 0.
void CTooltipsFrame::ShowEquipCompare(bool repositionOnly) {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
    IBag* worn = bags && m_pCurrentItem ? bags->GetBag(0) : nullptr;
    if (!worn)
        return;
    IPet* pet = nullptr;
    if (m_pCurrentItem->GetEquipKind() == 1) {
        const int32_t petId = hero->GetFightPetId();
        pet = petId >= 0 ? hero->GetPetById(petId) : nullptr;
    }
    const int32_t pos = m_pCurrentItem->GetEquipPos();
    // Item views of the game logic are reused per call: keep the positions and look them up again.
    int32_t first = -1, second = -1;
    // Later matches overwrite earlier ones, so each role keeps the last matching slot. Positions 5
    // and 7 are each other's partner.
    for (int32_t p = 0; p < 15; ++p) {
        IItem* candidate = pet ? pet->GetEquipItem(p) : worn->GetItem(p, 0);
        if (!candidate)
            continue;
        const int32_t at = candidate->GetEquipPos();
        if (at == pos)
            first = p;
        else if ((at == 5 && pos == 7) || (at == 7 && pos == 5))
            second = p;
    }
    if (first < 0 && second < 0)
        return;
    auto itemAt = [&](int32_t p) -> IItem* {
        if (p < 0)
            return nullptr;
        return pet ? pet->GetEquipItem(p) : worn->GetItem(p, 0);
    };
    CEGUI::Window* compareRoot = m_pCompare1 ? m_pCompare1->GetRootWindow() : nullptr;
    // If the first comparison window is not visible, the tip is hidden and shown again after the
    // comparison windows; the second window opens only with a partner.
    if (m_pWndMgr && (!compareRoot || !compareRoot->isVisible())) {
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
        m_pWndMgr->ShowFrame(L"EquipsCompare1Frame", true, true);
        if (second >= 0)
            m_pWndMgr->ShowFrame(L"EquipsCompare2Frame", true, true);
        m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
    }
    // The comparisons take the tip's pixel offsets; without a root they get 0, 0.
    const CEGUI::UVector2 at = m_pRootWnd ? m_pRootWnd->getPosition() : CEGUI::UVector2();
    ShowCompareWindows(itemAt(first), itemAt(second), at.d_x.d_offset, at.d_y.d_offset, repositionOnly);
}

// A null item is passed on as it is; a window is skipped only when its frame was not found in
// Create.
void CTooltipsFrame::ShowCompareWindows(IItem* first, IItem* second, float x, float y, bool repositionOnly) {
    if (m_pCompare1)
        m_pCompare1->ShowCompare(first, x, y, repositionOnly);
    if (m_pCompare2)
        m_pCompare2->ShowCompare(second, x, y, repositionOnly);
}

}  // namespace KZ

namespace KZ {

// Widths are cut to whole pixels. Without a font, name and space stay 0, and TitleSpacing then
// returns half the pane width, undivided.
TipTitleWidths CTooltipsFrame::TitleWidths(const std::wstring& name) const {
    TipTitleWidths w;
    const CEGUI::Font* font = m_pNamePane ? m_pNamePane->getFont() : nullptr;
    if (font) {
        w.name = static_cast<float>(static_cast<int>(font->getTextExtent(ToGuiString(name), 1.0f)));
        w.space = static_cast<float>(static_cast<int>(font->getTextExtent(" ", 1.0f)));
    }
    if (m_pRootWnd)
        w.root = m_pRootWnd->getPixelSize().d_width;
    if (m_pNamePane)
        w.pane = m_pNamePane->getPixelSize().d_width;
    return w;
}

// Hides every item-only part; the name and info panes are left to the caller.
void CTooltipsFrame::HideItemParts() {
    SetVisible(m_pDetailImage, false);
    SetVisible(m_pDescPane, false);
    for (CEGUI::Window* star : m_pStars)
        SetVisible(star, false);
    for (CEGUI::Window* socket : m_pSockets)
        SetVisible(socket, false);
    for (CEGUI::Window* text : m_pSocketTexts)
        SetVisible(text, false);
}

// Streams the caller-built m_pText into the info pane at the star row, lays it out within the
// given width and shrinks the pane's height to the text. It then sizes the root to the text plus
// 30 by 40: text laid out 170 by 90 gives a 200 by 130 root. The pane keeps the requested width.
void CTooltipsFrame::FitInfoPane(float width, float height) {
    if (!m_pInfoPane || !m_pRootWnd)
        return;
    m_pInfoPane->setPosition(m_starPos);
    SetSize(m_pInfoPane, width, height);
    StreamFormatText(m_pInfoPane, *m_pText);
    const CEGUI::Rectf inner = m_pInfoPane->getUnclippedInnerRect().get();
    const CEGUI::Rectf laid = m_pInfoPane->CalculateTextRect(CEGUI::Rectf(0, 0, inner.getWidth(), 100000.f));
    const float w = static_cast<float>(static_cast<int>(laid.getWidth()));
    const float h = static_cast<float>(static_cast<int>(laid.getHeight()));
    m_pInfoPane->setHeight(CEGUI::UDim(0, h));
    SetSize(m_pRootWnd, w + 30.f, h + 40.f);
}

// A skill tip: the padded title with hot key, then kind, description, cast state and costs in a
// 330-wide info pane. Values come from the hero. With a pet, its life and mana replace the hero's
// (rage stays the hero's), and cost lines show even for a skill with costFlag 0.
void CTooltipsFrame::BuildSkillDesc(ISkillData* skill, float x, float y, int32_t hotKey, IPet* pet) {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_SKILL_DATA_INFO* info = skill ? skill->GetInfo() : nullptr;
    ICastStateTable* states = hero ? hero->GetCastStateTable() : nullptr;
    if (!hero || !hero->GetSkillMgr() || !info || !states)
        return;
    BeginNarrowTip();
    Stream(m_pNamePane, {{SkillTitle(info->name, hotKey, TitleWidths(info->name)), kSkillTitle, false}});

    SkillTipState state;
    state.skill = info;
    if (const STRU_HERO_INFO* values = hero->GetHeroInfo()) {
        state.life = values->nLife;
        state.mana = values->nMana;
        state.rage = values->nRage;
    }
    state.silver = hero->GetMoney();
    // Only the low byte of the cast state is looked up.
    if (const wchar_t* name = states->GetName(static_cast<uint8_t>(info->castState & 0xFF)))
        state.stateName = name;
    // The battle's unit list is not offered by the game logic here: the hero has no unit, so the
    // cast state shows unmet and the costs compare with the hero's own values.
    state.unitHasState = false;
    if (pet) {
        state.pet = true;
        const STRU_PET_INFO* petInfo = pet->GetInfo();
        state.life = petInfo ? petInfo->wLife : 0;
        state.mana = petInfo ? petInfo->wMana : 0;
    }
    m_pText->Clear();
    // Runs go in with a default pen and only their colour, so sizes and effects are the buffer's
    // defaults.
    for (const TipRun& run : SkillInfoRuns(state)) {
        STRU_FORMAT_TEXT pen;
        pen.colour = run.colour;
        m_pText->AppendString(pen, run.text);
    }
    // The height budget is 150 minus the name pane's designed height; FitInfoPane shrinks it to
    // the text.
    FitInfoPane(330.f, 150.f - m_nameSize.d_y.d_offset);
    SetTipVisible(false, x, y);
}

void CTooltipsFrame::ShowFastkeyTip(IFormulation* formula, float x, float y, int32_t hotKey) {
    if (!formula)
        return;
    BeginNarrowTip();
    const std::wstring name = formula->GetName() ? formula->GetName() : L"";
    Stream(m_pNamePane, FastkeyTitle(name, hotKey, TitleWidths(name)));
    m_pText->Clear();
    // The tip description is preferred over the plain one.
    const wchar_t* desc = formula->GetTipDesc() ? formula->GetTipDesc() : formula->GetDesc();
    // The description's markup becomes rich text.
    ParseRichMarkup(desc ? desc : L"", *m_pText);
    STRU_FORMAT_TEXT pen;
    pen.colour = kTipWhite;
    // A trailing white newline follows the parsed description.
    m_pText->AppendString(pen, L"\n");
    FitInfoPane(185.f, 150.f - m_nameSize.d_y.d_offset);
    SetTipVisible(false, x, y);
}

// Shared by the plain-info tips: hides the name pane and item parts, gives the info pane and root
// the same size, and places the tip before the caller streams text; the text is not measured.
void CTooltipsFrame::ShowInfoOnly(float width, float height, float x, float y) {
    if (!m_pText)
        m_pText = new CFormatText();
    SetVisible(m_pNamePane, false);
    HideItemParts();
    if (m_pInfoPane) {
        m_pInfoPane->setPosition(m_namePos);
        SetSize(m_pInfoPane, width, height);
    }
    SetSize(m_pRootWnd, width, height);
    SetTipVisible(false, x, y);
}

void CTooltipsFrame::ShowTeamMemberTip(ITeamMember* member, float x, float y) {
    if (!member)
        return;
    ShowInfoOnly(211.f, 94.f, x, y);
    TeamMemberView view;
    view.name = member->GetName() ? member->GetName() : L"";
    view.level = member->GetLevel();
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    ISkillMgr* skills = hero ? hero->GetSkillMgr() : nullptr;
    if (const wchar_t* job = skills ? skills->GetJobName(member->GetJob()) : nullptr)
        view.job = job;
    // A map id of -1 means no map; an unknown id also leaves the map line with its label only.
    if (member->GetMapId() != -1) {
        IMapIDMgr* maps = GetGlobalMapIDMgr();
        const STRU_MAP_RECORD* record = maps ? maps->GetMapRecord(static_cast<uint32_t>(member->GetMapId())) : nullptr;
        if (record && record->pszName)
            view.map = record->pszName;
    }
    Stream(m_pInfoPane, TeamMemberRuns(view));
}

void CTooltipsFrame::ShowWorkerTip(IHomeWork* job, float x, float y) {
    if (!job)
        return;
    ShowInfoOnly(232.f, 94.f, x, y);
    Stream(m_pInfoPane,
           WorkerRuns(job->GetWorkerKind(), job->GetContentKind(), job->GetProgress(), job->GetRemainingMinutes()));
}

void CTooltipsFrame::ShowPlacementHint(float x, float y) {
    ShowInfoOnly(180.f, 40.f, x, y);
    Stream(m_pInfoPane, PlacementHintRuns());
}

// Shared by the person and text tips: a title in kTipPeopleTitle, then lines appended to m_pText
// with their colours only, sized by FitInfoPane at 185 wide. With outside true the tip goes to the
// chat pop-out's sheet.
void CTooltipsFrame::ShowPeopleTip(const std::wstring& title, const std::vector<TipRun>& lines, bool outside,
                                   float x, float y) {
    BeginNarrowTip();
    Stream(m_pNamePane, {{title, kTipPeopleTitle, false}});
    SetVisible(m_pInfoPane, true);
    m_pText->Clear();
    for (const TipRun& run : lines) {
        STRU_FORMAT_TEXT pen;
        pen.colour = run.colour;
        m_pText->AppendString(pen, run.text);
    }
    FitInfoPane(185.f, 150.f - m_nameSize.d_y.d_offset);
    SetTipVisible(outside, x, y);
}

void CTooltipsFrame::ShowTextTip(const wchar_t* text1, const wchar_t* text2, const wchar_t* title, float x,
                                 float y) {
    // A null title or first text shows nothing; a null second text gives an empty line.
    if (!title || !text1)
        return;
    ShowPeopleTip(title,
                  {{std::wstring(text1) + L"\n", kTipWhite, false},
                   {std::wstring(text2 ? text2 : L"") + L"\n", kTipWhite, false}},
                  false, x, y);
}

void CTooltipsFrame::ShowMateTip(IMateEntry* partner, float x, float y) {
    if (!partner)
        return;
    MateView view;
    view.name = partner->GetName() ? partner->GetName() : L"";
    view.female = partner->IsFemale();
    view.level = partner->GetLevel();
    view.bond = partner->GetBond();
    // JobName gives an empty job for one it cannot name, which MateRuns shows as its no-job text.
    view.job = JobName(partner->GetJob());
    ShowPeopleTip(view.name, MateRuns(view), false, x, y);
}

// Fills the tip for a card set without placing it; setId is narrowed to 8 bits, so 300 becomes 44.
// All panes are emptied, and the detail image is hidden and given no height, so in LayoutTip its
// bottom is only its y position.
void CTooltipsFrame::ShowCardAlbumTip(uint32_t setId) {
    if (!m_pText)
        m_pText = new CFormatText();
    for (CEGUI::CRichEdit* pane : {m_pDescPane, m_pInfoPane, m_pNamePane})
        if (pane)
            pane->ResetContent();
    SetVisible(m_pDetailImage, false);
    SetSize(m_pDetailImage, 0.f, 0.f);
    const CardSetTip tip = BuildCardSetTip(static_cast<uint8_t>(setId), CGameTipSource());
    // A set that is not found leaves the info pane empty; a name is streamed only when the builder
    // gave one.
    if (!tip.found)
        Stream(m_pInfoPane, {});
    if (!tip.name.empty())
        Stream(m_pNamePane, tip.name);
    Stream(m_pDescPane, tip.desc);
    LayoutTip(0, false);
}

void CTooltipsFrame::ShowFriendTip(const STRU_FRIEND_ENTRY* entry, float x, float y) {
    if (!entry)
        return;
    MateView view;
    // At most 12 characters are read, so a name that fills the field without a terminator stops
    // there.
    view.name.assign(entry->name, wcsnlen(entry->name, 12));
    view.female = entry->sex != 0;
    view.level = entry->level;
    view.bond = entry->amity;
    view.bondLabel = L"好友度: ";
    view.job = JobName(entry->job);
    ShowPeopleTip(view.name, MateRuns(view), false, x, y);
}

void CTooltipsFrame::ShowPlayerBriefTip(int32_t playerId, float x, float y) {
    // -1 names no player.
    if (playerId == -1)
        return;
    BeginNarrowTip();
    // Without the profile the panes are set up but keep their texts and the tip stays put.
    IProfileService* profiles = m_pGameCore ? m_pGameCore->GetProfileService() : nullptr;
    const STRU_PLAYER_BRIEF* profile = profiles ? profiles->GetProfile(playerId) : nullptr;
    // Without a profile the tip keeps BeginNarrowTip's setup and its earlier texts, and is not
    // placed.
    if (!profile)
        return;
    PlayerBriefView view;
    view.job = JobName(profile->job);
    view.level = profile->level;
    view.online = profile->online != 0;
    ShowPeopleTip(std::wstring(profile->name, wcsnlen(profile->name, 12)), PlayerBriefRuns(view), false, x, y);
}

// Empty for a job the skill manager cannot name, or when there is no hero.
std::wstring CTooltipsFrame::JobName(uint8_t job) const {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    ISkillMgr* skills = hero ? hero->GetSkillMgr() : nullptr;
    const wchar_t* name = skills ? skills->GetJobName(job) : nullptr;
    return name ? name : L"";
}

void CTooltipsFrame::ShowVideoUserTip(IVideoRoomMember* member, float x, float y) {
    if (!member)
        return;
    VideoMemberView view;
    view.id = member->GetId();
    view.server = member->GetServerName() ? member->GetServerName() : L"";
    view.popularity = member->GetPopularity();
    view.totalPopularity = member->GetTotalPopularity();
    view.coupons = member->GetCoupons();
    view.totalCoupons = member->GetTotalCoupons();
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    // Only the hero's own entry shows coupons; the tip goes to the pop-out sheet.
    view.self = hero && member->GetId() == hero->GetPlayerId();
    ShowPeopleTip(member->GetName() ? member->GetName() : L"", VideoMemberRuns(view), true, x, y);
}

}  // namespace KZ

namespace KZ {

// The guild estate while the hero is in it, else the hero's own; without a hero, the own estate.
IHome* CTooltipsFrame::CurrentEstate() const {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (!m_pGameCore)
        return nullptr;
    return hero && hero->IsInGuildHome() ? m_pGameCore->GetGuildHome() : m_pGameCore->GetHome();
}

// Places a 232 by 94 info tip first, so an unknown element returns with the info pane's earlier
// text. With a job the work lines show; otherwise the element's build state does.
void CTooltipsFrame::ShowBuildingWorkTip(IHomeWork* job, uint32_t elementId, float x, float y) {
    ShowInfoOnly(232.f, 94.f, x, y);
    IHome* estate = CurrentEstate();
    IHomeEleMgr* elements = estate ? estate->GetEleMgr() : nullptr;
    IHomeElement* element = elements ? elements->GetElement(elementId) : nullptr;
    if (!element)
        return;
    std::optional<WorkView> work;
    if (job)
        work = WorkView{job->GetWorkerKind(), job->GetContentKind(), job->GetProgress(), job->GetRemainingMinutes()};
    ElementView view{element->GetName() ? element->GetName() : L"", element->IsBuilt(), element->GetBuildDone(),
                     element->GetBuildTotal()};
    IHero* hero = m_pGameCore->GetHero();
    Stream(m_pInfoPane, BuildingWorkRuns(work, view, hero && hero->IsInGuildHome()));
}

// Streams title and lines, fits the info pane to its text, and grows the root when name plus info
// are taller; it never shrinks the root.
void CTooltipsFrame::ShowTitledPane(const std::vector<TipRun>& title, const std::vector<TipRun>& lines, float x,
                                    float y) {
    Stream(m_pNamePane, title);
    Stream(m_pInfoPane, lines);
    if (m_pInfoPane && m_pNamePane && m_pRootWnd) {
        m_pInfoPane->setHeight(CEGUI::UDim(0, TextHeight(m_pInfoPane)));
        const float needed = m_pNamePane->getPixelSize().d_height + m_pInfoPane->getPixelSize().d_height;
        if (m_pRootWnd->getPixelSize().d_height < needed)
            m_pRootWnd->setHeight(CEGUI::UDim(0, needed));
    }
    SetTipVisible(false, x, y);
}

// A furniture tip in the 185 by 157 frame; without the element's record it returns after
// BeginFurnitureTip, streaming and placing nothing.
void CTooltipsFrame::ShowFurnitureTip(uint32_t elementId, float x, float y) {
    BeginFurnitureTip();
    IHome* estate = CurrentEstate();
    IHomeEleMgr* elements = estate ? estate->GetEleMgr() : nullptr;
    IHomeElement* element = elements ? elements->GetElement(elementId) : nullptr;
    const STRU_HOME_ELEMENT_INFO* info = element ? element->GetInfo() : nullptr;
    if (!info)
        return;
    ShowTitledPane({FurnitureTitle(element->GetName() ? element->GetName() : L"")},
                   FurnitureRuns(info->level, element->GetComfort(), info->description), x, y);
}

// A battle stunt tip. The title is measured together with its suffix. The info pane sits at the
// detail image's designed position and is then sized from its line render area, with the root 30
// by 40 larger.
void CTooltipsFrame::ShowStuntTip(ISkill* skill, float x, float y) {
    if (!skill)
        return;
    BeginNarrowTip();
    const std::wstring name = skill->GetName() ? skill->GetName() : L"";
    const TipTitleWidths w = TitleWidths(name + L"特技：");
    Stream(m_pNamePane, {{StuntTitle(name, w.name, w.pane, w.space), kTipWhite, false}});
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_HERO_INFO* values = hero ? hero->GetHeroInfo() : nullptr;
    const STRU_UNIT_BASE_INFO* base = hero ? hero->GetBaseInfo() : nullptr;
    int64_t mana = -1;
    ISkillData* source = skill->GetCostSource();
    const STRU_SKILL_DATA_INFO* record = source ? source->GetInfo() : nullptr;
    // Mana stays -1, leaving out the MP line, unless the skill has a nonzero base MP cost and a
    // cost record; without the hero's base info, the hero level counts as 0.
    if (skill->GetBaseMpCost() != 0 && record)
        mana = StuntManaCost(base ? base->level : 0, skill->GetLevel(), record->manaPerHeroLevel,
                             record->manaPerSkillLevel, skill->GetBaseMpCost());
    const std::vector<TipRun> lines =
        StuntRuns(skill->GetDesc() ? skill->GetDesc() : L"", skill->GetRageCost(),
                  values ? static_cast<uint32_t>(values->nRage) : 0, mana,
                  values ? static_cast<uint32_t>(values->nMana) : 0);
    if (m_pInfoPane) {
        m_pInfoPane->setPosition(m_imagePos);
        SetSize(m_pInfoPane, 185.f, 150.f - m_nameSize.d_y.d_offset);
    }
    Stream(m_pInfoPane, lines);
    if (m_pInfoPane) {
        // Sizes come from the area the lines took, cut to whole pixels.
        const CEGUI::Rectf area = m_pInfoPane->GetLineRenderArea();
        SetSize(m_pInfoPane, static_cast<float>(static_cast<int>(area.getWidth())),
                static_cast<float>(static_cast<int>(area.getHeight())));
        SetSize(m_pRootWnd, static_cast<float>(static_cast<int>(area.getWidth())) + 30.f,
                static_cast<float>(static_cast<int>(area.getHeight())) + 40.f);
    }
    SetTipVisible(false, x, y);
}

// A gathering point tip. The title is lavender when collecting is allowed or in mode 1, and red
// otherwise. The point's record gives level, text and requirements, each requirement paired by
// index with a condition, and a missing condition drops its line. The root grows to fit name plus
// info but never shrinks.
void CTooltipsFrame::ShowGatherNpcTip(const STRU_GATHER_TIP_REQUEST& request) {
    if (!m_pText)
        m_pText = new CFormatText();
    SetVisible(m_pNamePane, true);
    SetSize(m_pNamePane, 185.f, m_nameSize.d_y.d_offset);
    SetVisible(m_pDetailImage, false);
    SetVisible(m_pDescPane, false);
    SetVisible(m_pInfoPane, true);
    for (CEGUI::Window* star : m_pStars)
        SetVisible(star, false);
    for (int i = 0; i < 3; ++i) {
        SetVisible(m_pSockets[i], false);
        SetVisible(m_pSocketTexts[i], false);
    }
    if (m_pInfoPane) {
        m_pInfoPane->setPosition(m_starPos);
        SetSize(m_pInfoPane, m_pInfoPane->getPixelSize().d_width, 157.f - m_nameSize.d_y.d_offset);
    }
    SetSize(m_pRootWnd, 185.f, 157.f);

    ICollectionMgr* collection = m_pGameCore ? m_pGameCore->GetCollectionMgr() : nullptr;
    // Without a collection manager collecting counts as allowed; otherwise only the result
    // 0x80000000 does.
    const bool allowed = !collection || collection->CheckCollect(request.pointId) == 0x80000000u;
    // The point's name and record are looked up by the low 16 bits of its id.
    const auto id = static_cast<uint16_t>(request.pointId & 0xFFFF);
    ITaskDataMgr* tasks = m_pGameCore ? m_pGameCore->GetTaskHost()->GetTaskDataMgr() : nullptr;
    const wchar_t* pointName = tasks ? tasks->GetGatherPointName(id) : nullptr;
    const std::wstring name = pointName ? pointName : L"";
    const TipTitleWidths nameWidth = TitleWidths(name);
    const TipTitleWidths labelWidth = TitleWidths(L"可采集");
    const std::wstring title = GatherTitle(name, nameWidth.name, labelWidth.name, nameWidth.pane, nameWidth.space);
    Stream(m_pNamePane, {{title, allowed || request.mode == 1 ? kTipLavender : kTipRed, true}});

    const STRU_GATHER_POINT* record = tasks ? tasks->GetGatherPoint(id) : nullptr;
    if (!record)
        return;  // the title alone; the info pane and the position stay as they were
    GatherView view;
    view.level = record->level;
    view.text = record->text;
    view.toolCost = record->toolCost;
    view.mode = request.mode;
    view.buildingLevel = request.buildingLevel;
    view.extra = request.extra;
    IHero* hero = m_pGameCore->GetHero();
    const void* context = m_pGameCore->GetConditionContext(0, 0, 0, 0, 0);
    for (size_t i = 0; i < record->requirements.size(); ++i) {
        const IGameCondition* condition = i < record->conditions.size() ? record->conditions[i] : nullptr;
        if (!condition)
            continue;
        GatherRequirement requirement;
        requirement.text = record->requirements[i];
        // A requirement is met only when its check returns 0x80000000.
        requirement.met = condition->Check(context) == 0x80000000u;
        // A tool line needs code 0x00020002, a met requirement and a positive tool cost.
        requirement.toolLine = condition->GetCode() == 0x00020002u && requirement.met && record->toolCost > 0;
        view.requirements.push_back(requirement);
    }
    IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
    IBag* bag = bags ? bags->GetBag(0) : nullptr;
    // The tool's durability is read from bag 0, slot 11; an empty slot gives 0.
    IItem* tool = bag ? bag->GetItem(11, 0) : nullptr;
    view.toolDurability = tool ? tool->GetDurability() : 0;
    if (request.mode == 0) {
        IHome* home = m_pGameCore->GetHome();
        INpcMgr* npcs = m_pGameCore->GetNpcMgr();
        const STRU_RESOURCE_NPC_STATE* unit =
            home && npcs ? npcs->GetNpc(home->GetEditScene(), m_dwResourceNpcId) : nullptr;
        // Only in scene mode, and only with the unit found, are the amount and the count set.
        if (unit) {
            view.amount = GatherAmount(record->baseAmount, unit->bonusPercent, unit->state);
            // Example: a unit gathered once gives 4 - 1 = 3 gathers left; the count goes through
            // uint8_t.
            if (m_dwResourceNpcId != 0)
                view.gatherCount = static_cast<uint8_t>(4 - unit->timesGathered);
        }
    }
    Stream(m_pInfoPane, GatherRuns(view));
    if (m_pInfoPane && m_pNamePane && m_pRootWnd) {
        m_pInfoPane->setHeight(CEGUI::UDim(0, TextHeight(m_pInfoPane)));
        const float needed = m_pNamePane->getPixelSize().d_height + m_pInfoPane->getPixelSize().d_height;
        if (m_pRootWnd->getPixelSize().d_height < needed)
            SetSize(m_pRootWnd, m_pRootWnd->getPixelSize().d_width, needed);
    }
    SetTipVisible(false, request.x, request.y);
}

}  // namespace KZ
