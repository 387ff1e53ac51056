/*
 * Keeps a table of sound records (kind, id, file, text), serialized with a header and an
 * id-to-offset index, in two maps: one by id and one by kind. GetOrLoadSound opens audio lazily
 * into reference-counted entries, in which the table holds one use and each sound object one more.
 * DropUse releases an entry when its count reaches zero. PlaySound starts a sound once it is open,
 * or parks it as a pending play. Update starts parked plays, ramps the music group's volume up,
 * and frees stepped objects whose channel has stopped. The table must be loaded before any id can
 * be found or played.
 */
#include "Mgr/SoundMgr.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <exception>

#include "dunmere/FileSystem.h"
#include "public/Trevalle/KZFSSerialize.h"

namespace {
// Counts in the table file are bounded before use; ids are 16-bit, so a real table is far smaller.
constexpr uint32_t kMaxRecords = 1u << 20;
// The index follows the 12-byte header: 4 bytes magic, 4 bytes version and 4 bytes count.
constexpr int32_t kIndexOffset = 12;

// Zero-fills the whole field first, so the stored text always ends in a terminator whatever was
// there before.
void CopyField(wchar_t* field, size_t capacity, const wchar_t* text, size_t maxChars) {
    std::wmemset(field, L'\0', capacity);
    if (!text)
        return;
    size_t n = 0;
    // Copies at most min(maxChars, capacity - 1) characters: for capacity 261 and maxChars 260, up
    // to 260 characters go in and slot 260 stays zero.
    while (n < maxChars && n + 1 < capacity && text[n] != L'\0')
        ++n;
    std::wmemcpy(field, text, n);
}
}  // namespace

// Returns the sum of the byte counts the serializer reports for the four fields; the version
// argument is not used.
int STRU_SOUND_INFO::Serialize(ISerialize* pSerialize, int) {
    int total = pSerialize->Serialize(byKind);
    total += pSerialize->Serialize(wId);
    total += pSerialize->Serialize(szFile, 261);
    total += pSerialize->Serialize(szText, 501);
    return total;
}

// When CreateAudioSystem fails, m_pAudio stays null, the groups are never fetched, and every
// method that needs audio returns early.
CSoundMgr::CSoundMgr() {
    m_pAudio = CreateAudioSystem();
    if (!m_pAudio)
        return;
    // The getters in interface order give the groups 0, 1, 3, 4 and 2.
    m_pAudio->GetMasterChannelGroup(&m_pGroups[0]);
    m_pAudio->GetEffectChannelGroup(&m_pGroups[1]);
    m_pAudio->Get3DChannelGroup(&m_pGroups[3]);
    m_pAudio->GetInterfaceChannelGroup(&m_pGroups[4]);
    m_pAudio->GetMusicChannelGroup(&m_pGroups[2]);
    m_pAudio->Set3DSettings(1.0f, 2.0f, 1.0f);
}

// The table infos are deleted first; the entry loop below uses only pSound, not pInfo, so the
// entries' pointers into the table are not read afterwards.
CSoundMgr::~CSoundMgr() {
    ClearTable();
    delete m_pSerializer;
    m_pSerializer = nullptr;
    // The loaded sounds go whole below: the objects only stop and detach their channels.
    for (auto* list : {&m_createdObjects, &m_steppedObjects}) {
        for (CSoundObject* object : *list) {
            if (IAudioChannel* channel = object->FindChannel()) {
                channel->SetUserData(nullptr);
                channel->Stop();
            }
            delete object;
        }
        list->clear();
    }
    m_pendingPlays.clear();
    for (STRU_SOUND_ENTRY* entry : m_loadedList) {
        if (m_pAudio && entry->pSound)
            m_pAudio->ReleaseSound(entry->pSound);
        delete entry;
    }
    m_loadedList.clear();
    m_loaded.clear();
    if (m_pAudio)
        ReleaseAudioSystem(m_pAudio);
    m_pAudio = nullptr;
}

void CSoundMgr::ClearTable() {
    for (auto& item : m_sounds)
        delete item.second;
    m_sounds.clear();
    m_kinds.clear();
}

