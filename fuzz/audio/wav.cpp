// WAV files of the audio layer: each input is opened as a sample (decoded whole) and as a stream
// (read where its samples lie), played for a few updates over OpenAL's silent output, and released.
#include <cstdint>
#include <cstdlib>

#include "FuzzFiles.h"
#include "moltra/AudioSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static IAudioSystem* audio = [] {
        setenv("ALSOFT_DRIVERS", "null", 0);
        return CreateAudioSystem();
    }();
    if (!audio || size > (1u << 20))
        return 0;
    ombrel_fuzz::WriteInput("sound/fuzz.wav", data, size);
    for (bool stream : {false, true}) {
        IAudioSound* sound = nullptr;
        const uint32_t mode = AUDIO_MODE_2D | ((size & 1) ? AUDIO_MODE_LOOP_NORMAL : 0);
        const int rc = stream ? audio->CreateStream(L"sound/fuzz.wav", mode, nullptr, &sound)
                              : audio->CreateSample(L"sound/fuzz.wav", mode, nullptr, &sound);
        if (rc != AUDIO_OK || !sound)
            continue;
        sound->GetLengthMs();
        IAudioChannel* channel = nullptr;
        if (sound->GetOpenState() == AUDIO_OPEN_READY && audio->PlaySound(-1, sound, false, &channel) == AUDIO_OK) {
            for (int i = 0; i < 4; ++i)
                audio->Update();
            if (channel)
                channel->Stop();
        }
        audio->Update();
        audio->ReleaseSound(sound);
    }
    return 0;
}
