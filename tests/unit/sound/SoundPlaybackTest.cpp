// Playing through the sound manager and sound objects on the real audio system with OpenAL's
// null output: what was started, queued, paused, faded and stopped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "GameDir.h"
#include "Mgr/SoundMgr.h"

namespace {

// OpenAL's null device: the mixer runs, nothing is heard.
const bool kNullOutput = [] {
    // The last argument 0 means an ALSOFT_DRIVERS value already in the environment wins. The
    // lambda runs during static initialization, before any test builds a CSoundMgr.
    setenv("ALSOFT_DRIVERS", "null", 0);
    return true;
}();

// Only the id, kind and file name are set; the text field keeps whatever STRU_SOUND_INFO's default
// construction gives it.
STRU_SOUND_INFO Info(uint16_t id, uint8_t kind, const std::wstring& file) {
    STRU_SOUND_INFO info;
    info.wId = id;
    info.byKind = kind;
    file.copy(info.szFile, file.size());
    return info;
}

class SoundPlaybackTest : public ::testing::Test {
protected:
    void SetUp() override {
        (void)kNullOutput;
        // Both files are 2 s long, which is 16000 bytes of samples each.
        m_dir.WriteWave("data/music/theme.wav", 2000);
        m_dir.WriteWave("data/music/click.wav", 2000);
        m_mgr = std::make_unique<CSoundMgr>();
        // If the audio system did not open, the fixture stops here instead of failing in every
        // later call.
        ASSERT_NE(nullptr, m_mgr->GetAudioSystem());
        // Ids 1, 2 and 30 are kinds 0, 3 and 7, which the kind test maps to groups 2, 4 and 3. Id
        // 251 is a second kind-3 record. Id 40 names a file that is never written.
        m_mgr->AddSoundInfo(Info(1, 0, L"data/music/theme.wav"));
        m_mgr->AddSoundInfo(Info(2, 3, L"data/music/click.wav"));
        m_mgr->AddSoundInfo(Info(30, 7, L"data/music/click.wav"));
        m_mgr->AddSoundInfo(Info(251, 3, L"data/music/click.wav"));
        m_mgr->AddSoundInfo(Info(40, 3, L"data/music/missing.wav"));
    }

    // Channels now playing the loaded sound of the id.
    int PlayingChannels(uint16_t id, IAudioChannelGroup** group = nullptr) {
        // A sound that is not loaded counts as zero channels, not as a failure.
        const STRU_SOUND_ENTRY* entry = m_mgr->FindLoadedSound(id);
        if (!entry)
            return 0;
        IAudioSystem* audio = m_mgr->GetAudioSystem();
        int count = 0;
        // Scans every channel of the audio system. A channel counts only if it is playing and its
        // current sound is this entry's sound. When group is given, it receives the group of the
        // last matching channel.
        for (int i = 0; i < audio->GetChannelCount(); ++i) {
            IAudioChannel* channel = nullptr;
            audio->GetChannel(i, &channel);
            bool playing = false;
            channel->IsPlaying(&playing);
            if (playing && channel->GetCurrentSound() == entry->pSound) {
                ++count;
                if (group)
                    channel->GetChannelGroup(group);
            }
        }
        return count;
    }

