/*
 * Plays WAVE sound files through OpenAL, reading them from the game file system. A sample is
 * decoded whole into one OpenAL buffer; a stream only has its sample range located, and each
 * channel playing it reads chunks from its own file handle while playing. A fixed set of channels
 * plays sounds, and each channel creates its OpenAL source the first time it plays with output. A
 * channel's gain is its own volume times its group's gain, times the master group's gain when its
 * group is not master. Update must be called regularly: it decodes non-blocking sounds that are
 * still loading, then polls every channel to refill streams and to notice when sounds end. When no
 * device or context opens, the same calls still work and channels time sounds by their length
 * instead.
 */
#include "moltra/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dunmere/FileSystem.h"

namespace {

// Set through moltra::SetAudioFails; while it is true, CreateAudioSystem returns null instead of a
// system.
std::atomic<bool> g_audioFails{false};
// While true, a new system opens no OpenAL device, so HasOutput is false and channels time sounds
// by their length.
std::atomic<bool> g_audioSilent{false};
// Rises in each CSound constructor and falls in its destructor; LiveSoundCount reports it.
std::atomic<int> g_liveSounds{0};

// PlaySound and GetChannel reject any channel index outside 0 to 31.
constexpr int kChannelCount = 32;
// The largest sound file read whole; anything longer is refused as a bad file.
constexpr uint32_t kMaxSoundFileBytes = 64u << 20;
// A finite loop count queues the buffer this many times at most.
constexpr int kMaxQueuedLoops = 64;

bool PathExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// Whether the machine has anything to play sound on: a sound server's socket or an ALSA playback
// device. Without one, OpenAL's back ends would only report errors on the console.
bool HasSoundOutput() {
    // A named server counts as output without probing any socket.
    if (std::getenv("PULSE_SERVER"))
        return true;
    std::string runtime;
    // Falls back to /run/user/<uid> when XDG_RUNTIME_DIR is unset or empty.
    if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir && *dir)
        runtime = dir;
    else
        runtime = "/run/user/" + std::to_string(getuid());
    // These are the PulseAudio native socket and the PipeWire socket.
    if (PathExists(runtime + "/pulse/native") || PathExists(runtime + "/pipewire-0"))
        return true;
    DIR* snd = opendir("/dev/snd");
    if (!snd)
        return false;
    bool playback = false;
    // ALSA names its PCM nodes pcmC<card>D<device> with a final p for playback or c for capture,
    // so pcmC0D0p counts and pcmC0D0c does not.
    while (dirent* entry = readdir(snd)) {
        const std::string name = entry->d_name;
        if (name.rfind("pcmC", 0) == 0 && !name.empty() && name.back() == 'p') {
            playback = true;
            break;
        }
    }
    closedir(snd);
    return playback;
}

// RIFF stores every header field least significant byte first.
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// Decoded samples and their format; data holds whole frames only.
struct STRU_PCM {
    std::vector<uint8_t> data;
    int channels = 0;
    int bits = 0;
    int rate = 0;
};

// RIFF/WAVE with plain PCM, 8 or 16 bits, mono or stereo.
bool DecodeWave(const std::vector<uint8_t>& file, STRU_PCM& pcm) {
    // A file needs the 12-byte RIFF header: "RIFF", a size that is ignored, then "WAVE".
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0)
        return false;
    size_t pos = 12;
    bool haveFormat = false;
    // Each chunk is a 4-byte id and a 4-byte length, followed by its body.
    while (pos + 8 <= file.size()) {
        const uint8_t* chunk = file.data() + pos;
        const uint32_t size = Le32(chunk + 4);
        const size_t body = pos + 8;
        // Comparing against the bytes that remain rejects oversized chunks without pos + size ever
        // overflowing.
        if (size > file.size() - body)
            return false;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Format tag 1 is uncompressed PCM. Channels are read from offset 10, rate from 12 and
            // bits from 22; byte rate and block align, at 16 to 21, are not used.
            if (size < 16 || Le16(chunk + 8) != 1)
                return false;
            pcm.channels = Le16(chunk + 10);
            pcm.rate = static_cast<int>(Le32(chunk + 12));
            pcm.bits = Le16(chunk + 22);
            if ((pcm.channels != 1 && pcm.channels != 2) || (pcm.bits != 8 && pcm.bits != 16) || pcm.rate <= 0 ||
                pcm.rate > 384000)
                return false;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat)
                return false;
            // Bytes per frame, e.g. 2 * 16 / 8 = 4 for 16-bit stereo. A trailing partial frame is
            // dropped, so a 4099-byte data chunk keeps 4096 bytes.
            const size_t frame = static_cast<size_t>(pcm.channels * pcm.bits / 8);
            // Decoding ends at the first data chunk, and a data chunk that comes before fmt fails
            // the file.
            pcm.data.assign(chunk + 8, chunk + 8 + (size / frame) * frame);
            return true;
        }
        // An odd-length body is followed by one pad byte, so a 7-byte chunk advances pos by 8 + 7
        // + 1 = 16.
        pos = body + size + (size & 1);
    }
    return false;
}

