// The manager's script interface: the ILuaScript operations queue into the script player, which
// plays the timed lists and screen effects; the world adapter below connects it to the game core
// and the windows.
#include <CEGUI/CEGUI.h>

#include <memory>

#include "Mgr/GuiMgr.h"
#include "Mgr/ManagerParts.h"
#include "Mgr/ScriptPlayer.h"
#include "brunnet/Brunnet.h"
#include "moltra/Engine.h"
#include "public/Trevalle/Basefun.h"
#include "quenby/GameCore.h"
#include "tolvane/MapMgr.h"
#include "wnd/BaseDlg.h"
#include "wnd/GuideStep.h"
#include "wnd/WndMgr.h"

namespace {

// The interface frames hidden while a story scene plays.
const wchar_t* const kHudFrames[] = {
    L"HeadFrame",     L"FuncBar0Frame", L"FuncBar1Frame",  L"FuncBar2Frame",    L"FuncBar3Frame", L"FastkeyFrame",
    L"BlebFrame",     L"SysBlebFrame",  L"BuffFrame",      L"ChatInputFrame",   L"RollMsgFrame",  L"RollHelpMsgFrame",
    L"AdvertiFrame",  L"ChatFrame",     L"TaskTraceFrame", L"TeamHeadFrame",
};

// The game as the script player sees it. The game core offers the hero and the interface; scene
// actors, tasks and routes are not reachable through it yet, so their items are skipped as
// lookups that find nothing.
class CGameScriptWorld : public IScriptWorld {
public:
    // The adapter keeps the manager pointer without owning it. ScriptPlayer builds one adapter per
    // owning manager.
    explicit CGameScriptWorld(CGuiMgr* mgr) : m_mgr(mgr) {}

    void ClearChatBubbles() override { m_mgr->ClearChatBubbles(); }
    // The bubble is keyed by the hero's id. The text is dropped when there is no game core, no
    // hero or no chat bubble manager.
    void HeroBubble(const std::wstring& text) override {
        IGameCore* core = GetGlobalGameCore();
        IHero* hero = core ? core->GetHero() : nullptr;
        if (hero && m_mgr->GetChatBlebMgr())
            m_mgr->GetChatBlebMgr()->AddPlainBleb(hero->GetId(), text);
    }

    // The outputs are zeroed first, so the caller gets 0,0 when there is no core or no hero.
    // Otherwise they hold the values that hero->GetPosition writes.
    void GetHeroCell(int32_t* x, int32_t* y) override {
        *x = *y = 0;
        if (IGameCore* core = GetGlobalGameCore())
            if (IHero* hero = core->GetHero())
                hero->GetPosition(x, y);
    }
    // Returns an empty string when there is no core, no hero, or the hero's name pointer is null.
    std::wstring HeroName() override {
        IGameCore* core = GetGlobalGameCore();
        IHero* hero = core ? core->GetHero() : nullptr;
        const wchar_t* name = hero ? hero->GetName() : nullptr;
        return name ? std::wstring(name) : std::wstring();
    }
    // Returns false with 0,0 when there is no current view. Otherwise it returns true with the
    // view's position.
    bool GetViewPosition(int32_t* x, int32_t* y) override {
        *x = *y = 0;
        IMapView* view = View();
        if (!view)
            return false;
        view->GetPosition(x, y);
        return true;
    }
    // The view position and the map camera are both moved to the same point, the same pairing
    // ShiftLoginView uses. The view step is skipped when there is no view, and the camera step
    // when there is no map.
    void SetViewPosition(int32_t x, int32_t y) override {
        IMapMgr* maps = GetGlobalMapMgr();
        IMap* map = maps ? maps->GetCurMap() : nullptr;
        if (IMapView* view = View())
            view->SetPosition(x, y);
        if (map)
            map->MoveCamera(x, y);
    }
    // The screen point is zeroed first, so a missing view yields 0,0 rather than leaving the
    // caller's values untouched.
    void CellToScreen(int32_t cx, int32_t cy, int32_t* sx, int32_t* sy) override {
        *sx = *sy = 0;
        if (IMapView* view = View())
            view->CellToScreen(cx, cy, sx, sy);
    }
    void SetHudHidden(bool hidden) override { m_mgr->SetHudHidden(hidden); }
    // Does nothing when the manager has no window manager.
    void CloseFramesForScript() override {
        if (CWndMgr* wnd = m_mgr->GetWndMgr())
            wnd->CloseFramesForScript();
    }
    // Looks the font up in the CEGUI font manager by the UTF-8 form of its name. Returns false for
    // an empty name, when no CEGUI system exists, or when no font of that name is defined; on
    // false, file and size are left unchanged.
    bool FindFont(const std::wstring& name, std::string* file, int* size) override {
        if (name.empty() || !CEGUI::System::getSingletonPtr())
            return false;
        CEGUI::FontManager& fonts = CEGUI::FontManager::getSingleton();
        const CEGUI::String cname(WideToUtf8String(name).c_str());
        if (!fonts.isDefined(cname))
            return false;
        CEGUI::Font& font = fonts.get(cname);
        *file = font.getFileName().c_str();
        *size = static_cast<int>(font.getNativeResolution().d_height > 0 ? font.getFontHeight() : 12.f);
        return true;
    }

private:
    // Follows the same null-checked chain as FitMapViewToScreen: map manager, then current map,
    // then view.
    static IMapView* View() {
        IMapMgr* maps = GetGlobalMapMgr();
        IMap* map = maps ? maps->GetCurMap() : nullptr;
        return map ? map->GetView() : nullptr;
    }

