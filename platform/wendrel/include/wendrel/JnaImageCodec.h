#pragma once
// The toolkit's image codec with the game's JNA pictures ("pic/item/NN.JNA": a JPEG colour stream
// and an alpha plane). JNA data is decoded here; every other format goes to the toolkit's default
// codec, which this codec loads and owns.
#include <cstddef>
#include <cstdint>

#include <CEGUI/ImageCodec.h>

namespace CEGUI {
class DynamicModule;
}

namespace wendrel {

class CJnaImageCodec : public CEGUI::ImageCodec {
public:
    // Largest picture taken, in pixels a side: a game icon sheet is a few hundred.
    static constexpr uint32_t kMaxSide = 4096;

    // Loads the toolkit's default codec for the other formats; throws CEGUI::Exception when it
    // cannot be loaded.
    CJnaImageCodec();
    ~CJnaImageCodec() override;
    CJnaImageCodec(const CJnaImageCodec&) = delete;
    CJnaImageCodec& operator=(const CJnaImageCodec&) = delete;

    CEGUI::Texture* load(const CEGUI::RawDataContainer& data, CEGUI::Texture* result) override;

    // The JNA signature at the start of data.
    static bool IsJna(const uint8_t* data, size_t size);

private:
    CEGUI::Texture* LoadJna(const uint8_t* data, size_t size, CEGUI::Texture* result);

    CEGUI::DynamicModule* m_pModule = nullptr;
    CEGUI::ImageCodec* m_pFallback = nullptr;
};

// Makes the running toolkit system decode with a CJnaImageCodec; RemoveJnaImageCodec deletes it
// once the system is gone (the system only borrows it).
void InstallJnaImageCodec();
void RemoveJnaImageCodec();

}  // namespace wendrel
