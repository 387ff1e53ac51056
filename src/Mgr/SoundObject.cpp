/*
 * Drives one playing sound on the engine's audio system. If the sound is still opening, Play only
 * marks a pending start, and Step performs it once the manager reports loading done. The object
 * keeps just a channel index and recognises the channel by the user data set to itself, so a
 * reused index is dropped rather than controlled. Step, called repeatedly by the owner, turns
 * position changes into a velocity and advances fades. It stops the channel when a fade-out
 * reaches zero.
 */
#include "Mgr/SoundObject.h"

#include <utility>

#include "Mgr/SoundMgr.h"

namespace {
// Fade levels move by a fixed amount per Step call, not per elapsed time: a fade-in from 0 reaches
// 1 after about 480 calls, and a fade-out from 1 reaches 0 after about 120.
constexpr float kFadeInStep = 0.002083375f;
constexpr float kFadeOutStep = 0.0083335f;
}  // namespace

CSoundObject::CSoundObject(CSoundMgr* mgr, STRU_SOUND_ENTRY* sound) : m_pMgr(mgr), m_pSound(sound) {}

// An index is trusted only while the channel's user data still points at this object; otherwise
// the index is reset to -1, so later calls skip the lookup.
IAudioChannel* CSoundObject::FindChannel() {
    if (m_nChannel == -1)
        return nullptr;
    IAudioSystem* audio = m_pMgr ? m_pMgr->GetAudioSystem() : nullptr;
    IAudioChannel* channel = nullptr;
    void* user = nullptr;
    if (audio && audio->GetChannel(m_nChannel, &channel) == AUDIO_OK && channel &&
        channel->GetUserData(&user) == AUDIO_OK && user == this)
        return channel;
    m_nChannel = -1;
    return nullptr;
}

void CSoundObject::Play(int32_t loops) {
    if (!m_pSound)
        return;
    // While the sound is not open, the start is deferred. Clearing m_bPaused matters because Step
    // returns at once for a paused object and would never start it.
    if (!m_pSound->pSound || m_pSound->pSound->GetOpenState() != AUDIO_OPEN_READY) {
        m_bStartPending = true;
        m_nPendingLoops = loops;
        m_bPendingFadeIn = false;
        m_bPaused = false;
        return;
    }
    Start(loops, false);
}

void CSoundObject::Start(int32_t loops, bool fadeIn) {
    m_nLoops = loops;
    IAudioSystem* audio = m_pMgr ? m_pMgr->GetAudioSystem() : nullptr;
    if (!audio || !m_pSound || !m_pSound->pSound)
        return;
    IAudioChannel* channel = nullptr;
    // The channel gets its owner, group, loops, 3D attributes, distances and fade before
    // SetPaused(false) at the end. Distances from SetDistanceRange reach a channel only here.
    audio->PlaySound(-1, m_pSound->pSound, true, &channel);
    if (!channel)
        return;
    channel->GetIndex(&m_nChannel);
    channel->SetUserData(this);
    channel->SetChannelGroup(m_pSound->pGroup);
    channel->SetLoopCount(loops);
    channel->Set3DAttributes(&m_position, &m_velocity);
    if (m_bDistancesSet)
        channel->Set3DMinMaxDistance(m_fMinDistance, m_fMaxDistance);
    if (fadeIn)
        FadeIn();
    channel->SetPaused(false);
    m_bPaused = false;
}

void CSoundObject::Stop() {
    if (!m_pSound)
        return;
    if (IAudioChannel* channel = FindChannel()) {
        // Clearing the user data first means FindChannel no longer accepts this channel, even
        // though its index is still held.
        channel->SetUserData(nullptr);
        channel->Stop();
    }
}

void CSoundObject::Pause() {
    // Only objects started with a loop count of -1 can be paused; any other count returns without
    // pausing.
    if (m_nLoops != -1)
        return;
    if (IAudioChannel* channel = FindChannel())
        channel->SetPaused(true);
    m_bPaused = true;
}

void CSoundObject::Resume() {
    if (IAudioChannel* channel = FindChannel()) {
        channel->SetPaused(false);
        m_bPaused = false;
        return;
    }
    // With no channel left, Resume starts the sound again with the last loop count instead of
    // unpausing.
    Play(m_nLoops);
}

