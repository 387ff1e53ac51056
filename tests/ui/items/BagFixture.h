#pragma once
// The bag window with a main bag of the simulation behind it.
#include <algorithm>
#include <string>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "Mgr/MsgIds.h"
#include "Testbed.h"
#include "frames/items/PlayerItemFrame.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimItems.h"
#include "public/Trevalle/UiHelpers.h"
#include "wendrel/PickupCtrl.h"
#include "wendrel/WindowRegistry.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

class BagFixture : public ::testing::Test {
protected:
    void SetUp() override {
        tb.Publish(MSG_CHANGE_GUI_STATE, 0, 0);  // the walking state
        tb.Sim().State().state = 0;
        for (int32_t bag : {0, 2, 5})
            quenby::BagItems().bagSizes[bag] = bag == 2 ? 90 : bag == 5 ? 3 : 16;
        quenby::BagItems().bagSizes[3] = 40;
    }
    KZ::CPlayerItemFrame* Bag() {
        return dynamic_cast<KZ::CPlayerItemFrame*>(tb.Wnd().GetDlg(L"PlayerItemFrame", true));
    }
    quenby::SimBagItem& Put(int32_t bag, int32_t pos, int32_t kind, uint16_t count = 1, uint32_t typeId = 1000) {
        quenby::SimBagItem item;
        item.icon = STRU_ITEM_ICON{L"datafiles/imagesets/GameLook.png", 13, 0, 49, 36};
        item.kind = kind;
        item.count = count;
        item.maxStack = 20;
        item.typeId = typeId;
        item.equipment = kind == 1;
        return quenby::BagItems().items[{bag, pos}] = item;
    }
    void Open() {
        tb.Wnd().ShowFrame(L"PlayerItemFrame", true, true);
        Bag()->ClampToScreen();
    }
    std::string Slot(int i) {
        char name[48];
        std::snprintf(name, sizeof name, i >= 60 && i < 70 ? "PlayerItemFrame/BattleSlot%02d" : "PlayerItemFrame/ItemSlot%02d",
                      i >= 60 && i < 70 ? i - 60 : i >= 70 ? i - 70 : i % 20);
        return name;
    }
    std::string Prop(int i, const char* name) { return tb.Window(Slot(i))->getProperty(name).c_str(); }
    bool Requested(const std::string& text) {
        const auto r = tb.Requests();
        return std::find(r.begin(), r.end(), text) != r.end();
    }
    std::wstring LastHint() {
        const auto hints = tb.Hints();
        return hints.empty() ? L"" : hints.back();
    }
    void Hint(uint32_t id) { tb.Sim().SetHintText(id, std::to_wstring(id)); }
    bool Pending(int32_t bag, int32_t pos) { return quenby::BagItems().pending.count({bag, pos}) != 0; }
    // The toolkit takes a second press on the same window as a double click, whatever the time
    // between them: a press on the title first keeps each press a press of its own.
    void Tap(const std::string& path) {
        tb.Click("PlayerItemFrame/Title");
        tb.Click(path);
    }
    void RightTap(const std::string& path) {
        tb.RightClick("PlayerItemFrame/Title");
        tb.RightClick(path);
    }
    CEGUI::STRU_PICKUP_INFO& Pickup() { return tb.Wnd().GetPickupCtrl()->GetPickupInfo(); }
    // The button a tab control made for one of its panes ("PlayerItemFrame/Page1").
    CEGUI::Window* TabButtonOf(const std::string& tabControl, const std::string& pane) {
        return FindTabButton(tb.Window(tabControl), tb.Window(pane));
    }
    // A press on a pane's tab button where the player clicks it.
    void PressTab(const std::string& tabControl, const std::string& pane) {
        CEGUI::Window* button = TabButtonOf(tabControl, pane);
        ASSERT_NE(button, nullptr) << pane;
        CEGUI::MouseEventArgs args(button);
        args.button = CEGUI::LeftButton;
        button->fireEvent(CEGUI::Window::EventMouseButtonDown, args);
    }

    CTestbed tb;
};