    CGuiMgr* m_mgr;
};

// owner records which manager the player was built for. world is declared before player, so on
// destruction the player goes first, while the adapter it points to still exists.
struct STRU_SCRIPT_SLOT {
    const CGuiMgr* owner = nullptr;
    std::unique_ptr<CGameScriptWorld> world;
    std::unique_ptr<CScriptPlayer> player;
};
// Never destroyed: the manager itself is released at exit and may still free its handles then.
STRU_SCRIPT_SLOT& Slot() {
    static STRU_SCRIPT_SLOT* slot = new STRU_SCRIPT_SLOT;
    return *slot;
}

// A null pointer gives an empty string. Other text is converted with GbkToWide.
std::wstring AnsiText(const char* text) { return text ? GbkToWide(text) : std::wstring(); }

}  // namespace

// Handles are freed only when a player exists and it was built for this manager; a player owned by
// another manager is left alone.
void CGuiMgr::FreeScriptRenderHandles() {
    STRU_SCRIPT_SLOT& slot = Slot();
    if (slot.player && slot.owner == this)
        slot.player->FreeHandles();
}

// Builds the adapter and player on first use, and rebuilds both when a different manager asks. The
// player receives this manager's script mode, pause, done and input-lock flags.
CScriptPlayer& CGuiMgr::ScriptPlayer() {
    STRU_SCRIPT_SLOT& slot = Slot();
    if (!slot.player || slot.owner != this) {
        slot.owner = this;  // the player works on this manager's flags
        slot.world = std::make_unique<CGameScriptWorld>(this);
        slot.player = std::make_unique<CScriptPlayer>(
            slot.world.get(), GetRenderer(),
            STRU_SCRIPT_FLAGS{m_bScriptMode, m_bScriptPause, m_bScriptDone, m_bInputLock});
    }
    // The renderer is set again on every call, so the player follows the current renderer even
    // when the player itself is reused.
    slot.player->SetRenderer(GetRenderer());
    return *slot.player;
}

// Passes the elapsed milliseconds to the player and returns Step's result unchanged.
bool CGuiMgr::RunScriptStep(uint32_t elapsedMs) { return ScriptPlayer().Step(elapsedMs); }

void CGuiMgr::ClearChatBubbles() {
    if (m_pChatBlebMgr)
        m_pChatBlebMgr->ClearAll();
}

// Each frame in kHudFrames is shown when hidden is false and hidden when it is true, with the
// third argument true every time. Nothing happens without a window manager.
void CGuiMgr::SetHudHidden(bool hidden) {
    if (!m_pWndMgr)
        return;
    for (const wchar_t* name : kHudFrames)
        m_pWndMgr->ShowFrame(name, !hidden, true);
}