// Finds the size by seeking to the end (origin 2) and taking Tell, then seeks back to the start
// (origin 0) and reads everything. The code treats a Seek result of 0 as success; a file over
// kMaxSoundFileBytes or a short read fails.
bool ReadGameFile(const std::wstring& name, std::vector<uint8_t>& out) {
    IFileSystem* fs = GetFileSystem();
    if (!fs)
        return false;
    const uint32_t handle = fs->Open(name.c_str(), L"rb");
    if (!handle)
        return false;
    bool ok = false;
    if (fs->Seek(handle, 0, 2) == 0) {
        const int32_t size = fs->Tell(handle);
        if (size >= 0 && static_cast<uint32_t>(size) <= kMaxSoundFileBytes && fs->Seek(handle, 0, 0) == 0) {
            out.resize(static_cast<size_t>(size));
            // An empty file succeeds here without calling Read, and DecodeWave then rejects it for
            // lacking a header.
            ok = size == 0 || fs->Read(out.data(), static_cast<uint32_t>(size), handle) == static_cast<uint32_t>(size);
        }
    }
    // Reached on every path once Open has succeeded, so the handle is never leaked.
    fs->Close(handle);
    return ok;
}

// Only checks that the file opens; non-blocking creation uses it so a missing file fails at once
// instead of at Update.
bool FileExists(const std::wstring& name) {
    IFileSystem* fs = GetFileSystem();
    if (!fs)
        return false;
    const uint32_t handle = fs->Open(name.c_str(), L"rb");
    if (!handle)
        return false;
    fs->Close(handle);
    return true;
}

// Where the samples of a wave file lie, read through the file's chunk headers only.
struct STRU_WAVE_LAYOUT {
    int channels = 0, bits = 0, rate = 0;
    uint32_t dataOffset = 0, dataSize = 0;
};

// Makes the same format checks as DecodeWave, but reads only headers and seeks between them, so a
// large stream is never read whole. At most 64 chunks are examined.
bool ReadWaveLayout(const std::wstring& name, STRU_WAVE_LAYOUT& layout) {
    IFileSystem* fs = GetFileSystem();
    const uint32_t handle = fs ? fs->Open(name.c_str(), L"rb") : 0;
    if (!handle)
        return false;
    bool ok = false, haveFormat = false;
    uint8_t header[12];
    if (fs->Read(header, 12, handle) == 12 && std::memcmp(header, "RIFF", 4) == 0 &&
        std::memcmp(header + 8, "WAVE", 4) == 0) {
        uint32_t pos = 12;
        for (int chunks = 0; chunks < 64; ++chunks) {
            // Room for the 8-byte chunk header plus the 16 fmt bytes that are read.
            uint8_t chunk[24];
            if (fs->Seek(handle, static_cast<int32_t>(pos), 0) != 0 || fs->Read(chunk, 8, handle) != 8)
                break;
            const uint32_t size = Le32(chunk + 4);
            if (std::memcmp(chunk, "fmt ", 4) == 0) {
                // Only the first 16 fmt bytes are read; the next chunk is reached by seeking, so
                // any extra fmt bytes are skipped.
                if (size < 16 || fs->Read(chunk + 8, 16, handle) != 16 || Le16(chunk + 8) != 1)
                    break;
                layout.channels = Le16(chunk + 10);
                layout.rate = static_cast<int>(Le32(chunk + 12));
                layout.bits = Le16(chunk + 22);
                haveFormat = (layout.channels == 1 || layout.channels == 2) && (layout.bits == 8 || layout.bits == 16) &&
                             layout.rate > 0 && layout.rate <= 384000;
                if (!haveFormat)
                    break;
            } else if (std::memcmp(chunk, "data", 4) == 0) {
                if (!haveFormat)
                    break;
                // The file length is needed because a data chunk may declare more bytes than the
                // file holds.
                fs->Seek(handle, 0, 2);
                const int32_t fileSize = fs->Tell(handle);
                const uint32_t frame = static_cast<uint32_t>(layout.channels * layout.bits / 8);
                layout.dataOffset = pos + 8;
                // Takes the smaller of the declared size and the bytes from dataOffset to the end
                // of the file, then cuts it to whole frames. Example: declared 10000, file 9001
                // bytes, offset 44 gives 8957, and with 4-byte frames 8956.
                layout.dataSize = std::min<uint32_t>(size, static_cast<uint32_t>(std::max(fileSize, 0)) - layout.dataOffset);
                layout.dataSize -= layout.dataSize % frame;
                ok = true;
                break;
            }
            // Stops before a position could pass the int32 range that Seek takes.
            if (size > 0x7FFFFFF0u - pos)
                break;
            // Includes the pad byte after an odd-length body, as in DecodeWave.
            pos += 8 + size + (size & 1);
        }
    }
    fs->Close(handle);
    return ok;
}