// Records are added to whatever table is already loaded; ids already present are skipped by
// AddSoundInfo.
bool CSoundMgr::LoadSoundTable() {
    CKZFSSerialize file(GetFileSystem());
    if (!file.Open(L"data/music/music.dat", SERIALIZE_LOAD))
        return false;
    const int result = Serialize(&file, 0);
    file.Close();
    return result != -1;
}

// A null or empty path is refused before any file is opened.
bool CSoundMgr::SaveSoundTable(const wchar_t* path) {
    if (!path || !*path)
        return false;
    CKZFSSerialize file(GetFileSystem());
    if (!file.Open(path, SERIALIZE_STORE))
        return false;
    const int result = Serialize(&file, 0);
    file.Close();
    return result != -1;
}

// Store layout: magic, version and count, then count zero (id, offset) pairs that reserve the
// index, then the records; afterwards the index is written over the reserved pairs. With 3 sounds
// the index takes bytes 12 to 35 and the first record starts at 36.
int CSoundMgr::Serialize(ISerialize* s, int nVersion) {
    try {
        int total = 0;
        uint32_t magic = m_dwMagic;
        // On load the magic read from the file must equal kMagic; on store m_dwMagic is written
        // and must equal kMagic, or the call returns -1.
        if (s->Serialize(magic) != 4 || magic != kMagic)
            return -1;
        total += 4;
        // A store always writes the current kVersion, whatever version the table was loaded with.
        if (s->IsStoring())
            m_dwVersion = kVersion;
        uint32_t version = m_dwVersion;
        uint32_t count = static_cast<uint32_t>(m_sounds.size());
        if (s->Serialize(version) != 4 || s->Serialize(count) != 4)
            return -1;
        total += 8;
        if (s->IsStoring()) {
            uint32_t zero = 0;
            for (uint32_t i = 0; i < count; ++i) {
                total += s->Serialize(zero);
                total += s->Serialize(zero);
            }
            m_offsets.clear();
            for (auto& item : m_sounds) {
                // Each record's start position is noted before it is written, so the index can
                // point at it.
                m_offsets[item.first] = static_cast<uint32_t>(s->GetPos());
                const int n = item.second->Serialize(s, nVersion);
                if (n < 0)
                    return -1;
                total += n;
            }
            // The index pairs were counted in total when the placeholders were written, so the
            // overwrite adds nothing; the seek back to end leaves the file positioned after the
            // last record.
            const int end = s->GetPos();
            s->Seek(kIndexOffset, 0);
            for (auto& offset : m_offsets) {
                uint32_t id = offset.first, at = offset.second;
                s->Serialize(id);
                s->Serialize(at);
            }
            s->Seek(end, 0);
            return total;
        }
        m_dwVersion = version;
        // Bounds the count at 1,048,576 before any loop runs on it, so a damaged header cannot
        // drive a huge read.
        if (count > kMaxRecords)
            return -1;
        // Version 0 files carry no index, so the loop is skipped and the records follow the header
        // directly.
        if (version >= 1) {
            for (uint32_t i = 0; i < count; ++i) {
                uint32_t id = 0, at = 0;
                if (s->Serialize(id) != 4 || s->Serialize(at) != 4)
                    return -1;
                m_offsets[id] = at;
                total += 8;
            }
        }
        for (uint32_t i = 0; i < count; ++i) {
            STRU_SOUND_INFO info;
            // A record cut short ends the table: its fixed fields must be there whole.
            if (s->Serialize(info.byKind) != 1 || s->Serialize(info.wId) != 2)
                return -1;
            total += 3;
            total += s->Serialize(info.szFile, 261);
            total += s->Serialize(info.szText, 501);
            // Records with id 0, or with an id already in the table, are dropped here but still
            // count in total.
            AddSoundInfo(info);
        }
        return total;
    } catch (const std::exception&) {
        return -1;
    } catch (int) {
        return -1;
    }
}

