#pragma once
// A team of three led by the hero, texts for every hint id the team windows show.
#include <string>
#include <vector>

#include "Testbed.h"
#include "quenby/ChatViewLogic.h"
#include "quenby/Sim.h"
#include "quenby/SimTeam.h"
#include "quenby/SimWorld.h"
#include "wnd/WndMgr.h"

namespace teamtest {

constexpr uint32_t kAnn = 501, kBob = 502;

// The team windows that entering the world makes ready for their messages.
inline void PrepareTeamWindows(CTestbed& tb) {
    for (const wchar_t* team : {L"TeamFrame", L"TeamHeadFrame", L"TeamListFrame"})
        tb.Wnd().GetDlg(team, false);
}

inline void MakeTeam(CTestbed& tb, bool heroLeads = true) {
    const uint32_t hero = tb.Sim().Hero().id;
    quenby::SimTeamMember h{hero, L"Hero", 30, 1, 1};
    quenby::SimTeamMember ann{kAnn, L"Ann", 20, 2, 2};
    quenby::SimTeamMember bob{kBob, L"Bob", 15, 9, 2};
    if (heroLeads) {
        quenby::SetTeamMembers({h, ann, bob});
    } else {
        h.status = 2;
        ann.status = 1;
        quenby::SetTeamMembers({ann, h, bob});
    }
    tb.Sim().State().state = 0;
    tb.Sim().State().subState = heroLeads ? 1 : 2;
    quenby::ChatViewWorld().professions[1] = L"将";
    quenby::ChatViewWorld().professions[2] = L"策";
}

// Each text reads "<id>" followed by its one string argument.
inline void SetTexts(CTestbed& tb, const std::vector<uint32_t>& ids) {
    for (uint32_t id : ids)
        tb.Sim().SetHintText(id, std::to_wstring(id) + L"%s");
}

inline std::vector<std::wstring> NewHints(CTestbed& tb, size_t from) {
    std::vector<std::wstring> all = tb.Hints();
    return from < all.size() ? std::vector<std::wstring>(all.begin() + static_cast<long>(from), all.end())
                             : std::vector<std::wstring>{};
}

}  // namespace teamtest