// Only called with formats checked above; any channel count other than 1 maps to a stereo format.
ALenum AlFormat(int channels, int bits) {
    return channels == 1 ? (bits == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16)
                         : (bits == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16);
}

class CAudioSystem;

// Owned by the system's m_sounds list until ReleaseSound or destruction; channels only point at
// it.
class CSound final : public IAudioSound {
public:
    CSound(std::wstring file, uint32_t mode, bool stream) : m_file(std::move(file)), m_mode(mode), m_stream(stream) {
        ++g_liveSounds;
    }
    // ReleaseSound stops every channel playing this sound, and the system destructor clears
    // channels first, so no source still holds the buffer when it is deleted.
    ~CSound() override {
        if (m_buffer)
            alDeleteBuffers(1, &m_buffer);
        --g_liveSounds;
    }
    int GetOpenState() const override { return m_state; }
    bool IsStream() const override { return m_stream; }
    uint32_t GetMode() const override { return m_mode; }
    uint32_t GetLengthMs() const override { return m_lengthMs; }

    // Reads and decodes the file; the open state follows. A stream reads only where its samples
    // lie: the channels that play it read them from the file as they go.
    void Decode(bool withOutput) {
        if (m_stream) {
            if (!ReadWaveLayout(m_file, m_layout)) {
                m_state = AUDIO_OPEN_ERROR;
                return;
            }
            // Length from the frame count: 882000 bytes of 16-bit stereo is 220500 frames, which
            // at 44100 Hz is 5000 ms.
            const uint64_t frames = m_layout.dataSize / static_cast<uint32_t>(m_layout.channels * m_layout.bits / 8);
            m_lengthMs = static_cast<uint32_t>(frames * 1000 / static_cast<uint64_t>(m_layout.rate));
            // A stream is only read from the file when the system has output; otherwise channels
            // just time it by its length.
            m_streaming = withOutput;
            m_state = AUDIO_OPEN_READY;
            return;
        }
        std::vector<uint8_t> file;
        STRU_PCM pcm;
        if (!ReadGameFile(m_file, file) || !DecodeWave(file, pcm)) {
            m_state = AUDIO_OPEN_ERROR;
            return;
        }
        const uint64_t frames = pcm.data.size() / static_cast<size_t>(pcm.channels * pcm.bits / 8);
        m_lengthMs = static_cast<uint32_t>(frames * 1000 / static_cast<uint64_t>(pcm.rate));
        if (withOutput) {
            const ALenum format = AlFormat(pcm.channels, pcm.bits);
            // Clears any earlier error so the check below sees only errors from creating and
            // filling this buffer.
            alGetError();
            alGenBuffers(1, &m_buffer);
            alBufferData(m_buffer, format, pcm.data.data(), static_cast<ALsizei>(pcm.data.size()), pcm.rate);
            // Reported through GetLoadedBytes; streams leave it at 0.
            m_loadedBytes = pcm.data.size();
            // A failed upload still ends in READY, but with no buffer, so Playable is false and
            // channels time the sound instead.
            if (alGetError() != AL_NO_ERROR) {
                alDeleteBuffers(1, &m_buffer);
                m_buffer = 0;
            }
        }
        // Without output a sample is also READY without a buffer.
        m_state = AUDIO_OPEN_READY;
    }

    ALuint Buffer() const { return m_buffer; }
    // Whether channels can play it through the output device.
    bool Playable() const { return m_buffer != 0 || m_streaming; }
    bool Streaming() const { return m_streaming; }
    const STRU_WAVE_LAYOUT& Layout() const { return m_layout; }
    const std::wstring& File() const { return m_file; }
    size_t GetLoadedBytes() const override { return m_loadedBytes; }

private:
    std::wstring m_file;
    uint32_t m_mode;
    bool m_stream;
    // Decode moves the state to READY or ERROR; sounds created without the non-blocking mode are
    // decoded before Create returns.
    int m_state = AUDIO_OPEN_LOADING;
    uint32_t m_lengthMs = 0;
    ALuint m_buffer = 0;
    bool m_streaming = false;
    STRU_WAVE_LAYOUT m_layout;
    size_t m_loadedBytes = 0;
};

// One of the system's five groups. Changing its volume or mute makes the system re-apply gain on
// every channel.
class CGroup final : public IAudioChannelGroup {
public:
    explicit CGroup(CAudioSystem* system) : m_system(system) {}
    int SetVolume(float volume) override;
    int GetVolume(float* volume) const override {
        if (!volume)
            return AUDIO_ERR_INVALID;
        *volume = m_volume;
        return AUDIO_OK;
    }
    int SetMute(bool mute) override;
    int GetMute(bool* mute) const override {
        if (!mute)
            return AUDIO_ERR_INVALID;
        *mute = m_mute;
        return AUDIO_OK;
    }
    // Mute takes precedence over volume.
    float Gain() const { return m_mute ? 0.f : m_volume; }

private:
    CAudioSystem* m_system;
    float m_volume = 1.f;
    bool m_mute = false;
};

