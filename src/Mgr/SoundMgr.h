#pragma once
// The sound manager as the manager and the window manager call it; the sound table and playback
// come with the audio work.
#include <cstdint>

class CSoundObject {
public:
    explicit CSoundObject(uint32_t soundId) : m_dwSoundId(soundId) {}
    void Play(int32_t loops) { (void)loops; ++m_nPlayCount; }
    uint32_t GetSoundId() const { return m_dwSoundId; }
    int GetPlayCount() const { return m_nPlayCount; }

private:
    uint32_t m_dwSoundId;
    int m_nPlayCount = 0;
};

class CSoundMgr {
public:
    bool LoadSoundTable() { return true; }
    CSoundObject* CreateSoundObject(uint32_t soundId) { return new CSoundObject(soundId); }
    void DestroySoundObject(CSoundObject* object) { delete object; }
    void Update(uint32_t elapsedMs) { (void)elapsedMs; }
    void SetGroupMute(int group, bool mute) {
        if (group >= 0 && group < kGroups)
            m_bMuted[group] = mute;
    }
    void SetGroupVolume(int group, float volume) {
        if (group >= 0 && group < kGroups)
            m_fVolume[group] = volume;
    }
    bool IsGroupMuted(int group) const { return group >= 0 && group < kGroups && m_bMuted[group]; }
    float GetGroupVolume(int group) const { return group >= 0 && group < kGroups ? m_fVolume[group] : 0.f; }
    void MuteAll(bool mute) { m_bAllMuted = mute; }

private:
    static constexpr int kGroups = 4;
    bool m_bMuted[kGroups] = {};
    float m_fVolume[kGroups] = {};
    bool m_bAllMuted = false;
};
