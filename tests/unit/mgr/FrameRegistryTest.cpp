// The frame registry: names to factories, built once, later registrations winning.
#include <gtest/gtest.h>

#include "frames/common/MessageFrame.h"
#include "frames/common/PlaceholderFrames.h"
#include "wnd/FrameRegistry.h"

namespace {

// Counts the calls to FailingFactory, which answers null, to show that the registry asks the
// factory again on every Create.
int g_failingCalls = 0;
CBaseDlg* FailingFactory() {
    ++g_failingCalls;
    return nullptr;
}

TEST(FrameRegistry, BuildsByExactNameAndLaterRegistrationsWin) {
    // The registry is one process-wide instance, so the HelpDocFrame registration below stays in
    // place for later tests in the same run.
    CFrameRegistry& registry = CFrameRegistry::Instance();
    struct Case {
        const wchar_t* name;
        bool builds;
    };
    // Names match exactly and by case; unknown, empty and null names give null, and deleting that
    // null is harmless.
    const std::vector<Case> kCases{
        {L"MessageFrame", true}, {L"messageframe", false}, {L"CattleFarmFrame", false}, {L"", false}, {nullptr, false}};
    for (const Case& c : kCases) {
        CBaseDlg* frame = registry.Create(c.name);
        EXPECT_EQ(frame != nullptr, c.builds);
        delete frame;
    }
    // BuildCount stays 1 through every Create and Register here, so the table is built only once.
    EXPECT_EQ(registry.BuildCount(), 1);

    CBaseDlg* box = registry.Create(L"MessageFrame");
    EXPECT_NE(dynamic_cast<KZ::CMessageFrame*>(box), nullptr);
    delete box;

    // A factory that yields nothing gives no frame, every time it is asked.
    registry.Register(L"HelpDocFrame", &FailingFactory);
    EXPECT_EQ(registry.Create(L"HelpDocFrame"), nullptr);
    EXPECT_EQ(registry.Create(L"HelpDocFrame"), nullptr);
    EXPECT_EQ(g_failingCalls, 2);
    // Registering the same name again replaces the failing factory.
    registry.Register(L"HelpDocFrame", &MakeFrame<KZ::CHelpDocFrame>);
    CBaseDlg* help = registry.Create(L"HelpDocFrame");
    EXPECT_NE(dynamic_cast<KZ::CHelpDocFrame*>(help), nullptr);
    delete help;
    EXPECT_EQ(registry.BuildCount(), 1);
}

}  // namespace
