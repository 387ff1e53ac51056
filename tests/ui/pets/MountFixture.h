#pragma once
// The mount windows over the simulation's demo mounts: 11 赤兔 (ridden, level 24, potential 6, five
// open slots, three skills), 12 乌骓 (lifespan 0), 13 白龙驹 (needs level 60, five skills); the hero at
// level 45 with two mount binding cards, and the demo pets.
#include "PetFixture.h"

#include "quenby/Sim.h"
#include "quenby/SimMounts.h"
#include "quenby/SimSheet.h"

class MountFixture : public PetFixture {
protected:
    void SetUp() override {
        PetFixture::SetUp();
        quenby::FillDemoMounts();
        for (uint32_t id : {2060u, 2061u, 2062u, 2063u, 2064u, 2065u, 26001u, 26004u, 26007u, 26009u, 26010u,
                            26011u, 26012u, 26013u, 26015u, 26016u, 26017u})
            tb.Sim().SetHintText(id, L"h" + std::to_wstring(id));
        tb.Sim().SetHintText(26008, L"%s累了");
        for (uint32_t id : {26002u, 26003u}) {
            quenby::SimHint box;
            box.inRegionA = 0;
            box.msgBoxKind = 2;
            box.text = id == 26002 ? L"放生%s?" : L"真的放生%s?";
            tb.Sim().SetHint(id, box);
        }
    }
    CEGUI::Window* M(const std::string& name) { return tb.Window("CarInfoFrame/" + name); }
    std::wstring MText(const std::string& name) { return FromGuiString(M(name)->getText()); }
    void OpenMounts() {
        tb.Wnd().ShowFrame(L"CarInfoFrame", true, true);
        tb.Sim().ClearRequests();
    }
    void ChooseMount(int row) {
        dynamic_cast<CEGUI::Listbox*>(M("ChooseCar"))->setItemSelectState(static_cast<size_t>(row), true);
    }
    bool Hinted(uint32_t id) {
        const auto hints = tb.Hints();
        return std::find(hints.begin(), hints.end(), L"h" + std::to_wstring(id)) != hints.end();
    }
};
