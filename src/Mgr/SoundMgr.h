#pragma once
// The interface's sounds and music: the sound table of "data/music/music.dat" and playback through
// the engine's audio system in five channel groups.
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "Mgr/SoundObject.h"
#include "moltra/AudioSystem.h"
#include "public/Trevalle/Serialize.h"

struct STRU_SOUND_INFO : public ISerializeObject {
    uint8_t byKind = 0;
    uint16_t wId = 0;
    wchar_t szFile[261] = {};
    wchar_t szText[501] = {};

    int Serialize(ISerialize* pSerialize, int nVersion) override;
};

// A sound loaded through the engine.
struct STRU_SOUND_ENTRY {
    int32_t nUseCount = 0;
    STRU_SOUND_INFO* pInfo = nullptr;
    IAudioSound* pSound = nullptr;
    IAudioChannelGroup* pGroup = nullptr;
};

class CSoundMgr : public ISerializeObject {
public:
    static constexpr uint32_t kMagic = 0x46444E53;  // "SNDF"
    static constexpr uint32_t kVersion = 2;
    static constexpr int kGroupCount = 5;
    static constexpr uint16_t kOpenSoundId = 251;

    CSoundMgr();
    ~CSoundMgr() override;
    CSoundMgr(const CSoundMgr&) = delete;
    CSoundMgr& operator=(const CSoundMgr&) = delete;

    bool LoadSoundTable();
    bool SaveSoundTable(const wchar_t* path);
    int Serialize(ISerialize* pSerialize, int nVersion) override;

    STRU_SOUND_INFO* AddSoundInfo(const STRU_SOUND_INFO& info);
    STRU_SOUND_INFO* FindSoundInfo(uint16_t id) const;
    std::wstring GetSoundFileName(uint16_t id) const;
    std::wstring GetSoundText(uint16_t id) const;
    void SetSoundStrings(uint16_t id, const wchar_t* file, const wchar_t* text);
    void CollectSoundIds(std::vector<uint32_t>& ids) const;
    const std::map<uint16_t, STRU_SOUND_INFO*>* GetKindTable(uint8_t kind) const;
    uint16_t PickRandomSoundId(uint8_t kind) const;

    void PlaySound(uint16_t id);
    void Update(uint32_t elapsedMs);
    void SetGroupVolume(int group, float volume);
    void SetGroupMute(int group, bool mute);
    // Silences (true) or restores every group through the master group.
    void MuteAll(bool mute) { SetGroupMute(0, mute); }
    void SetListenerPosition(float x, float y);

    CSoundObject* CreateSoundObject(uint16_t id = kOpenSoundId);
    void DestroySoundObject(CSoundObject* object);
    // Plays the sound as an object of the stepped list: stepped each update (fades, pending start)
    // and freed once its channel stops. The pointer is the manager's; it is valid until then.
    CSoundObject* CreateSteppedSoundObject(uint16_t id, int32_t loops);
    void ReleaseSound(uint16_t id);

    // For the sound objects and tests.
    IAudioSystem* GetAudioSystem() const { return m_pAudio; }
    IAudioChannelGroup* GetGroup(int group) const {
        return group >= 0 && group < kGroupCount ? m_pGroups[group] : nullptr;
    }
    float GetStoredVolume(int group) const { return group >= 0 && group < kGroupCount ? m_fVolumes[group] : 0.f; }
    bool IsSoundDoneLoading(const STRU_SOUND_ENTRY* entry) const;
    const STRU_SOUND_ENTRY* FindLoadedSound(uint16_t id) const;
    size_t PendingPlayCount() const { return m_pendingPlays.size(); }
    size_t SteppedObjectCount() const { return m_steppedObjects.size(); }
    size_t SoundCount() const { return m_sounds.size(); }
    const std::map<uint32_t, uint32_t>& OffsetIndex() const { return m_offsets; }
    uint32_t GetVersion() const { return m_dwVersion; }

    // Kind -> open mode, stream or sample, and channel group.
    static uint32_t ModeForKind(uint8_t kind);
    static bool IsStreamKind(uint8_t kind) { return kind <= 2; }
    static int GroupForKind(uint8_t kind);

private:
    struct STRU_PENDING_PLAY {
        STRU_SOUND_ENTRY* pEntry;
        int32_t nLoops;
    };

    STRU_SOUND_ENTRY* GetOrLoadSound(uint16_t id, bool addUse);
    void StartEntry(STRU_SOUND_ENTRY* entry, int32_t loops);
    void DropUse(STRU_SOUND_ENTRY* entry);
    void FreeObject(CSoundObject* object);
    void ClearTable();

    uint32_t m_dwMagic = kMagic;
    uint32_t m_dwVersion = kVersion;
    std::map<uint16_t, STRU_SOUND_INFO*> m_sounds;
    std::map<uint8_t, std::map<uint16_t, STRU_SOUND_INFO*>> m_kinds;
    ISerialize* m_pSerializer = nullptr;
    std::map<uint32_t, uint32_t> m_offsets;
    IAudioSystem* m_pAudio = nullptr;
    IAudioChannelGroup* m_pGroups[kGroupCount] = {};
    float m_fVolumes[kGroupCount] = {1.f, 1.f, 1.f, 1.f, 1.f};
    std::list<STRU_SOUND_ENTRY*> m_loadedList;
    std::map<uint16_t, STRU_SOUND_ENTRY*> m_loaded;
    std::list<CSoundObject*> m_createdObjects;
    std::list<CSoundObject*> m_steppedObjects;
    std::list<STRU_PENDING_PLAY> m_pendingPlays;
};
