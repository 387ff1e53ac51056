/*
 * Registers the toolkit's widget classes with CEGUI's factory manager and gives each an alias
 * under the GameLook name layouts use.
 */
#include "wendrel/Wendrel.h"

#include <CEGUI/TplWindowFactory.h>
#include <CEGUI/WindowFactoryManager.h>

namespace wendrel {

namespace {

template <typename T>
void AddType(const char* gameLookName) {
    CEGUI::WindowFactoryManager& wfm = CEGUI::WindowFactoryManager::getSingleton();
    // The factory is added only when missing, so a second RegisterWidgetTypes call does not add
    // the same factory again; the alias is set either way.
    if (!wfm.isFactoryPresent(T::WidgetTypeName))
        CEGUI::WindowFactoryManager::addFactory<CEGUI::TplWindowFactory<T>>();
    // Layouts name them by the look's family, as the other GameLook types.
    wfm.addWindowTypeAlias(gameLookName, T::WidgetTypeName);
}

}  // namespace

void RegisterWidgetTypes() {
    AddType<CEGUI::CPickupCtrl>("GameLook/PickupCtrl");
    AddType<CEGUI::CRichEdit>("GameLook/RichEdit");
    AddType<CEGUI::CToolWindow>("GameLook/ToolWindow");
    AddType<CEGUI::CMenuBase>("GameLook/MenuBase");
    AddType<CEGUI::CPopupMenu>("GameLook/PopupMenu");
    AddType<CEGUI::CEffectFrame>("GameLook/EffectFrame");
}

}  // namespace wendrel
