// The shortcut-key registry: windows register per kind, the hot-key manager dispatches a kind and
// every handler of that kind decides for itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Testbed.h"
#include "frames/common/ShortcutKeyHandle.h"
#include "Mgr/MsgIds.h"
#include "moltra/KeyCodes.h"
#include "wnd/WndMgr.h"

namespace {

using KZ::CShortcutKeyHandle;

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

struct CHandler : CShortcutKeyHandle {
    explicit CHandler(std::string n) : name(std::move(n)) {}
    bool OnShortcut0() override { return Note("0"); }
    bool OnShortcut2() override { return Note("2"); }
    bool Note(const char* kind) {
        Calls().push_back(name + ":" + kind);
        return false;  // the walk goes on whatever a handler answers
    }
    std::string name;
};

struct CDefaultHandler : CShortcutKeyHandle {};

TEST(ShortcutKey, DispatchByKind) {
    CHandler a("a"), b("b"), c("c");
    CDefaultHandler quiet;
    CShortcutKeyHandle::RegisterHandler(&a, 0);
    CShortcutKeyHandle::RegisterHandler(&b, 2);
    CShortcutKeyHandle::RegisterHandler(&c, 2);
    CShortcutKeyHandle::RegisterHandler(&a, 2);
    CShortcutKeyHandle::RegisterHandler(&quiet, 1);
    CShortcutKeyHandle::RegisterHandler(&b, 3);
    struct Case {
        uint32_t kind;
        std::vector<std::string> calls;
    };
    const std::vector<Case> kCases{
        {0, {"a:0"}},
        {1, {}},  // the default of kind 1 does nothing
        {3, {}},  // no operation serves kind 3, even with handlers registered
        {7, {}},  // a kind nobody registered
    };
    for (const Case& c : kCases) {
        Calls().clear();
        CShortcutKeyHandle::DispatchShortcut(c.kind);
        EXPECT_EQ(Calls(), c.calls) << "kind " << c.kind;
    }
    Calls().clear();
    CShortcutKeyHandle::DispatchShortcut(2);
    EXPECT_EQ(Calls().size(), 3u) << "each handler of kind 2 once";
    for (const char* name : {"a:2", "b:2", "c:2"})
        EXPECT_NE(std::find(Calls().begin(), Calls().end(), name), Calls().end()) << name;

    // Twice registered, once unregistered: gone. The kind's entry stays, empty.
    CShortcutKeyHandle::RegisterHandler(&a, 0);
    CShortcutKeyHandle::UnregisterHandler(0, &a);
    CShortcutKeyHandle::UnregisterHandler(0, &c);  // never registered there: ignored
    Calls().clear();
    CShortcutKeyHandle::DispatchShortcut(0);
    EXPECT_TRUE(Calls().empty());
    ASSERT_EQ(CShortcutKeyHandle::GetRegistry().count(0), 1u);
    EXPECT_TRUE(CShortcutKeyHandle::GetRegistry().at(0).empty());
    for (uint32_t kind : {2u})
        for (CShortcutKeyHandle* h : std::vector<CShortcutKeyHandle*>{&a, &b, &c})
            CShortcutKeyHandle::UnregisterHandler(kind, h);
    CShortcutKeyHandle::UnregisterHandler(1, &quiet);
    CShortcutKeyHandle::UnregisterHandler(3, &b);
}

TEST(ShortcutKey, HotKeysReachTheRegisteredWindows) {
    CTestbed tb;
    tb.Publish(MSG_2007E9, 0, 0);  // the walking state
    CHandler face("face");
    CShortcutKeyHandle::RegisterHandler(&face, 2);
    tb.Sim().State().state = 0;
    Calls().clear();
    tb.Key(DIK_MINUS);  // the face-panel key walks kind 2
    EXPECT_EQ(Calls(), std::vector<std::string>{"face:2"});
    CShortcutKeyHandle::UnregisterHandler(2, &face);
    Calls().clear();
    tb.Key(DIK_MINUS);
    EXPECT_TRUE(Calls().empty());
    tb.Sim().State().state = 7;
}

}  // namespace