// right and bottom are derived from the size: left 100 with width 50 gives right 150. The guide is
// freed by its unique_ptr on every early return, which happens when there is no window manager,
// the frame name is empty, the frame is not found, or kind is 1. Kind 2 starts the guide without
// showing the frame; any other kind shows the frame first.
void CGuiMgr::StartGuide(uint8_t key, uint8_t step, std::wstring frameName, int32_t left, int32_t top,
                         int32_t width, int32_t height, std::wstring tipText, uint8_t kind, int32_t itemTypeId,
                         int32_t particleId, std::wstring targetWindow) {
    auto guide = std::make_unique<STRU_GUIDE_STEP>();
    guide->key = key;
    guide->step = step;
    // frameName is copied rather than moved because it is used again for the frame lookup and for
    // ShowFrame.
    guide->frameName = frameName;
    guide->left = left;
    guide->top = top;
    guide->right = left + width;
    guide->bottom = top + height;
    guide->targetWindow = std::move(targetWindow);
    guide->tipText = std::move(tipText);
    guide->kind = kind;
    guide->itemTypeId = itemTypeId;
    guide->particleId = particleId;
    CBaseDlg* frame = m_pWndMgr && !frameName.empty() ? m_pWndMgr->GetDlg(frameName.c_str(), true) : nullptr;
    if (!frame)
        return;
    if (kind == 1) {
        // Routed to the game core's own guide, which the core does not offer here: nothing is shown.
        return;
    }
    if (kind != 2)
        m_pWndMgr->ShowFrame(frameName.c_str(), true, true);
    // release hands ownership of the step to the frame, so the unique_ptr no longer deletes it.
    frame->StartGuide(guide.release());
}

