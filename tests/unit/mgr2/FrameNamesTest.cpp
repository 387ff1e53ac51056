// Every registered frame name builds a frame; the two names registered twice keep their last factory.
#include <gtest/gtest.h>

#include <set>

#include "wnd/FrameRegistry.h"
#include "wnd/FrameRegistryTable.h"

namespace {

TEST(FrameNames, EveryNameBuildsAndLaterRegistrationsWin) {
    size_t count = 0;
    // The table hands back its array and writes its length, 256, through count.
    const wchar_t* const* names = RegisteredFrameNames(&count);
    ASSERT_EQ(count, 256u);
    // The list itself holds 256 distinct names, so a name registered twice still appears only
    // once.
    std::set<std::wstring> unique(names, names + count);
    EXPECT_EQ(unique.size(), 256u);
    CFrameRegistry& registry = CFrameRegistry::Instance();
    for (size_t i = 0; i < count; ++i) {
        CBaseDlg* frame = registry.Create(names[i]);
        EXPECT_NE(frame, nullptr) << std::string(names[i], names[i] + std::wcslen(names[i]));
        delete frame;
    }
    CBaseDlg* academe = registry.Create(L"GuildAcademeFrame");
    EXPECT_NE(dynamic_cast<KZ::CStudyGuildSkill*>(academe), nullptr);
    delete academe;
    for (const wchar_t* missing : {L"CattleFarmFrame", L"playeritemframe", L"LessonSelectFrame"})
        EXPECT_EQ(registry.Create(missing), nullptr);
    // All the Creates above leave the table built just once.
    EXPECT_EQ(registry.BuildCount(), 1);
}

}  // namespace