// Id 0 is refused, which keeps 0 free as the "no sound" value that PickRandomSoundId returns.
STRU_SOUND_INFO* CSoundMgr::AddSoundInfo(const STRU_SOUND_INFO& info) {
    if (info.wId == 0 || m_sounds.count(info.wId))
        return nullptr;
    auto* copy = new STRU_SOUND_INFO;
    copy->byKind = info.byKind;
    copy->wId = info.wId;
    std::wmemcpy(copy->szFile, info.szFile, 261);
    std::wmemcpy(copy->szText, info.szText, 501);
    // Forces a terminator into the last slot of each array, even if the source filled it.
    copy->szFile[260] = L'\0';
    copy->szText[500] = L'\0';
    // Both maps hold the same pointer; only m_sounds is walked by ClearTable, so each info is
    // deleted once.
    m_sounds[copy->wId] = copy;
    m_kinds[copy->byKind][copy->wId] = copy;
    return copy;
}

STRU_SOUND_INFO* CSoundMgr::FindSoundInfo(uint16_t id) const {
    auto it = m_sounds.find(id);
    return it == m_sounds.end() ? nullptr : it->second;
}

std::wstring CSoundMgr::GetSoundFileName(uint16_t id) const {
    const STRU_SOUND_INFO* info = FindSoundInfo(id);
    return info ? std::wstring(info->szFile) : std::wstring();
}

std::wstring CSoundMgr::GetSoundText(uint16_t id) const {
    const STRU_SOUND_INFO* info = FindSoundInfo(id);
    return info ? std::wstring(info->szText) : std::wstring();
}

void CSoundMgr::SetSoundStrings(uint16_t id, const wchar_t* file, const wchar_t* text) {
    STRU_SOUND_INFO* info = FindSoundInfo(id);
    if (!info)
        return;
    CopyField(info->szFile, 261, file, 260);
    CopyField(info->szText, 501, text, 260);
}

void CSoundMgr::CollectSoundIds(std::vector<uint32_t>& ids) const {
    ids.clear();
    for (const auto& item : m_sounds)
        ids.push_back(item.first);
}

const std::map<uint16_t, STRU_SOUND_INFO*>* CSoundMgr::GetKindTable(uint8_t kind) const {
    auto it = m_kinds.find(kind);
    return it == m_kinds.end() ? nullptr : &it->second;
}

// Returns 0 when there is no audio system or the kind has no ids; otherwise it advances rand() %
// size steps. With 5 ids and rand() giving 17, it steps 2 and returns the third id in id order.
uint16_t CSoundMgr::PickRandomSoundId(uint8_t kind) const {
    const auto* table = GetKindTable(kind);
    if (!m_pAudio || !table || table->empty())
        return 0;
    auto it = table->begin();
    std::advance(it, static_cast<long>(static_cast<size_t>(std::rand()) % table->size()));
    return it->first;
}

// Kinds 7 and 8, the same kinds GroupForKind sends to group 3, get one set of open flags; every
// other kind gets the other.
uint32_t CSoundMgr::ModeForKind(uint8_t kind) { return kind == 7 || kind == 8 ? 0x01010052u : 0x0101004Au; }

// Kinds 0 to 2 go to group 2 (music), 3 to group 4 (interface), 7 and 8 to group 3 (3D), and any
// other kind to group 1 (effect), following the constructor's slots.
int CSoundMgr::GroupForKind(uint8_t kind) {
    if (kind <= 2)
        return 2;
    if (kind == 3)
        return 4;
    if (kind == 7 || kind == 8)
        return 3;
    return 1;
}