// This and every forwarder below go through ScriptPlayer(), which creates the shared player on
// first use for this manager.
void CGuiMgr::BeginScriptScene() { ScriptPlayer().BeginScriptScene(); }
void CGuiMgr::NotifyGameScript() { ScriptPlayer().NotifyGameScript(); }
void CGuiMgr::FocusMapCell(uint16_t speed, int32_t cellX, int32_t cellY, uint32_t due) {
    ScriptPlayer().FocusMapCell(speed, cellX, cellY, due);
}
void CGuiMgr::StartScreenFade(int32_t fadeIn, int32_t hold, int32_t fadeOut, uint32_t start) {
    ScriptPlayer().StartScreenFade(fadeIn, hold, fadeOut, start);
}
void CGuiMgr::StartScreenBars(int32_t closing, int32_t hold, int32_t opening, uint32_t start) {
    ScriptPlayer().StartScreenBars(closing, hold, opening, start);
}
void CGuiMgr::StartScreenEffect(uint32_t start, int32_t hold, int32_t topHeight, int32_t bottomHeight) {
    ScriptPlayer().StartScreenEffect(start, hold, topHeight, bottomHeight);
}
void CGuiMgr::AddScriptPicture(uint16_t backWidth, uint16_t backHeight, std::wstring backPicture, uint16_t picWidth,
                               uint16_t picHeight, uint16_t x800, uint16_t y800, uint16_t x1024, uint16_t y1024,
                               std::wstring picture, uint8_t revealMode, int32_t stepTime, uint16_t stepSize,
                               int32_t backFadeIn, int32_t hold, int32_t backFadeOut, int32_t picFadeOut,
                               uint32_t start) {
    // The arguments are packed into one picture record, with the strings moved rather than copied.
    // The start time is passed separately, not stored in the record.
    CScriptPlayer::STRU_PICTURE p;
    p.backWidth = backWidth;
    p.backHeight = backHeight;
    p.backPicture = std::move(backPicture);
    p.width = picWidth;
    p.height = picHeight;
    p.x800 = x800;
    p.y800 = y800;
    p.x1024 = x1024;
    p.y1024 = y1024;
    p.picture = std::move(picture);
    p.reveal = revealMode;
    p.stepTime = stepTime;
    p.stepSize = stepSize;
    p.backFadeIn = backFadeIn;
    p.hold = hold;
    p.backFadeOut = backFadeOut;
    p.picFadeOut = picFadeOut;
    ScriptPlayer().AddScriptPicture(p, start);
}
void CGuiMgr::ShowScriptText(uint16_t backWidth, uint16_t backHeight, std::wstring backPicture, uint16_t textLeft,
                             uint16_t textTop, std::wstring text, std::wstring fontName, int16_t dwell,
                             uint8_t newPage, uint8_t heroSpeaks, std::wstring speaker, int32_t colour,
                             std::wstring portrait, int32_t portraitLeft, int32_t portraitTop, std::wstring panel,
                             uint32_t due) {
    // Unlike the picture record, the due time is stored inside the dialogue record, and the whole
    // record is moved into the player.
    CScriptPlayer::STRU_DIALOGUE d;
    d.backWidth = backWidth;
    d.backHeight = backHeight;
    d.backPicture = std::move(backPicture);
    d.textLeft = textLeft;
    d.textTop = textTop;
    d.text = std::move(text);
    d.fontName = std::move(fontName);
    d.dwell = dwell;
    d.newPage = newPage;
    d.heroSpeaks = heroSpeaks;
    d.speaker = std::move(speaker);
    d.colour = colour;
    d.portrait = std::move(portrait);
    d.portraitLeft = portraitLeft;
    d.portraitTop = portraitTop;
    d.panel = std::move(panel);
    d.due = due;
    ScriptPlayer().ShowScriptText(std::move(d));
}
void CGuiMgr::SetScreenTexture(uint16_t width, uint16_t height, uintptr_t texture) {
    ScriptPlayer().SetScreenTexture(width, height, texture);
}
void CGuiMgr::AddScriptItem(int32_t command, uint16_t actor, int32_t x, int32_t y, uint8_t speed, uint32_t due) {
    ScriptPlayer().AddScriptItem(command, actor, x, y, speed, due);
}
void CGuiMgr::AddTimedEvent(uint16_t actor, uint32_t due) { ScriptPlayer().AddTimedEvent(actor, due); }
void CGuiMgr::AddTimedRecord(uint16_t actor, int32_t a, int32_t b, uint8_t d, int16_t c, uint8_t e, uint32_t due) {
    ScriptPlayer().AddTimedRecord(actor, a, b, d, c, e, due);
}
// The text goes through AnsiText, so a null pointer reaches the player as an empty string.
void CGuiMgr::ShowFormatText(uint16_t actor, const char* text, uint32_t due) {
    ScriptPlayer().ShowFormatText(actor, AnsiText(text), due);
}
void CGuiMgr::AddTimedRecord2(uint16_t actor, int32_t kind, uint8_t a, int32_t b, int32_t c, uint32_t due) {
    ScriptPlayer().AddTimedRecord2(actor, kind, a, b, c, due);
}
void CGuiMgr::AddTimedRecord3(int16_t value, uint16_t taskId, uint32_t due) {
    ScriptPlayer().AddTimedRecord3(value, taskId, due);
}
void CGuiMgr::AddUnitRecord(int32_t a, int32_t b, uint8_t c, uint8_t d, uint8_t kind, uint32_t due) {
    ScriptPlayer().AddUnitRecord(a, b, c, d, kind, due);
}
void CGuiMgr::AddTimedRecord4(int32_t a, int32_t b, uint8_t value, uint32_t due) {
    ScriptPlayer().AddTimedRecord4(a, b, value, due);
}
void CGuiMgr::CreateScriptSceneObj(int32_t modelId, int32_t placement, int32_t x, int32_t y, uint32_t due) {
    ScriptPlayer().CreateScriptSceneObj(modelId, placement, x, y, due);
}
// Converted the same way as ShowFormatText: a null pointer becomes an empty string.
void CGuiMgr::ShowFormatText2(const char* text, uint32_t due) {
    ScriptPlayer().ShowFormatText2(AnsiText(text), due);
}
void CGuiMgr::SortScriptLists() { ScriptPlayer().SortScriptLists(); }
void CGuiMgr::AddByteKeyedEvent(uint8_t routeKey, uint32_t due) { ScriptPlayer().AddByteKeyedEvent(routeKey, due); }
void CGuiMgr::SkipScriptStep() { ScriptPlayer().SkipScriptStep(); }
void CGuiMgr::ClearScriptEffects() { ScriptPlayer().ClearScriptEffects(); }
void CGuiMgr::DrawScreenTexture() { ScriptPlayer().DrawScreenTexture(); }
void CGuiMgr::DrawScriptEffects() { ScriptPlayer().DrawScriptEffects(); }