// One of the system's fixed channels; channels live as long as the system while sounds come and go
// on them.
class CChannel final : public IAudioChannel {
public:
    CChannel(CAudioSystem* system, int index) : m_system(system), m_index(index) {}
    // Stop closes any stream handle before the source and stream buffers are deleted.
    ~CChannel() override {
        Stop();
        if (m_source)
            alDeleteSources(1, &m_source);
        if (m_streamBuffers[0])
            alDeleteBuffers(kStreamBuffers, m_streamBuffers);
    }

    // Setting AL_BUFFER to 0 on the stopped source removes its buffer or queue, so a new sound can
    // be attached. Loops, volume and position stay until the next Begin.
    int Stop() override {
        if (m_source) {
            alSourceStop(m_source);
            alSourcei(m_source, AL_BUFFER, 0);
        }
        CloseStream();
        m_sound = nullptr;
        m_active = false;
        return AUDIO_OK;
    }
    // Pausing a channel that has no sound is an error. Without a source only the flag changes, and
    // Poll resumes the clock when the flag clears.
    int SetPaused(bool paused) override {
        if (!m_sound)
            return AUDIO_ERR_INVALID;
        if (paused == m_paused)
            return AUDIO_OK;
        m_paused = paused;
        // Resuming goes through StartSource, which queues data the first time, for channels that
        // PlaySound started paused.
        if (m_source) {
            if (paused)
                alSourcePause(m_source);
            else
                StartSource();
        }
        return AUDIO_OK;
    }
    int GetPaused(bool* paused) const override {
        if (!paused)
            return AUDIO_ERR_INVALID;
        *paused = m_paused;
        return AUDIO_OK;
    }
    int SetVolume(float volume) override {
        m_volume = volume;
        ApplyGain();
        return AUDIO_OK;
    }
    int GetVolume(float* volume) const override {
        if (!volume)
            return AUDIO_ERR_INVALID;
        *volume = m_volume;
        return AUDIO_OK;
    }
    int SetChannelGroup(IAudioChannelGroup* group) override {
        // The group must come from this system. With a null group only channel volume and master
        // gain apply.
        m_group = static_cast<CGroup*>(group);
        ApplyGain();
        return AUDIO_OK;
    }
    int GetChannelGroup(IAudioChannelGroup** group) const override {
        if (!group)
            return AUDIO_ERR_INVALID;
        *group = m_group;
        return AUDIO_OK;
    }
    // A null pointer leaves that attribute unchanged. Begin resets both attributes to zero for
    // each new sound.
    int Set3DAttributes(const AUDIO_VECTOR* position, const AUDIO_VECTOR* velocity) override {
        if (position)
            m_position = *position;
        if (velocity)
            m_velocity = *velocity;
        if (m_source) {
            alSource3f(m_source, AL_POSITION, m_position.x, m_position.y, m_position.z);
            alSource3f(m_source, AL_VELOCITY, m_velocity.x, m_velocity.y, m_velocity.z);
        }
        return AUDIO_OK;
    }
    int Get3DAttributes(AUDIO_VECTOR* position, AUDIO_VECTOR* velocity) const override {
        if (position)
            *position = m_position;
        if (velocity)
            *velocity = m_velocity;
        return AUDIO_OK;
    }
    int Set3DMinMaxDistance(float minDistance, float maxDistance) override {
        // Rejects a negative minimum or a maximum below the minimum. The minimum becomes OpenAL's
        // reference distance.
        if (minDistance < 0.f || maxDistance < minDistance)
            return AUDIO_ERR_INVALID;
        m_minDistance = minDistance;
        m_maxDistance = maxDistance;
        if (m_source) {
            alSourcef(m_source, AL_REFERENCE_DISTANCE, minDistance);
            alSourcef(m_source, AL_MAX_DISTANCE, maxDistance);
        }
        return AUDIO_OK;
    }
    int Get3DMinMaxDistance(float* minDistance, float* maxDistance) const override {
        if (minDistance)
            *minDistance = m_minDistance;
        if (maxDistance)
            *maxDistance = m_maxDistance;
        return AUDIO_OK;
    }
    // Stays true, even while paused, until Poll sees the end or Stop runs.
    int IsPlaying(bool* playing) const override {
        if (!playing)
            return AUDIO_ERR_INVALID;
        *playing = m_sound != nullptr && m_active;
        return AUDIO_OK;
    }
    int GetIndex(int* index) const override {
        if (!index)
            return AUDIO_ERR_INVALID;
        *index = m_index;
        return AUDIO_OK;
    }
    int SetLoopCount(int loops) override {
        // -1 loops for ever, 0 plays once, and n plays n + 1 times. A source reads the count only
        // when first started, so set it while the channel is still paused after PlaySound.
        if (loops < -1)
            return AUDIO_ERR_INVALID;
        m_loops = loops;
        return AUDIO_OK;
    }
    int GetLoopCount(int* loops) const override {
        if (!loops)
            return AUDIO_ERR_INVALID;
        *loops = m_loops;
        return AUDIO_OK;
    }
    int SetUserData(void* data) override {
        m_user = data;
        return AUDIO_OK;
    }
    int GetUserData(void** data) const override {
        if (!data)
            return AUDIO_ERR_INVALID;
        *data = m_user;
        return AUDIO_OK;
    }
    IAudioSound* GetCurrentSound() const override { return m_sound; }