STRU_SOUND_ENTRY* CSoundMgr::GetOrLoadSound(uint16_t id, bool addUse) {
    auto found = m_loaded.find(id);
    // A cached entry is returned as is; only callers passing addUse take a further use.
    if (found != m_loaded.end()) {
        if (addUse)
            ++found->second->nUseCount;
        return found->second;
    }
    STRU_SOUND_INFO* info = FindSoundInfo(id);
    if (!info || !m_pAudio)
        return nullptr;
    IAudioSound* sound = nullptr;
    const uint32_t mode = ModeForKind(info->byKind);
    if (IsStreamKind(info->byKind))
        m_pAudio->CreateStream(info->szFile, mode, nullptr, &sound);
    else
        m_pAudio->CreateSample(info->szFile, mode, nullptr, &sound);
    // A failed open caches nothing, so a later call tries the file again.
    if (!sound)
        return nullptr;
    auto* entry = new STRU_SOUND_ENTRY;
    entry->pInfo = info;
    entry->pSound = sound;
    entry->pGroup = m_pGroups[GroupForKind(info->byKind)];
    // A new entry starts at 1 even when addUse is false: that first use is the table's, and
    // ReleaseSound drops it.
    entry->nUseCount = 1;
    m_loaded[id] = entry;
    m_loadedList.push_back(entry);
    return entry;
}

bool CSoundMgr::IsSoundDoneLoading(const STRU_SOUND_ENTRY* entry) const {
    if (!entry || !entry->pSound)
        return false;
    const int state = entry->pSound->GetOpenState();
    // A failed open also counts as done, so a pending play is started and removed instead of
    // waiting for ever; StartEntry then returns if no channel is given.
    return state == AUDIO_OPEN_READY || state == AUDIO_OPEN_ERROR;
}

const STRU_SOUND_ENTRY* CSoundMgr::FindLoadedSound(uint16_t id) const {
    auto it = m_loaded.find(id);
    return it == m_loaded.end() ? nullptr : it->second;
}

// Needs m_pAudio to be non-null; its callers check that first.
void CSoundMgr::StartEntry(STRU_SOUND_ENTRY* entry, int32_t loops) {
    IAudioChannel* channel = nullptr;
    // Starts paused so the group and loop count are set before any sound is heard.
    m_pAudio->PlaySound(-1, entry->pSound, true, &channel);
    if (!channel)
        return;
    channel->SetChannelGroup(entry->pGroup);
    channel->SetLoopCount(loops);
    channel->SetPaused(false);
}

void CSoundMgr::PlaySound(uint16_t id) {
    if (id == 0 || !m_pAudio)
        return;
    // The table keeps one use of a loaded sound; playing it again takes no further use, so the
    // count stays what the sound objects and the table hold and ReleaseSound can bring it to zero.
    STRU_SOUND_ENTRY* entry = GetOrLoadSound(id, false);
    if (!entry)
        return;
    if (IsSoundDoneLoading(entry))
        StartEntry(entry, 0);
    else
        m_pendingPlays.push_back({entry, 0});
}

// Parked plays are started first, then the audio system is updated, then the music ramp and the
// stepped objects run.
void CSoundMgr::Update(uint32_t elapsedMs) {
    if (!m_pAudio)
        return;
    for (auto it = m_pendingPlays.begin(); it != m_pendingPlays.end();) {
        if (IsSoundDoneLoading(it->pEntry)) {
            StartEntry(it->pEntry, it->nLoops);
            it = m_pendingPlays.erase(it);
        } else {
            ++it;
        }
    }
    m_pAudio->Update();
    // Raises the music volume by 0.002 per call until it reaches the target, and never lowers it.
    // From 0 to 0.5 takes 250 calls; the last step can end up to 0.002 above the target.
    if (IAudioChannelGroup* music = m_pGroups[2]) {
        float current = 0.f;
        music->GetVolume(&current);
        if (m_fVolumes[2] > current)
            music->SetVolume(current + 0.002f);
    }
    for (auto it = m_steppedObjects.begin(); it != m_steppedObjects.end();) {
        CSoundObject* object = *it;
        object->Step(static_cast<float>(elapsedMs));
        IAudioChannel* channel = object->FindChannel();
        bool playing = false;
        if (channel)
            channel->IsPlaying(&playing);
        // An object is kept while a start is pending or its channel still plays. It is erased from
        // the list before FreeObject deletes it, so the iterator stays valid.
        if (!object->IsStartPending() && (!channel || !playing)) {
            it = m_steppedObjects.erase(it);
            FreeObject(object);
        } else {
            ++it;
        }
    }
}

