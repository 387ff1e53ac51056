/*
 * Declares a pure interface, with every method abstract, through which script bindings hand scene
 * work to the interface manager. Most calls carry a due or start time as their last argument, or
 * as their first in StartScreenEffect. Texts, pictures and window names are passed as std::wstring
 * by value, so each call receives its own copies. ShowFormatText and ShowFormatText2 instead take
 * narrow char pointers.
 */
#pragma once
#include <cstdint>
#include <string>

// The operations through which Lua story scripts queue timed items and start playback.
class ILuaScript {
public:
    // Unlike most calls it takes no time argument. The guide is identified by a key and a step.
    virtual void StartGuide(uint8_t key, uint8_t step, std::wstring frameName, int32_t left, int32_t top,
                            int32_t width, int32_t height, std::wstring tipText, uint8_t kind,
                            int32_t itemTypeId, int32_t particleId, std::wstring targetWindow) = 0;
    virtual void BeginScriptScene() = 0;
    virtual void NotifyGameScript() = 0;
    virtual void FocusMapCell(uint16_t speed, int32_t cellX, int32_t cellY, uint32_t due) = 0;
    virtual void StartScreenFade(int32_t fadeIn, int32_t hold, int32_t fadeOut, uint32_t start) = 0;
    virtual void StartScreenBars(int32_t closing, int32_t hold, int32_t opening, uint32_t start) = 0;
    virtual void StartScreenEffect(uint32_t start, int32_t hold, int32_t topHeight, int32_t bottomHeight) = 0;
    // Takes two sets of picture coordinates, x800/y800 and x1024/y1024, with separate fade timings
    // for the background and the picture.
    virtual void AddScriptPicture(uint16_t backWidth, uint16_t backHeight, std::wstring backPicture,
                                  uint16_t picWidth, uint16_t picHeight, uint16_t x800, uint16_t y800,
                                  uint16_t x1024, uint16_t y1024, std::wstring picture, uint8_t revealMode,
                                  int32_t stepTime, uint16_t stepSize, int32_t backFadeIn, int32_t hold,
                                  int32_t backFadeOut, int32_t picFadeOut, uint32_t start) = 0;
    virtual void ShowScriptText(uint16_t backWidth, uint16_t backHeight, std::wstring backPicture,
                                uint16_t textLeft, uint16_t textTop, std::wstring text, std::wstring fontName,
                                int16_t dwell, uint8_t newPage, uint8_t heroSpeaks, std::wstring speaker,
                                int32_t colour, std::wstring portrait, int32_t portraitLeft, int32_t portraitTop,
                                std::wstring panel, uint32_t due) = 0;
    // The texture arrives as a uintptr_t, so the caller passes an opaque pointer or handle value.
    virtual void SetScreenTexture(uint16_t width, uint16_t height, uintptr_t texture) = 0;
    virtual void AddScriptItem(int32_t command, uint16_t actor, int32_t x, int32_t y, uint8_t speed,
                               uint32_t due) = 0;
    virtual void AddTimedEvent(uint16_t actor, uint32_t due) = 0;
    virtual void AddTimedRecord(uint16_t actor, int32_t a, int32_t b, uint8_t d, int16_t c, uint8_t e,
                                uint32_t due) = 0;
    virtual void ShowFormatText(uint16_t actor, const char* text, uint32_t due) = 0;
    virtual void AddTimedRecord2(uint16_t actor, int32_t kind, uint8_t a, int32_t b, int32_t c, uint32_t due) = 0;
    virtual void AddTimedRecord3(int16_t value, uint16_t taskId, uint32_t due) = 0;
    virtual void AddUnitRecord(int32_t a, int32_t b, uint8_t c, uint8_t d, uint8_t kind, uint32_t due) = 0;
    virtual void AddTimedRecord4(int32_t a, int32_t b, uint8_t value, uint32_t due) = 0;
    virtual void CreateScriptSceneObj(int32_t modelId, int32_t placement, int32_t x, int32_t y, uint32_t due) = 0;
    virtual void ShowFormatText2(const char* text, uint32_t due) = 0;
    virtual void SortScriptLists() = 0;
    virtual void SetScriptError(std::wstring text) = 0;
    virtual void AddByteKeyedEvent(uint8_t routeKey, uint32_t due) = 0;

protected:
    // As in IGuiMgr, the protected destructor keeps deletion away from anyone holding only this
    // interface pointer.
    ~ILuaScript() = default;
};