    // PlaySound with index -1 takes the first channel for which this holds.
    bool IsFree() const { return !m_sound || !m_active; }
    // Takes the channel for a new sound: everything of the previous one goes.
    void Begin(CSound* sound, CGroup* master, bool paused);
    void ApplyGain();
    // Notices the end of a sound that is not looping for ever.
    void Poll(uint32_t elapsedMs);
    bool Plays(const IAudioSound* sound) const { return m_sound == sound; }

private:
    // Three buffers of up to 32 KiB each rotate through a stream's queue.
    static constexpr int kStreamBuffers = 3;
    static constexpr uint32_t kStreamChunk = 32 * 1024;

    void StartSource();
    void StartStream();
    // Fills the buffer from the file; false at the end of the sound (after its loops).
    bool FillStreamBuffer(ALuint buffer);
    void RefillStream();
    void CloseStream();

    CAudioSystem* m_system;
    int m_index;
    ALuint m_source = 0;
    CSound* m_sound = nullptr;
    CGroup* m_group = nullptr;
    float m_volume = 1.f;
    bool m_paused = false;
    bool m_active = false;
    bool m_sourceStarted = false;
    int m_loops = 0;
    void* m_user = nullptr;
    AUDIO_VECTOR m_position, m_velocity;
    float m_minDistance = 1.f, m_maxDistance = 10000.f;
    uint64_t m_playedMs = 0;  // device-less playing time
    // A stream being played: its own file handle and place in the samples.
    uint32_t m_streamFile = 0;
    uint32_t m_streamPos = 0;
    // Counts like m_loops: -1 never runs out.
    int m_streamLoopsLeft = 0;
    ALuint m_streamBuffers[kStreamBuffers] = {};
    std::vector<uint8_t> m_streamScratch;
};

