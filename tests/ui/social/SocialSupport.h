#pragma once
// What the social window tests share: choosing a combo-box entry or a list row the way the toolkit
// reports it, and reading a widget's text.
#include <string>

#include <CEGUI/CEGUI.h>

#include "Testbed.h"
#include "wnd/GuiText.h"

namespace social_test {

inline void ChooseEntry(CEGUI::Window* window, size_t index) {
    auto* box = dynamic_cast<CEGUI::Combobox*>(window);
    ASSERT_NE(box, nullptr);
    ASSERT_LT(index, box->getItemCount());
    box->clearAllSelections();
    box->setItemSelectState(index, true);
    CEGUI::WindowEventArgs args(box);
    box->fireEvent(CEGUI::Combobox::EventListSelectionAccepted, args, CEGUI::Combobox::EventNamespace);
}

inline std::vector<std::wstring> Entries(CEGUI::Window* window) {
    std::vector<std::wstring> out;
    if (auto* box = dynamic_cast<CEGUI::Combobox*>(window))
        for (size_t i = 0; i < box->getItemCount(); ++i)
            out.push_back(FromGuiString(box->getListboxItemFromIndex(i)->getText()));
    return out;
}

inline void ChooseRow(CEGUI::Window* window, unsigned row) {
    auto* list = dynamic_cast<CEGUI::MultiColumnList*>(window);
    ASSERT_NE(list, nullptr);
    ASSERT_LT(row, list->getRowCount());
    list->setItemSelectState(CEGUI::MCLGridRef(row, 0), true);
}

inline std::wstring Text(CTestbed& tb, const std::string& path) {
    CEGUI::Window* window = tb.Window(path);
    return window ? FromGuiString(window->getText()) : L"<missing>";
}

}  // namespace social_test