    CTempGameDir m_dir;
    std::unique_ptr<CSoundMgr> m_mgr;
};

TEST_F(SoundPlaybackTest, PlaysOfASoundStillLoadingAreQueuedAndAllStartAfterLoading) {
    // The first play starts the load, so both plays are queued instead of started.
    m_mgr->PlaySound(2);
    m_mgr->PlaySound(2);
    EXPECT_EQ(2u, m_mgr->PendingPlayCount());
    EXPECT_EQ(0, PlayingChannels(2));
    m_mgr->Update(16);  // the engine finishes the load in this update; the plays start in the next
    m_mgr->Update(16);
    EXPECT_EQ(0u, m_mgr->PendingPlayCount());
    IAudioChannelGroup* group = nullptr;
    EXPECT_EQ(2, PlayingChannels(2, &group));
    EXPECT_EQ(m_mgr->GetGroup(4), group) << "interface sounds play in group 4";

    // The third play brings the total to three channels, one more than the two started from the
    // queue.
    m_mgr->PlaySound(2);  // loaded now: starts at once
    EXPECT_EQ(0u, m_mgr->PendingPlayCount());
    EXPECT_EQ(3, PlayingChannels(2));
}

TEST_F(SoundPlaybackTest, KindsGoToTheirGroupsAndModes) {
    struct Case {
        uint8_t kind;
        int group;
        uint32_t mode;
        bool stream;
    };
    // Kinds 0 and 2 are streamed in group 2, kind 3 goes to group 4, and kinds 7 and 8 go to group
    // 3 with the second mode. Every other kind listed, including 200, falls to group 1 with the
    // first mode.
    const std::vector<Case> kCases = {
        {0, 2, 0x0101004A, true},  {2, 2, 0x0101004A, true},  {3, 4, 0x0101004A, false},
        {4, 1, 0x0101004A, false}, {6, 1, 0x0101004A, false}, {7, 3, 0x01010052, false},
        {8, 3, 0x01010052, false}, {9, 1, 0x0101004A, false}, {200, 1, 0x0101004A, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_EQ(c.group, CSoundMgr::GroupForKind(c.kind));
        EXPECT_EQ(c.mode, CSoundMgr::ModeForKind(c.kind));
        EXPECT_EQ(c.stream, CSoundMgr::IsStreamKind(c.kind));
    }
    ASSERT_TRUE(m_mgr->GetAudioSystem()->HasOutput()) << "OpenAL's null output opened";
    m_mgr->PlaySound(1);
    // Id 30 is kind 7, so it is loaded whole with the spatial mode, unlike the streamed music.
    m_mgr->PlaySound(30);
    const STRU_SOUND_ENTRY* music = m_mgr->FindLoadedSound(1);
    const STRU_SOUND_ENTRY* spatial = m_mgr->FindLoadedSound(30);
    ASSERT_TRUE(music && spatial);
    EXPECT_TRUE(music->pSound->IsStream());
    m_mgr->Update(16);  // both finish loading
    EXPECT_EQ(0u, music->pSound->GetLoadedBytes()) << "music is read from its file while it plays";
    EXPECT_EQ(16000u, spatial->pSound->GetLoadedBytes()) << "2 s of 8 kHz 8-bit samples, held whole";
    EXPECT_EQ(2000u, music->pSound->GetLengthMs());
    m_mgr->Update(16);  // the queued plays start
    EXPECT_EQ(1, PlayingChannels(1));
    // 20 updates of 16 ms cover 320 ms, long enough for the stream to refill its buffers.
    for (int i = 0; i < 20; ++i)
        m_mgr->Update(16);
    EXPECT_EQ(1, PlayingChannels(1)) << "the stream keeps playing as its buffers are refilled";
    EXPECT_EQ(m_mgr->GetGroup(2), music->pGroup);
    EXPECT_EQ(m_mgr->GetGroup(3), spatial->pGroup);
    EXPECT_EQ(CSoundMgr::ModeForKind(7), spatial->pSound->GetMode());
}

TEST_F(SoundPlaybackTest, SoundsThatCannotBeHadLeaveNothingBehind) {
    m_mgr->PlaySound(99);  // not in the table
    m_mgr->PlaySound(40);  // file missing
    // Id 0 is refused just like an unknown id.
    m_mgr->PlaySound(0);
    EXPECT_EQ(nullptr, m_mgr->FindLoadedSound(99));
    EXPECT_EQ(nullptr, m_mgr->FindLoadedSound(40));
    EXPECT_EQ(0u, m_mgr->PendingPlayCount());
    // A missing file also stops a sound object from being created.
    EXPECT_EQ(nullptr, m_mgr->CreateSoundObject(40));
}

TEST_F(SoundPlaybackTest, MusicFadesUpToItsVolumeByTwoThousandthsAnUpdate) {
    m_mgr->SetGroupVolume(2, 1.0f);
    // Only the group changes here, so the manager still holds 1.0 as the stored volume and fades
    // the group back toward it.
    m_mgr->GetGroup(2)->SetVolume(0.5f);  // lowered behind the manager's back, as the options do
    float volume = 0.f;
    // At 0.002 per update, 0.5 needs 250 updates. After 249 the volume is about 0.998, and the
    // 250th reaches 1.0.
    for (int i = 0; i < 249; ++i)
        m_mgr->Update(16);
    m_mgr->GetGroup(2)->GetVolume(&volume);
    EXPECT_LT(volume, 1.0f);
    m_mgr->Update(16);
    m_mgr->GetGroup(2)->GetVolume(&volume);
    EXPECT_GE(volume, 0.9999f);
    // The upper bound allows one step of 0.002 past the target plus float rounding.
    EXPECT_LE(volume, 1.0021f);
    const float reached = volume;
    for (int i = 0; i < 10; ++i)
        m_mgr->Update(16);
    m_mgr->GetGroup(2)->GetVolume(&volume);
    EXPECT_LE(volume, std::max(reached, 1.0f) + 0.0021f) << "the fade stops once the stored volume is reached";
}

TEST_F(SoundPlaybackTest, VolumeAndMuteReachTheGroups) {
    m_mgr->SetGroupVolume(1, 0.25f);
    m_mgr->SetGroupMute(3, true);
    // Group 7 does not exist; the test checks only that the call changes nothing it reads.
    m_mgr->SetGroupVolume(7, 0.5f);  // no such group: nothing
    float volume = 0.f;
    bool mute = false;
    m_mgr->GetGroup(1)->GetVolume(&volume);
    m_mgr->GetGroup(3)->GetMute(&mute);
    EXPECT_FLOAT_EQ(0.25f, volume);
    EXPECT_FLOAT_EQ(0.25f, m_mgr->GetStoredVolume(1));
    EXPECT_TRUE(mute);
    // MuteAll reaches group 0, which SetGroupMute was never given.
    m_mgr->MuteAll(true);
    m_mgr->GetGroup(0)->GetMute(&mute);
    EXPECT_TRUE(mute);
}

TEST_F(SoundPlaybackTest, UseCountDropsSoReleaseFreesTheSound) {
    for (int i = 0; i < 3; ++i)
        m_mgr->PlaySound(2);
    // Taken after the plays, so the loaded sound is part of this count.
    const int before = moltra::LiveSoundCount();
    ASSERT_NE(nullptr, m_mgr->FindLoadedSound(2));
    EXPECT_EQ(1, m_mgr->FindLoadedSound(2)->nUseCount) << "playing again takes no further use";
    CSoundObject* object = m_mgr->CreateSoundObject(2);
    EXPECT_EQ(2, m_mgr->FindLoadedSound(2)->nUseCount);
    m_mgr->DestroySoundObject(object);
    EXPECT_EQ(1, m_mgr->FindLoadedSound(2)->nUseCount);
    // The use count falls from 1 to 0, so the entry, its queued plays and its sound object are all
    // dropped.
    m_mgr->ReleaseSound(2);
    EXPECT_EQ(nullptr, m_mgr->FindLoadedSound(2));
    EXPECT_EQ(0u, m_mgr->PendingPlayCount()) << "queued plays of a released sound go with it";
    EXPECT_EQ(before - 1, moltra::LiveSoundCount());
}

TEST(SoundWithoutAudio, ManagerDoesNothingWithoutAnAudioSystem) {
    CTempGameDir dir;
    // Failure is turned on only while the manager is constructed. It is turned off at once so
    // later managers in this process open audio normally.
    moltra::SetAudioFails(true);
    CSoundMgr mgr;
    moltra::SetAudioFails(false);
    mgr.AddSoundInfo(Info(2, 3, L"x.wav"));
    EXPECT_EQ(nullptr, mgr.GetAudioSystem());
    EXPECT_EQ(nullptr, mgr.CreateSoundObject());
    // The result is 0 even though a kind-3 record was added.
    EXPECT_EQ(0, mgr.PickRandomSoundId(3));
    mgr.PlaySound(2);
    mgr.Update(16);
    mgr.SetGroupVolume(1, 0.5f);
    EXPECT_EQ(nullptr, mgr.FindLoadedSound(2));
}

// ---- sound objects ----

enum class Op { Play, Load, Step, Pause, Resume, Stop, LoseChannel };
// arg is used only by Play, where the cases pass 0 for one play and -1 for a looping sound.
struct Action {
    Op op;
    int arg = 0;
};
// In order, the fields are compared with IsStartPending, IsPaused, whether FindChannel returns a
// channel, IsPlaying, and the found channel's paused flag.
struct ObjectState {
    bool pending, paused, channel, playing, channelPaused;
};
struct ObjectCase {
    const char* name;
    std::vector<Action> actions;
    ObjectState expect;
};

class SoundObjectTest : public SoundPlaybackTest {
protected:
    void Run(CSoundObject* object, const std::vector<Action>& actions) {
        for (const Action& a : actions) {
            switch (a.op) {
            case Op::Play: object->Play(a.arg); break;
            // Load runs one manager Update, which completes pending loads. Step advances only this
            // object by 16 ms.
            case Op::Load: m_mgr->Update(16); break;
            case Op::Step: object->Step(16.f); break;
            case Op::Pause: object->Pause(); break;
            case Op::Resume: object->Resume(); break;
            case Op::Stop: object->Stop(); break;
            case Op::LoseChannel: {
                // Another sound takes the object's channel.
                IAudioChannel* channel = nullptr;
                // Starts the same sound on the object's channel index directly through the audio
                // system, so the channel now belongs to another playback and the object must
                // notice it lost the channel.
                m_mgr->GetAudioSystem()->PlaySound(object->GetChannelIndex(), object->GetSound()->pSound, false,
                                                   &channel);
                break;
            }
            }
        }
    }
};

TEST_F(SoundObjectTest, StateTransitions) {
    using A = Action;
    const std::vector<ObjectCase> kCases = {
        {"play while loading waits and is not paused", {A{Op::Play, 0}}, {true, false, false, false, false}},
        {"unstepped object keeps its start pending after loading", {A{Op::Play, 0}, A{Op::Load}},
         {true, false, false, false, false}},
        {"the first step after loading starts it", {A{Op::Play, 0}, A{Op::Load}, A{Op::Step}},
         {false, false, true, true, false}},
        {"its next play after loading starts it", {A{Op::Play, 0}, A{Op::Load}, A{Op::Play, 0}},
         {true, false, true, true, false}},
        {"play of a loaded sound starts at once", {A{Op::Load}, A{Op::Play, 0}}, {false, false, true, true, false}},
        {"created paused, no channel", {}, {false, true, false, false, false}},
        {"pause of a sound played once does nothing", {A{Op::Load}, A{Op::Play, 0}, A{Op::Pause}},
         {false, false, true, true, false}},
        {"pause of a looping sound", {A{Op::Load}, A{Op::Play, -1}, A{Op::Pause}}, {false, true, true, true, true}},
        {"a paused object is not stepped", {A{Op::Load}, A{Op::Play, -1}, A{Op::Pause}, A{Op::Step}},
         {false, true, true, true, true}},
        {"resume after pause", {A{Op::Load}, A{Op::Play, -1}, A{Op::Pause}, A{Op::Resume}},
         {false, false, true, true, false}},
        {"stop gives up the channel", {A{Op::Load}, A{Op::Play, -1}, A{Op::Stop}},
         {false, false, false, false, false}},
        {"a lost channel is noticed", {A{Op::Load}, A{Op::Play, -1}, A{Op::LoseChannel}},
         {false, false, false, false, false}},
        {"resume after a lost channel plays again", {A{Op::Load}, A{Op::Play, -1}, A{Op::LoseChannel}, A{Op::Resume}},
         {false, false, true, true, false}},
    };
    for (const ObjectCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new manager holding only id 2, so loads and channels from the previous
        // case do not carry over.
        m_mgr = std::make_unique<CSoundMgr>();
        m_mgr->AddSoundInfo(Info(2, 3, L"data/music/click.wav"));
        CSoundObject* object = m_mgr->CreateSoundObject(2);
        ASSERT_NE(nullptr, object);
        Run(object, c.actions);
        EXPECT_EQ(c.expect.pending, object->IsStartPending());
        EXPECT_EQ(c.expect.paused, object->IsPaused());
        IAudioChannel* channel = object->FindChannel();
        EXPECT_EQ(c.expect.channel, channel != nullptr);
        EXPECT_EQ(c.expect.playing, object->IsPlaying());
        bool channelPaused = false;
        if (channel)
            channel->GetPaused(&channelPaused);
        EXPECT_EQ(c.expect.channelPaused, channelPaused);
        m_mgr->DestroySoundObject(object);
    }
}

TEST_F(SoundObjectTest, FadeInTakes480StepsAndFadeOutStopsAfter120) {
    // The first update runs before any sound exists. The one after creation completes the load, so
    // Play starts at once.
    m_mgr->Update(16);
    CSoundObject* object = m_mgr->CreateSoundObject(2);
    m_mgr->Update(16);
    object->Play(-1);
    object->FadeIn();
    float volume = -1.f;
    object->FindChannel()->GetVolume(&volume);
    EXPECT_FLOAT_EQ(0.f, volume);
    int steps = 0;
    // The step cap of 1000 ends the loop if the fade never reaches 1.
    while (object->GetFadeLevel() < 1.f && steps < 1000) {
        object->Step(16.f);
        ++steps;
        if (steps == 240) {
            object->FindChannel()->GetVolume(&volume);
            // The volume is 0.5 at step 240 of 480, so the fade-in is linear.
            EXPECT_NEAR(0.5f, volume, 0.001f);
        }
    }
    EXPECT_EQ(480, steps);
    // The mode is still FADE_IN when the level reaches 1; only the next step clears it.
    EXPECT_EQ(CSoundObject::FADE_IN, object->GetFadeMode());
    object->Step(16.f);
    EXPECT_EQ(CSoundObject::FADE_NONE, object->GetFadeMode());

    object->SetVolume(0.8f);
    object->FadeOut();
    // The fade scales the sound without changing its base volume, which stays at 0.8.
    EXPECT_FLOAT_EQ(0.8f, object->GetBaseVolume());
    steps = 0;
    while (object->GetFadeLevel() > 0.f && steps < 1000) {
        object->Step(16.f);
        ++steps;
    }
    // The fade-out takes 120 steps, a quarter of the fade-in's 480.
    EXPECT_EQ(120, steps);
    EXPECT_TRUE(object->IsPlaying()) << "silent, not yet stopped";
    object->Step(16.f);
    EXPECT_FALSE(object->IsPlaying());
    EXPECT_EQ(nullptr, object->FindChannel());
    m_mgr->DestroySoundObject(object);
}

TEST_F(SoundObjectTest, PositionVelocityAndDistances) {
    m_mgr->Update(16);
    CSoundObject* object = m_mgr->CreateSoundObject(30);
    m_mgr->Update(16);
    // The arguments are given as max then min, yet the getters return 10 and 50, so the object
    // orders the pair itself.
    object->SetDistanceRange(50.f, 10.f);
    EXPECT_FLOAT_EQ(10.f, object->GetMinDistance());
    EXPECT_FLOAT_EQ(50.f, object->GetMaxDistance());
    object->Play(-1);
    float minD = 0.f, maxD = 0.f;
    object->FindChannel()->Get3DMinMaxDistance(&minD, &maxD);
    EXPECT_FLOAT_EQ(10.f, minD);
    EXPECT_FLOAT_EQ(50.f, maxD);

    object->SetPosition(0.f, 0.f);
    // This position and step are replaced by the two positions set next, so they do not affect the
    // velocity.
    object->Step(10.f);
    object->SetPosition(1.f, 0.f);
    object->SetPosition(3.f, 2.f);  // two updates in one step: the last two positions count
    object->Step(4.f);
    // The velocity checked below still reflects the 4 ms step, so a step with no new position
    // keeps the last velocity.
    object->Step(6.f);
    EXPECT_FLOAT_EQ(0.5f, object->GetVelocity().x);  // (3 - 1) / 4
    EXPECT_FLOAT_EQ(-0.5f, object->GetVelocity().z);  // plane y becomes -z
    AUDIO_VECTOR position, velocity;
    object->FindChannel()->Get3DAttributes(&position, &velocity);
    EXPECT_FLOAT_EQ(3.f, position.x);
    EXPECT_FLOAT_EQ(-2.f, position.z);
    m_mgr->DestroySoundObject(object);
}

TEST_F(SoundObjectTest, SteppedObjectsAreFreedOnceTheirChannelStops) {
    // The manager owns this object and steps it in each Update.
    CSoundObject* object = m_mgr->CreateSteppedSoundObject(2, -1);
    ASSERT_NE(nullptr, object);
    EXPECT_TRUE(object->IsStartPending());
    m_mgr->Update(16);  // loads
    m_mgr->Update(16);  // the step starts it
    EXPECT_TRUE(object->IsPlaying());
    m_mgr->Update(16);
    EXPECT_EQ(1u, m_mgr->SteppedObjectCount());
    object->Stop();
    // This update frees the stopped object, so the object pointer must not be used after this
    // line.
    m_mgr->Update(16);
    EXPECT_EQ(0u, m_mgr->SteppedObjectCount());
}

}  // namespace