class CAudioSystem final : public IAudioSystem {
public:
    CAudioSystem() {
        // If the device or the context fails, both are left null and the system runs without
        // output.
        if (!g_audioSilent) {
            // No output on this machine: OpenAL's silent output, unless the user chose a back end.
            if (!HasSoundOutput())
                setenv("ALSOFT_DRIVERS", "null", 0);
            m_device = alcOpenDevice(nullptr);
            if (m_device) {
                m_context = alcCreateContext(m_device, nullptr);
                // Every later al* call acts on the current context, so it must be made current
                // here.
                if (!m_context || !alcMakeContextCurrent(m_context)) {
                    if (m_context)
                        alcDestroyContext(m_context);
                    alcCloseDevice(m_device);
                    m_context = nullptr;
                    m_device = nullptr;
                }
            }
        }
        // Groups and channels exist whether or not output opened.
        for (auto& group : m_groups)
            group = std::make_unique<CGroup>(this);
        for (int i = 0; i < kChannelCount; ++i)
            m_channels.push_back(std::make_unique<CChannel>(this, i));
        m_lastUpdate = std::chrono::steady_clock::now();
    }
    ~CAudioSystem() override {
        // Channels go first so their sources drop the sounds' buffers before the sounds delete
        // them, and all of it happens while the context is still current.
        m_channels.clear();
        m_sounds.clear();
        if (m_context) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(m_context);
        }
        if (m_device)
            alcCloseDevice(m_device);
    }

    // Group slots: 0 master, 1 effect, 2 music, 3 3D, 4 interface.
    int GetMasterChannelGroup(IAudioChannelGroup** group) override { return Group(0, group); }
    int GetEffectChannelGroup(IAudioChannelGroup** group) override { return Group(1, group); }
    int Get3DChannelGroup(IAudioChannelGroup** group) override { return Group(3, group); }
    int GetInterfaceChannelGroup(IAudioChannelGroup** group) override { return Group(4, group); }
    int GetMusicChannelGroup(IAudioChannelGroup** group) override { return Group(2, group); }

    // Only the Doppler factor reaches OpenAL here. The distance factor scales the listener
    // position, and rolloff applies to 3D sounds when a channel begins them.
    int Set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale) override {
        m_doppler = dopplerScale;
        m_distanceFactor = distanceFactor;
        m_rolloff = rolloffScale;
        if (m_context)
            alDopplerFactor(dopplerScale);
        return AUDIO_OK;
    }

    int Update() override {
        const auto now = std::chrono::steady_clock::now();
        // Milliseconds since the previous Update; the first Update counts from construction.
        const auto elapsed = static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now - m_lastUpdate).count());
        m_lastUpdate = now;
        // Non-blocking sounds are decoded here, on the calling thread, all of them in one pass.
        for (auto& sound : m_sounds)
            if (sound->GetOpenState() == AUDIO_OPEN_LOADING)
                sound->Decode(HasOutput());
        for (auto& channel : m_channels)
            channel->Poll(elapsed);
        return AUDIO_OK;
    }

    // The last argument is ignored; a sample is decoded whole.
    int CreateSample(const wchar_t* file, uint32_t mode, void*, IAudioSound** sound) override {
        return Create(file, mode, false, sound);
    }
    int CreateStream(const wchar_t* file, uint32_t mode, void*, IAudioSound** sound) override {
        return Create(file, mode, true, sound);
    }

    // Unknown pointers, including sounds already released, return an error. Channels playing the
    // sound are stopped before it is destroyed.
    int ReleaseSound(IAudioSound* sound) override {
        auto it = std::find_if(m_sounds.begin(), m_sounds.end(), [&](const auto& s) { return s.get() == sound; });
        if (it == m_sounds.end())
            return AUDIO_ERR_INVALID;
        for (auto& channel : m_channels)
            if (channel->Plays(sound))
                channel->Stop();
        m_sounds.erase(it);
        return AUDIO_OK;
    }

    int PlaySound(int index, IAudioSound* sound, bool paused, IAudioChannel** channel) override {
        if (channel)
            *channel = nullptr;
        // Only sounds this system created are accepted.
        auto it = std::find_if(m_sounds.begin(), m_sounds.end(), [&](const auto& s) { return s.get() == sound; });
        if (it == m_sounds.end())
            return AUDIO_ERR_INVALID;
        CChannel* target = nullptr;
        // A given index takes that channel even while it is busy, cutting off whatever plays
        // there.
        if (index >= 0) {
            if (index >= kChannelCount)
                return AUDIO_ERR_INVALID;
            target = m_channels[static_cast<size_t>(index)].get();
        } else {
            for (auto& c : m_channels)
                if (c->IsFree()) {
                    target = c.get();
                    break;
                }
        }
        if (!target)
            return AUDIO_ERR_NO_CHANNEL;
        // Every new sound starts in the master group at volume 1, with its loop count taken from
        // its mode.
        target->Begin(it->get(), m_groups[0].get(), paused);
        if (channel)
            *channel = target;
        return AUDIO_OK;
    }

    int GetChannel(int index, IAudioChannel** channel) override {
        if (!channel)
            return AUDIO_ERR_INVALID;
        *channel = nullptr;
        if (index < 0 || index >= kChannelCount)
            return AUDIO_ERR_INVALID;
        *channel = m_channels[static_cast<size_t>(index)].get();
        return AUDIO_OK;
    }

    int Set3DListenerAttributes(int listener, const AUDIO_VECTOR* position, const AUDIO_VECTOR* velocity,
                                const AUDIO_VECTOR* forward, const AUDIO_VECTOR* up) override {
        // Only listener 0 exists.
        if (listener != 0)
            return AUDIO_ERR_INVALID;
        if (m_context) {
            if (position)
                alListener3f(AL_POSITION, position->x * m_distanceFactor, position->y * m_distanceFactor,
                             position->z * m_distanceFactor);
            if (velocity)
                alListener3f(AL_VELOCITY, velocity->x, velocity->y, velocity->z);
            if (forward && up) {
                const ALfloat orientation[6] = {forward->x, forward->y, forward->z, up->x, up->y, up->z};
                alListenerfv(AL_ORIENTATION, orientation);
            }
        }
        return AUDIO_OK;
    }

    int GetChannelCount() const override { return kChannelCount; }
    bool HasOutput() const override { return m_context != nullptr; }

    CGroup* Master() const { return m_groups[0].get(); }
    float Rolloff() const { return m_rolloff; }
    void RefreshGains() {
        for (auto& channel : m_channels)
            channel->ApplyGain();
    }