bool CSoundObject::IsPlaying() {
    bool playing = false;
    if (IAudioChannel* channel = FindChannel())
        channel->IsPlaying(&playing);
    return playing;
}

void CSoundObject::SetVolume(float volume) {
    if (IAudioChannel* channel = FindChannel())
        channel->SetVolume(volume);
}

void CSoundObject::FadeIn() {
    m_fFadeLevel = 0.f;
    m_fBaseVolume = 0.f;
    m_nFadeMode = FADE_IN;
    if (IAudioChannel* channel = FindChannel()) {
        if (m_pSound && m_pSound->pGroup)
            m_pSound->pGroup->GetVolume(&m_fBaseVolume);
        channel->SetVolume(m_fBaseVolume * m_fFadeLevel);
    }
}

void CSoundObject::FadeOut() {
    m_fFadeLevel = 1.f;
    m_fBaseVolume = 1.f;
    m_nFadeMode = FADE_OUT;
    if (IAudioChannel* channel = FindChannel()) {
        // The fade-out starts from the channel's current volume, so it scales whatever volume was
        // set.
        channel->GetVolume(&m_fBaseVolume);
        channel->SetVolume(m_fBaseVolume * m_fFadeLevel);
    }
}

void CSoundObject::SetPosition(const AUDIO_VECTOR& position) {
    m_prevPosition = m_position;
    m_position = position;
    m_bPositionChanged = true;
}

// Maps a 2D point onto the horizontal plane: (3, 5) becomes (3, 0, -5).
void CSoundObject::SetPosition(float x, float y) { SetPosition(AUDIO_VECTOR{x, 0.f, -y}); }

void CSoundObject::SetDistanceRange(float a, float b) {
    if (a > b)
        std::swap(a, b);
    if (a == m_fMinDistance && b == m_fMaxDistance)
        return;
    m_fMinDistance = a;
    m_fMaxDistance = b;
    m_bDistancesSet = true;
}

void CSoundObject::ApplyFadeVolume() {
    if (IAudioChannel* channel = FindChannel())
        channel->SetVolume(m_fBaseVolume * m_fFadeLevel);
}

void CSoundObject::Step(float elapsed) {
    if (m_bPaused)
        return;
    if (m_bStartPending && m_pMgr && m_pMgr->IsSoundDoneLoading(m_pSound)) {
        m_bStartPending = false;
        Start(m_nPendingLoops, m_bPendingFadeIn);
        return;
    }
    m_fSinceUpdate += elapsed;
    if (m_bPositionChanged) {
        // Velocity is the position change divided by the time summed since the last velocity
        // update: moving x from 0 to 3 over 0.5 gives 6. With no time summed, the old velocity is
        // kept.
        if (m_fSinceUpdate > 0.f) {
            m_velocity.x = (m_position.x - m_prevPosition.x) / m_fSinceUpdate;
            m_velocity.y = (m_position.y - m_prevPosition.y) / m_fSinceUpdate;
            m_velocity.z = (m_position.z - m_prevPosition.z) / m_fSinceUpdate;
            m_fSinceUpdate = 0.f;
        }
        m_bPositionChanged = false;
        if (IAudioChannel* channel = FindChannel())
            channel->Set3DAttributes(&m_position, &m_velocity);
    }
    switch (m_nFadeMode) {
    case FADE_IN:
        if (m_fFadeLevel < 1.f) {
            m_fFadeLevel += kFadeInStep;
            if (m_fFadeLevel > 1.f)
                m_fFadeLevel = 1.f;
        } else {
            m_fFadeLevel = 1.f;
            m_nFadeMode = FADE_NONE;
        }
        ApplyFadeVolume();
        break;
    case FADE_OUT:
        if (m_fFadeLevel > 0.f) {
            m_fFadeLevel -= kFadeOutStep;
            if (m_fFadeLevel < 0.f)
                m_fFadeLevel = 0.f;
            ApplyFadeVolume();
        } else {
            m_fFadeLevel = 0.f;
            m_nFadeMode = FADE_NONE;
            ApplyFadeVolume();
            Stop();
            return;
        }
        break;
    default:
        break;
    }
}
