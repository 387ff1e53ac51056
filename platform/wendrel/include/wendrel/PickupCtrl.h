#pragma once
// Pickup slot: the one window that carries a dragged item's image under the mouse cursor, with a
// record of what is carried and where it came from. Window type "GameLook/PickupCtrl".
#include <cstdint>

#include <CEGUI/EventArgs.h>
#include <CEGUI/Rect.h>
#include <CEGUI/Window.h>

namespace CEGUI {

struct STRU_PICKUP_INFO {
    int32_t container = 255;   // bag id the thing came from, 255 none
    int32_t index = -1;        // position inside it, -1 none
    String text;               // caller's text, or the image file of an image pickup
    int32_t owner = 0;         // caller's value (a pet's index for container 220)
    uint32_t kind = 0;         // what is carried; 0 nothing
    Window* source = nullptr;  // where it goes back on Restore
    int32_t count = 0;         // part of a stack
    uint16_t objectId = 0;
};

// Fired on the source window by CPickupCtrl::Restore.
class PickupEventArgs : public WindowEventArgs {
public:
    PickupEventArgs(Window* source, const STRU_PICKUP_INFO& info)
        : WindowEventArgs(source), info(info) {}
    STRU_PICKUP_INFO info;
};

class CPickupCtrl : public Window {
public:
    static const String WidgetTypeName;       // "Wendrel/PickupCtrl"
    static const String EventNamespace;
    static const String EventPickupRestore;   // "PickupRestore", fired on the source window

    CPickupCtrl(const String& type, const String& name);

    void SetPickupInfo(const STRU_PICKUP_INFO& info) { m_info = info; }
    STRU_PICKUP_INFO& GetPickupInfo() { return m_info; }
    const STRU_PICKUP_INFO& GetPickupInfo() const { return m_info; }

    // The image carried and the part of its file it shows (pixels of the file).
    void SetImage(const Image* image, const Rectf& imageArea);
    const Image* GetImage() const { return m_image; }
    const Rectf& GetImageArea() const { return m_imageArea; }

    // The carried thing returns: EventPickupRestore on the source window (when any), then the
    // record is emptied, the image cleared and the slot hidden.
    void Restore();

protected:
    void populateGeometryBuffer() override;

private:
    STRU_PICKUP_INFO m_info;
    const Image* m_image = nullptr;
    Rectf m_imageArea;
};

}  // namespace CEGUI
