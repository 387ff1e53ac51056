/*
 * Provides a window that shows an image carried by the pointer and hands the pick-up back to its
 * source. SetImage and Restore change its state and invalidate it, so populateGeometryBuffer
 * redraws. Restore also hides the window and fires PickupRestore on the source window with the
 * carried info.
 */
#include "wendrel/PickupCtrl.h"

#include <CEGUI/GeometryBuffer.h>
#include <CEGUI/Image.h>

namespace CEGUI {

const String CPickupCtrl::WidgetTypeName("Wendrel/PickupCtrl");
const String CPickupCtrl::EventNamespace("PickupCtrl");
const String CPickupCtrl::EventPickupRestore("PickupRestore");

CPickupCtrl::CPickupCtrl(const String& type, const String& name) : Window(type, name) {
    // The carried image must never take the click meant for the window under it.
    setMousePassThroughEnabled(true);
    setAlwaysOnTop(true);
}

void CPickupCtrl::SetImage(const Image* image, const Rectf& imageArea) {
    m_image = image;
    m_imageArea = imageArea;
    invalidate();
}

void CPickupCtrl::Restore() {
    // The info is copied and the control cleared first, so the control is already empty and hidden
    // when the source's handlers run.
    const STRU_PICKUP_INFO carried = m_info;
    m_info = STRU_PICKUP_INFO();
    m_image = nullptr;
    m_imageArea = Rectf();
    setVisible(false);
    invalidate();
    if (carried.source) {
        PickupEventArgs args(carried.source, carried);
        carried.source->fireEvent(EventPickupRestore, args, EventNamespace);
    }
}

void CPickupCtrl::populateGeometryBuffer() {
    if (!m_image) return;
    const Sizef size = getPixelSize();
    // The image fills the whole window at its effective alpha, tinted white so its colours stay
    // unchanged.
    m_image->render(*d_geometry, Rectf(Vector2f(0, 0), size), nullptr,
                    ColourRect(Colour(1.0f, 1.0f, 1.0f, getEffectiveAlpha())));
}

}  // namespace CEGUI
