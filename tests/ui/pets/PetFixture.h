/*
 * Shared base for the pet window tests. SetUp puts the testbed in the walking GUI state, refills
 * the demo pets and registers the hint texts and the message-box hint that the windows look up.
 * The helpers then run each test through the same testbed. Open shows the pet window and forgets
 * earlier requests. Choose and Press fire toolkit events. Requested, Count and LastHint read back
 * what the simulation recorded. Answer closes the message box before publishing the player's
 * answer.
 */
#pragma once
// The pet window over the simulation's demo pets: 5001 (kind 0, the battle pet, two pieces worn),
// 5002 (kind 1, shown in the world) and 5003 (kind 2); pet equipment, a care item and two carry
// cards in the main bag.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "Mgr/MsgIds.h"
#include "Testbed.h"
#include "frames/pets/PetInfoFrame.h"
#include "quenby/Account.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimItems.h"
#include "quenby/SimPets.h"
#include "wendrel/PickupCtrl.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

class PetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        tb.Publish(MSG_CHANGE_GUI_STATE, 0, 0);  // the walking state
        // State 0 means no battle; tests set it to 1 to act inside a battle and set it back to 0
        // to end the battle.
        tb.Sim().State().state = 0;
        // Refilled here so that every test starts from the same three carried pets.
        quenby::FillDemoPets();
        // Each id gets the text "text <id>", so a test can tell a hint by its id.
        for (uint32_t id : {7002u, 7018u, 7020u, 9019u, 12052u, 2072u, 4321u})
            tb.Sim().SetHintText(id, L"text " + std::to_wstring(id));
        // Registered as a box hint rather than as plain text; the window fills its %s.
        quenby::SimHint box;
        box.inRegionA = 0;
        box.msgBoxKind = 2;
        box.text = L"放生%s?";
        tb.Sim().SetHint(2038, box);
        // Format texts whose %d placeholders the windows fill in order.
        tb.Sim().SetHintText(2070, L"%d to %d needs %d, %d short");
        tb.Sim().SetHintText(2071, L"%d to %d needs %d");
    }
    // The dynamic_cast gives null if the dialog found is not a CPetInfoFrame.
    KZ::CPetInfoFrame* Pets() { return dynamic_cast<KZ::CPetInfoFrame*>(tb.Wnd().GetDlg(L"PetInfoFrame", true)); }
    void Open() {
        tb.Wnd().ShowFrame(L"PetInfoFrame", true, true);
        // Cleared after showing, so Requested and Count see only requests made after the window
        // opened.
        tb.Sim().ClearRequests();
    }
    CEGUI::Window* W(const std::string& name) { return tb.Window("PetInfoFrame/" + name); }
    std::wstring Text(const std::string& name) { return FromGuiString(W(name)->getText()); }
    CEGUI::Listbox* List() { return dynamic_cast<CEGUI::Listbox*>(W("ChoosePet")); }
    // Row index of the first selected item, or -1 when no row is selected.
    int Selected() {
        CEGUI::ListboxItem* item = List()->getFirstSelectedItem();
        return item ? static_cast<int>(List()->getItemIndex(item)) : -1;
    }
    // The player chooses a row.
    void Choose(int row) { List()->setItemSelectState(static_cast<size_t>(row), true); }
    // Exact match against the whole recorded request text, arguments included.
    bool Requested(const std::string& text) {
        const auto r = tb.Requests();
        return std::find(r.begin(), r.end(), text) != r.end();
    }
    // Prefix match: "IRequestSender::UseItemOnPet" counts both UseItemOnPet(...) and
    // UseItemOnPetWithArgument(...).
    size_t Count(const std::string& prefix) {
        const auto r = tb.Requests();
        return std::count_if(r.begin(), r.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
    }
    std::wstring LastHint() {
        const auto hints = tb.Hints();
        // Gives an empty string when no hint has been shown yet.
        return hints.empty() ? L"" : hints.back();
    }
    // A press on a window with the given button and keys, as the toolkit reports it.
    bool Press(const std::string& path, CEGUI::MouseButton button = CEGUI::LeftButton, uint32_t keys = 0,
               const CEGUI::String& event = CEGUI::Window::EventMouseButtonDown) {
        CEGUI::Window* window = tb.Window(path);
        CEGUI::MouseEventArgs args(window);
        args.button = button;
        args.sysKeys = keys;
        window->fireEvent(event, args, CEGUI::Window::EventNamespace);
        // True when any handler marked the event handled; tests use this to check that a press was
        // taken.
        return args.handled > 0;
    }
    CEGUI::STRU_PICKUP_INFO& Pickup() { return tb.Wnd().GetPickupCtrl()->GetPickupInfo(); }
    std::wstring BoxText() { return FromGuiString(tb.Window("MessageFrame/Text")->getText()); }
    // The tag picks the question and the answer picks the button; in these tests 1 cancels and 2
    // confirms.
    void Answer(MsgValue tag, MsgValue answer) {
        tb.Wnd().HideFrameByName(L"MessageFrame");
        tb.Publish(MSG_MSGBOX_ANSWER, tag, answer);
    }

    // One testbed per fixture object; every helper goes through it.
    CTestbed tb;
};