private:
    // Only called with the constants 0 to 4.
    int Group(int index, IAudioChannelGroup** group) {
        if (!group)
            return AUDIO_ERR_INVALID;
        *group = m_groups[static_cast<size_t>(index)].get();
        return AUDIO_OK;
    }

    // In non-blocking mode only the file's existence is checked and decoding waits for Update.
    // Otherwise the sound is decoded now, and a failed decode returns an error and destroys the
    // sound.
    int Create(const wchar_t* file, uint32_t mode, bool stream, IAudioSound** out) {
        if (!out)
            return AUDIO_ERR_INVALID;
        *out = nullptr;
        if (!file || !*file)
            return AUDIO_ERR_INVALID;
        auto sound = std::make_unique<CSound>(file, mode, stream);
        if (mode & AUDIO_MODE_NONBLOCKING) {
            if (!FileExists(file))
                return AUDIO_ERR_FILE;
        } else {
            sound->Decode(HasOutput());
            if (sound->GetOpenState() != AUDIO_OPEN_READY)
                return AUDIO_ERR_FILE;
        }
        *out = sound.get();
        m_sounds.push_back(std::move(sound));
        return AUDIO_OK;
    }

    ALCdevice* m_device = nullptr;
    ALCcontext* m_context = nullptr;
    std::unique_ptr<CGroup> m_groups[5];
    std::vector<std::unique_ptr<CChannel>> m_channels;
    std::vector<std::unique_ptr<CSound>> m_sounds;
    float m_doppler = 1.f, m_distanceFactor = 1.f, m_rolloff = 1.f;
    std::chrono::steady_clock::time_point m_lastUpdate;
};

// Volume is not clamped here; ApplyGain clamps the final gain at 0.
int CGroup::SetVolume(float volume) {
    m_volume = volume;
    m_system->RefreshGains();
    return AUDIO_OK;
}

int CGroup::SetMute(bool mute) {
    m_mute = mute;
    m_system->RefreshGains();
    return AUDIO_OK;
}

void CChannel::Begin(CSound* sound, CGroup* master, bool paused) {
    // Stop first removes the previous sound's buffers and closes any stream.
    Stop();
    m_sound = sound;
    m_group = master;
    m_volume = 1.f;
    m_paused = paused;
    m_active = true;
    m_sourceStarted = false;
    // A sound created with the normal loop mode repeats for ever.
    m_loops = (sound->GetMode() & AUDIO_MODE_LOOP_NORMAL) ? -1 : 0;
    m_user = nullptr;
    m_position = m_velocity = AUDIO_VECTOR{};
    m_playedMs = 0;
    // The source is created only with output and something playable. A non-3D sound sits at the
    // listener with no rolloff, so it sounds the same wherever the listener is.
    if (m_system->HasOutput() && sound->Playable()) {
        if (!m_source)
            alGenSources(1, &m_source);
        const bool relative = (sound->GetMode() & AUDIO_MODE_3D) == 0;
        alSourcei(m_source, AL_SOURCE_RELATIVE, relative ? AL_TRUE : AL_FALSE);
        alSourcef(m_source, AL_ROLLOFF_FACTOR, relative ? 0.f : m_system->Rolloff());
        alSource3f(m_source, AL_POSITION, 0.f, 0.f, 0.f);
        alSource3f(m_source, AL_VELOCITY, 0.f, 0.f, 0.f);
    }
    ApplyGain();
    if (!paused)
        StartSource();
}

void CChannel::StartSource() {
    if (!m_source || !m_sound || !m_sound->Playable())
        return;
    // The first start queues data; calls after a pause only reach alSourcePlay, which resumes the
    // source.
    if (!m_sourceStarted && m_sound->Streaming()) {
        StartStream();
        m_sourceStarted = true;
    } else if (!m_sourceStarted) {
        alSourcei(m_source, AL_BUFFER, 0);
        // An endless loop uses AL_LOOPING on one buffer. A finite count queues the same buffer
        // loops + 1 times, capped at 64: loops 2 queues three copies, loops 100 queues 64.
        if (m_loops < 0) {
            alSourcei(m_source, AL_LOOPING, AL_TRUE);
            alSourcei(m_source, AL_BUFFER, static_cast<ALint>(m_sound->Buffer()));
        } else {
            alSourcei(m_source, AL_LOOPING, AL_FALSE);
            const int times = std::min(m_loops + 1, kMaxQueuedLoops);
            std::vector<ALuint> queue(static_cast<size_t>(times), m_sound->Buffer());
            alSourceQueueBuffers(m_source, times, queue.data());
        }
        m_sourceStarted = true;
    }
    alSourcePlay(m_source);
}

// Gain is channel times group times master, with master counted once. Channel 0.5 in an effect
// group at 0.8 under a master at 0.5 gives 0.2; a muted group gives 0.
void CChannel::ApplyGain() {
    if (!m_source)
        return;
    float gain = m_volume;
    if (m_group)
        gain *= m_group->Gain();
    if (m_group != m_system->Master())
        gain *= m_system->Master()->Gain();
    alSourcef(m_source, AL_GAIN, std::max(gain, 0.f));
}

