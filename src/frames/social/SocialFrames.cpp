// The mentorship, achievement and marriage windows in the frame registry.
#include "frames/social/AchievementFrame.h"
#include "frames/social/MarryFrames.h"
#include "frames/social/LetterFrames.h"
#include "frames/social/MentorFrames.h"
#include "frames/social/SocialFrames.h"
#include "wnd/FrameRegistry.h"

// Maps each layout name to a factory that builds its frame class, so the registry can create any
// of these windows by name alone. RegisterLetterFrames then adds the letter windows to the same
// registry, after the seven entries above.
void RegisterSocialFrames(CFrameRegistry& registry) {
    registry.Register(L"ApprenticeFrame", &MakeFrame<KZ::CApprenticeFrame>);
    registry.Register(L"CandidateFrame", &MakeFrame<KZ::CCandidateFrame>);
    registry.Register(L"AchievementFrame", &MakeFrame<KZ::CAchievementFrame>);
    registry.Register(L"AchievementHintFrame", &MakeFrame<KZ::CAchievementHintFrame>);
    registry.Register(L"MarryFrame", &MakeFrame<KZ::CMarryFrame>);
    registry.Register(L"MarryList", &MakeFrame<KZ::CMarryList>);
    registry.Register(L"MarrySkillStudyFrame", &MakeFrame<KZ::CMarrySkillStudyFrame>);
    RegisterLetterFrames(registry);
}
