// Makers of the desktop controls by kind (menus and forms are made by the toolkit itself).
#pragma once

#include <memory>

#include "platform/wx/parts/wx_part_widget.hpp"

namespace sora {

// Buttons, labels, check boxes, edit boxes, lists, combo boxes, bars and
// radio groups.
std::unique_ptr<WxPartWidget> MakeInputControl(WidgetKind kind, WxPartToolkit& toolkit, PartWidget* owner,
                                               wxWindow* container);
// Images, animation boxes, panels, scroll boxes, tab pages, trees, grids,
// track boxes, splitters and browsers.
std::unique_ptr<WxPartWidget> MakeViewControl(WidgetKind kind, WxPartToolkit& toolkit, PartWidget* owner,
                                              wxWindow* container);

// A web view when the toolkit can make one, else wx's HTML window.
std::unique_ptr<WxPartWidget> MakeBrowserControl(WxPartToolkit& toolkit, PartWidget* owner, wxWindow* container);

}  // namespace sora
