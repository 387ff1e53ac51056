#pragma once
// The older toolkit's class names for the CEGUI 0.8 widgets that stand in for them, so that
// window code can keep the names it was written with. Methods are CEGUI 0.8's.
#include <CEGUI/CEGUI.h>

namespace CEGUI {
using CWindow = Window;
using CPushButton = PushButton;
using CRadioButton = RadioButton;
using CCheckbox = ToggleButton;
using CEditbox = Editbox;
using CMultiLineEditbox = MultiLineEditbox;
using CListbox = Listbox;
using CListboxItem = ListboxItem;
using CListboxTextItem = ListboxTextItem;
using CMultiColumnList = MultiColumnList;
using CCombobox = Combobox;
using CProgressBar = ProgressBar;
using CScrollbar = Scrollbar;
using CSlider = Slider;
using CSpinner = Spinner;
using CTabControl = TabControl;
using CScrollablePane = ScrollablePane;
using CTooltip = Tooltip;
using CFrameWindow = FrameWindow;
using CTreeControl = Tree;
using CTreeItem = TreeItem;
using CMouseCursor = MouseCursor;
using CFont = Font;
using CImage = Image;
using CColorRect = ColourRect;
using Color = Colour;
}  // namespace CEGUI
