/*
 * Declares the object the sound manager creates for one playing sound. It holds the manager, the
 * loaded sound entry, a channel index recovered through FindChannel, a pending start for sounds
 * still loading, fade state, and the 3D position and velocity applied to the channel.
 */
#pragma once
// One controllable playing sound of the sound manager: started (also before its sound has
// loaded), paused, resumed, stopped, faded, placed in 3D space.
#include <cstdint>

#include "moltra/AudioSystem.h"

class CSoundMgr;
struct STRU_SOUND_ENTRY;

class CSoundObject {
public:
    enum { FADE_NONE = 0, FADE_IN = 1, FADE_OUT = 2 };

    CSoundObject(CSoundMgr* mgr, STRU_SOUND_ENTRY* sound);

    void Play(int32_t loops);
    void Start(int32_t loops, bool fadeIn);
    void Stop();
    void Pause();
    void Resume();
    bool IsPlaying();
    void SetVolume(float volume);
    void FadeIn();
    void FadeOut();
    void SetPosition(const AUDIO_VECTOR& position);
    void SetPosition(float x, float y);
    void SetDistanceRange(float a, float b);
    void Step(float elapsed);

    // The channel this object still owns, or null (the index is dropped when the channel is lost).
    IAudioChannel* FindChannel();

    STRU_SOUND_ENTRY* GetSound() const { return m_pSound; }
    bool IsPaused() const { return m_bPaused; }
    bool IsStartPending() const { return m_bStartPending; }
    int GetFadeMode() const { return m_nFadeMode; }
    float GetFadeLevel() const { return m_fFadeLevel; }
    float GetBaseVolume() const { return m_fBaseVolume; }
    int32_t GetLoopCount() const { return m_nLoops; }
    int GetChannelIndex() const { return m_nChannel; }
    const AUDIO_VECTOR& GetPosition() const { return m_position; }
    const AUDIO_VECTOR& GetVelocity() const { return m_velocity; }
    float GetMinDistance() const { return m_fMinDistance; }
    float GetMaxDistance() const { return m_fMaxDistance; }
    bool HasDistances() const { return m_bDistancesSet; }

private:
    // The manager reaches the private members, including ApplyFadeVolume.
    friend class CSoundMgr;
    void ApplyFadeVolume();

    AUDIO_VECTOR m_position{};
    bool m_bPositionChanged = false;
    AUDIO_VECTOR m_prevPosition{};
    AUDIO_VECTOR m_velocity{};
    int m_nFadeMode = FADE_NONE;
    float m_fBaseVolume = 0.f;
    // Runs from 0 to 1 and multiplies m_fBaseVolume to give the channel volume.
    float m_fFadeLevel = 0.f;
    // Time summed over Step calls since velocity was last derived from a position change.
    float m_fSinceUpdate = 0.f;
    int32_t m_nLoops = 0;
    // Starts true, so Step does nothing until Play or Start has run.
    bool m_bPaused = true;
    // -1 means no channel; FindChannel resets it when the channel no longer belongs to this
    // object.
    int m_nChannel = -1;
    CSoundMgr* m_pMgr;
    STRU_SOUND_ENTRY* m_pSound;
    bool m_bDistancesSet = false;
    float m_fMinDistance = 0.f;
    float m_fMaxDistance = 0.f;
    // Set by Play while the sound is not open; Step then calls Start with the pending loop count
    // and fade flag.
    bool m_bStartPending = false;
    int32_t m_nPendingLoops = 0;
    bool m_bPendingFadeIn = false;
};