// Stores the volume as the target for Update's music ramp as well as setting it at once; groups
// outside 0 to kGroupCount-1, or not fetched, are ignored.
void CSoundMgr::SetGroupVolume(int group, float volume) {
    if (group < 0 || group >= kGroupCount || !m_pGroups[group])
        return;
    m_fVolumes[group] = volume;
    m_pGroups[group]->SetVolume(volume);
}

void CSoundMgr::SetGroupMute(int group, bool mute) {
    if (group < 0 || group >= kGroupCount || !m_pGroups[group])
        return;
    m_pGroups[group]->SetMute(mute);
}

void CSoundMgr::SetListenerPosition(float x, float y) {
    if (!m_pAudio)
        return;
    // Maps the 2D position onto the horizontal plane: x stays x, height is 0 and y goes to -z,
    // with the listener facing +z and +y up.
    const AUDIO_VECTOR position{x, 0.f, -y};
    const AUDIO_VECTOR velocity{0.f, 0.f, 0.f};
    const AUDIO_VECTOR forward{0.f, 0.f, 1.f};
    const AUDIO_VECTOR up{0.f, 1.f, 0.f};
    m_pAudio->Set3DListenerAttributes(0, &position, &velocity, &forward, &up);
}

// Takes one use of the entry. The object lives in m_createdObjects, is not stepped by Update, and
// is freed only by DestroySoundObject or the destructor.
CSoundObject* CSoundMgr::CreateSoundObject(uint16_t id) {
    if (!m_pAudio)
        return nullptr;
    STRU_SOUND_ENTRY* entry = GetOrLoadSound(id, true);
    if (!entry)
        return nullptr;
    auto* object = new CSoundObject(this, entry);
    m_createdObjects.push_back(object);
    return object;
}

// Plays at once and is stepped by Update, which deletes it once it stops, so the returned pointer
// is valid only until then.
CSoundObject* CSoundMgr::CreateSteppedSoundObject(uint16_t id, int32_t loops) {
    if (!m_pAudio)
        return nullptr;
    STRU_SOUND_ENTRY* entry = GetOrLoadSound(id, true);
    if (!entry)
        return nullptr;
    auto* object = new CSoundObject(this, entry);
    object->Play(loops);
    m_steppedObjects.push_back(object);
    return object;
}

// Gives back the use the object took when it was created, which can unload the sound.
void CSoundMgr::FreeObject(CSoundObject* object) {
    if (IAudioChannel* channel = object->FindChannel()) {
        channel->SetUserData(nullptr);
        channel->Stop();
    }
    if (STRU_SOUND_ENTRY* entry = object->GetSound())
        DropUse(entry);
    delete object;
}

// Removes the object from whichever list holds it, so it serves both kinds of object; null is
// ignored.
void CSoundMgr::DestroySoundObject(CSoundObject* object) {
    if (!object)
        return;
    m_createdObjects.remove(object);
    m_steppedObjects.remove(object);
    FreeObject(object);
}

// At zero the entry's parked plays are removed first, so Update never starts a deleted entry. The
// entry is then taken out of both maps, its sound is released and it is deleted. Example: the
// table's use plus two objects make 3; ReleaseSound brings it to 2, and freeing both objects
// reaches 0.
void CSoundMgr::DropUse(STRU_SOUND_ENTRY* entry) {
    if (--entry->nUseCount > 0)
        return;
    m_pendingPlays.remove_if([entry](const STRU_PENDING_PLAY& play) { return play.pEntry == entry; });
    if (entry->pInfo)
        m_loaded.erase(entry->pInfo->wId);
    m_loadedList.remove(entry);
    if (m_pAudio && entry->pSound)
        m_pAudio->ReleaseSound(entry->pSound);
    delete entry;
}

// Drops one use of a loaded id, normally the table's; ids not loaded are ignored.
void CSoundMgr::ReleaseSound(uint16_t id) {
    auto it = m_loaded.find(id);
    if (it == m_loaded.end())
        return;
    DropUse(it->second);
}
