#pragma once
// The engine's audio system: sounds (samples and streams), numbered channels that play them, five
// channel groups, 3D attributes, pause, volume and mute. Output goes through OpenAL; when no
// output device opens, everything still runs and keeps its state, only silent.
//
// Non-blocking opens finish in the next Update: until then the sound reports AUDIO_OPEN_LOADING.

#include <cstddef>
#include <cstdint>

// Mode bits of CreateSample / CreateStream.
constexpr uint32_t AUDIO_MODE_LOOP_NORMAL = 0x2;
constexpr uint32_t AUDIO_MODE_2D = 0x8;
constexpr uint32_t AUDIO_MODE_3D = 0x10;
constexpr uint32_t AUDIO_MODE_SOFTWARE = 0x40;
constexpr uint32_t AUDIO_MODE_NONBLOCKING = 0x10000;
constexpr uint32_t AUDIO_MODE_UNICODE = 0x01000000;

// Open state of a sound.
constexpr int AUDIO_OPEN_READY = 0;
constexpr int AUDIO_OPEN_LOADING = 1;
constexpr int AUDIO_OPEN_ERROR = 2;

// Result codes.
constexpr int AUDIO_OK = 0;
constexpr int AUDIO_ERR_INVALID = 1;
constexpr int AUDIO_ERR_NO_CHANNEL = 2;
constexpr int AUDIO_ERR_FILE = 3;

struct AUDIO_VECTOR {
    float x = 0.f, y = 0.f, z = 0.f;
};

class IAudioSound {
public:
    virtual int GetOpenState() const = 0;
    virtual bool IsStream() const = 0;
    virtual uint32_t GetMode() const = 0;
    // Length of the decoded sound in milliseconds (0 while loading or failed).
    virtual uint32_t GetLengthMs() const = 0;
    // Sample bytes held in memory: a sample holds all of them, a stream none (its channels read the
    // file as they play).
    virtual size_t GetLoadedBytes() const = 0;

protected:
    virtual ~IAudioSound() = default;
};

class IAudioChannelGroup {
public:
    virtual int SetVolume(float volume) = 0;
    virtual int GetVolume(float* volume) const = 0;
    virtual int SetMute(bool mute) = 0;
    virtual int GetMute(bool* mute) const = 0;

protected:
    virtual ~IAudioChannelGroup() = default;
};

class IAudioChannel {
public:
    virtual int Stop() = 0;
    virtual int SetPaused(bool paused) = 0;
    virtual int GetPaused(bool* paused) const = 0;
    virtual int SetVolume(float volume) = 0;
    virtual int GetVolume(float* volume) const = 0;
    virtual int SetChannelGroup(IAudioChannelGroup* group) = 0;
    virtual int GetChannelGroup(IAudioChannelGroup** group) const = 0;
    virtual int Set3DAttributes(const AUDIO_VECTOR* position, const AUDIO_VECTOR* velocity) = 0;
    virtual int Get3DAttributes(AUDIO_VECTOR* position, AUDIO_VECTOR* velocity) const = 0;
    virtual int Set3DMinMaxDistance(float minDistance, float maxDistance) = 0;
    virtual int Get3DMinMaxDistance(float* minDistance, float* maxDistance) const = 0;
    virtual int IsPlaying(bool* playing) const = 0;
    virtual int GetIndex(int* index) const = 0;
    // 0 plays once, n plays n + 1 times, -1 loops until stopped.
    virtual int SetLoopCount(int loops) = 0;
    virtual int GetLoopCount(int* loops) const = 0;
    virtual int SetUserData(void* data) = 0;
    virtual int GetUserData(void** data) const = 0;
    // The sound the channel plays now (null when free).
    virtual IAudioSound* GetCurrentSound() const = 0;

protected:
    virtual ~IAudioChannel() = default;
};

class IAudioSystem {
public:
    // The five channel groups, in this order.
    virtual int GetMasterChannelGroup(IAudioChannelGroup** group) = 0;
    virtual int GetEffectChannelGroup(IAudioChannelGroup** group) = 0;
    virtual int Get3DChannelGroup(IAudioChannelGroup** group) = 0;
    virtual int GetInterfaceChannelGroup(IAudioChannelGroup** group) = 0;
    virtual int GetMusicChannelGroup(IAudioChannelGroup** group) = 0;

    virtual int Set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale) = 0;
    virtual int Update() = 0;
    // The file is a game file name (read through the game's file system). Without the
    // non-blocking bit the sound is decoded at once.
    virtual int CreateSample(const wchar_t* file, uint32_t mode, void* extraInfo, IAudioSound** sound) = 0;
    virtual int CreateStream(const wchar_t* file, uint32_t mode, void* extraInfo, IAudioSound** sound) = 0;
    virtual int ReleaseSound(IAudioSound* sound) = 0;
    // index -1 takes any free channel.
    virtual int PlaySound(int index, IAudioSound* sound, bool paused, IAudioChannel** channel) = 0;
    virtual int GetChannel(int index, IAudioChannel** channel) = 0;
    virtual int Set3DListenerAttributes(int listener, const AUDIO_VECTOR* position, const AUDIO_VECTOR* velocity,
                                        const AUDIO_VECTOR* forward, const AUDIO_VECTOR* up) = 0;
    virtual int GetChannelCount() const = 0;
    // Whether a real output device is open.
    virtual bool HasOutput() const = 0;

protected:
    virtual ~IAudioSystem() = default;
};

// The audio system, or null when it cannot be made (moltra::SetAudioFails).
IAudioSystem* CreateAudioSystem();
void ReleaseAudioSystem(IAudioSystem* system);

namespace moltra {
// Tests: make the next CreateAudioSystem calls fail (true) or succeed.
void SetAudioFails(bool fails);
// Tests: open no output device even where one exists.
void SetAudioSilent(bool silent);
// Sounds that exist now (made and not released), over all audio systems.
int LiveSoundCount();
}  // namespace moltra