void CChannel::Poll(uint32_t elapsedMs) {
    if (!m_sound || !m_active || m_paused)
        return;
    // A sound still loading leaves the channel waiting, active and unstarted.
    if (m_sound->GetOpenState() == AUDIO_OPEN_LOADING)
        return;
    if (m_source && m_sourceStarted) {
        // Processed buffers are refilled before the state is read, so a source that drained can be
        // restarted with new data.
        if (m_streamFile)
            RefillStream();
        ALint state = AL_STOPPED;
        alGetSourcei(m_source, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) {
            ALint queued = 0;
            alGetSourcei(m_source, AL_BUFFERS_QUEUED, &queued);
            if (m_streamFile && queued > 0)
                alSourcePlay(m_source);  // ran dry before the refill: go on
            else
                m_active = false;
        }
        return;
    }
    if (m_sound->GetOpenState() == AUDIO_OPEN_ERROR || !m_sound->Playable()) {
        // Device-less (or undecodable) playing runs on the clock: the sound lasts its length.
        if (m_loops < 0)
            return;
        m_playedMs += elapsedMs;
        // Example: a 1500 ms sound with loops 2 ends after 4500 ms of unpaused Updates.
        if (m_playedMs >= static_cast<uint64_t>(m_sound->GetLengthMs()) * static_cast<uint64_t>(m_loops + 1))
            m_active = false;
    }
}

// Each channel opens its own handle, so several channels can stream the same file at different
// places. If the open fails nothing is queued, and the next Poll finds the source stopped and
// empty and ends the channel.
void CChannel::StartStream() {
    IFileSystem* fs = GetFileSystem();
    m_streamFile = fs ? fs->Open(m_sound->File().c_str(), L"rb") : 0;
    if (!m_streamFile)
        return;
    // Made once per channel and reused by every later stream on it.
    if (!m_streamBuffers[0])
        alGenBuffers(kStreamBuffers, m_streamBuffers);
    m_streamPos = 0;
    m_streamLoopsLeft = m_loops;
    alSourcei(m_source, AL_BUFFER, 0);
    alSourcei(m_source, AL_LOOPING, AL_FALSE);
    // Queues up to three chunks; a short sound may fill fewer.
    for (ALuint buffer : m_streamBuffers) {
        if (!FillStreamBuffer(buffer))
            break;
        alSourceQueueBuffers(m_source, 1, &buffer);
    }
    alSourcePlay(m_source);
}

// Reads the next chunk at dataOffset + m_streamPos. At the end it wraps to the start while loops
// remain, and -1 never counts down. 80000 data bytes arrive as chunks of 32768, 32768 and 14464
// before wrapping or ending.
bool CChannel::FillStreamBuffer(ALuint buffer) {
    const STRU_WAVE_LAYOUT& layout = m_sound->Layout();
    IFileSystem* fs = GetFileSystem();
    if (!fs || !m_streamFile || layout.dataSize == 0)
        return false;
    if (m_streamPos >= layout.dataSize) {
        if (m_streamLoopsLeft == 0)
            return false;
        if (m_streamLoopsLeft > 0)
            --m_streamLoopsLeft;
        m_streamPos = 0;
    }
    const uint32_t want = std::min(kStreamChunk, layout.dataSize - m_streamPos);
    m_streamScratch.resize(want);
    if (fs->Seek(m_streamFile, static_cast<int32_t>(layout.dataOffset + m_streamPos), 0) != 0)
        return false;
    const uint32_t got = fs->Read(m_streamScratch.data(), want, m_streamFile);
    // A read that returns nothing ends the stream.
    if (got == 0)
        return false;
    m_streamPos += got;
    alBufferData(buffer, AlFormat(layout.channels, layout.bits), m_streamScratch.data(), static_cast<ALsizei>(got),
                 layout.rate);
    return true;
}

// Each finished buffer is unqueued and refilled. Once the sound is over, buffers are no longer
// requeued, so the queue shrinks until the source stops and Poll ends the channel.
void CChannel::RefillStream() {
    ALint processed = 0;
    alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_source, 1, &buffer);
        if (FillStreamBuffer(buffer))
            alSourceQueueBuffers(m_source, 1, &buffer);
    }
}

void CChannel::CloseStream() {
    if (!m_streamFile)
        return;
    if (IFileSystem* fs = GetFileSystem())
        fs->Close(m_streamFile);
    m_streamFile = 0;
}

}  // namespace

// The caller owns the system and must free it with ReleaseAudioSystem.
IAudioSystem* CreateAudioSystem() {
    if (g_audioFails)
        return nullptr;
    return new CAudioSystem;
}

// Only systems from CreateAudioSystem may be passed here.
void ReleaseAudioSystem(IAudioSystem* system) { delete static_cast<CAudioSystem*>(system); }

namespace moltra {
// These flags are read when a system is created, so they affect only systems created afterwards;
// the count covers sounds of all systems.
void SetAudioFails(bool fails) { g_audioFails = fails; }
void SetAudioSilent(bool silent) { g_audioSilent = silent; }
int LiveSoundCount() { return g_liveSounds; }
}  // namespace moltra
