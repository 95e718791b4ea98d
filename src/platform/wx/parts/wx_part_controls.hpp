// Makers of the desktop controls by kind (menus and forms are made by the toolkit itself).
#pragma once

#include <memory>
#include <optional>
#include <string>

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

// The web view's module: its file name, and the maker it exports (a new web
// view widget, or null when the toolkit has no web engine).
inline constexpr const char* kWebViewModule = "soramoku-webview.so";
inline constexpr const char* kWebBrowserMakerName = "SoraMakeWebBrowser";
using WebBrowserMaker = WxPartWidget* (*)(WxPartToolkit& toolkit, PartWidget* owner, wxWindow* container);

// A page opened from a file is its bytes, in the file's own encoding (a
// view may not have known it).
std::optional<std::string> PageFileBytes(const wxString& location);

}  // namespace sora
