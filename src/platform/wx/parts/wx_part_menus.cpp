// Menu items and pop-up menus: their state, and the wx menus rebuilt from it.
#include "platform/wx/parts/wx_part_menus.hpp"

#include <algorithm>

#include <wx/accel.h>
#include <wx/arrstr.h>
#include <wx/log.h>
#include <wx/menu.h>

#ifdef SORA_HAVE_GTK3
#include <gtk/gtk.h>
#endif

#include "platform/wx/parts/wx_part_toolkit.hpp"
#include "platform/wx/parts/wx_part_windows.hpp"
#include "platform/wx/wx_text.hpp"

namespace sora {

// Only a pop-up menu gets a wx menu of its own. Every other item is attached either under another
// menu widget or as an entry of the bar. Each widget takes a fresh wx command id.
WxMenuWidget::WxMenuWidget(WidgetKind kind, WxPartToolkit& toolkit, PartWidget* owner)
    : WxPartWidget(kind, toolkit, kind == WidgetKind::Popup ? nullptr : owner), id_(wxWindow::NewControlId()) {
  // A pop-up is not added to the toolkit's id map or to the bar's entries, and it is not rebuilt
  // here. Its wx menu stays empty until an item is made under it.
  if (kind == WidgetKind::Popup) {
    menu_ = new wxMenu;
    return;
  }
  // owner_ is set only when the owner is itself a menu widget. Any other owner, such as the
  // mothership, makes this item an entry of the main menu bar.
  owner_ = dynamic_cast<WxMenuWidget*>(owner);
  if (owner_) owner_->children_.push_back(this);
  else toolkit.BarEntries().push_back(this);
  // Registering by id lets the frame's menu handler find this item when it is clicked.
  toolkit.AddMenuItem(id_, this);
  Rebuild();
}

WxMenuWidget::~WxMenuWidget() {
  // After the toolkit's destructor has run, the shared flag is false. At that point the bar, the
  // entry list and the id map may no longer exist, so nothing below may touch them.
  if (!*Toolkit().Alive()) return;  // the toolkit, its bar and its maps have gone
  Toolkit().RemoveMenuItem(id_);
  // Children are not deleted here, only orphaned. An orphan's later Rebuild finds that its root is
  // not a bar entry, so it returns without showing anything.
  for (WxMenuWidget* child : children_) child->owner_ = nullptr;
  children_.clear();
  if (Kind() == WidgetKind::Popup) {
    delete menu_;
    return;
  }
  // The item is removed from whichever list holds it: its owner's children or the bar's entries.
  std::vector<WxMenuWidget*>& siblings = owner_ ? owner_->children_ : Toolkit().BarEntries();
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  if (owner_) owner_->Rebuild();
  else Toolkit().RebuildMenuBar();
}

// Joins the caption and the shortcut with a tab, which wx reads as the accelerator text. For
// example, "Open" with shortcut "Ctrl+O" becomes "Open\tCtrl+O". An empty result is replaced by a
// single space.
wxString WxMenuWidget::Label() const {
  wxString label = ToWx(text_);
  if (!Shortcut().empty()) label += "\t" + ToWx(Shortcut());
  return label.empty() ? wxString(" ") : label;
}

// Recursive: a hidden item is skipped together with everything under it. The text "-" makes a
// separator even when the item has children.
void WxMenuWidget::Fill(wxMenu& menu, const std::vector<WxMenuWidget*>& items) {
  for (const WxMenuWidget* item : items) {
    if (!item->visible_) continue;
    if (item->text_ == "-") {
      menu.AppendSeparator();
      continue;
    }
    // An item becomes a submenu only if at least one of its children is visible. If all its
    // children are hidden, it is appended as a plain item.
    const bool branch = std::any_of(item->children_.begin(), item->children_.end(),
                                    [](const WxMenuWidget* child) { return child->visible_; });
    if (branch) {
      auto* sub = new wxMenu;
      Fill(*sub, item->children_);
      menu.Append(item->id_, item->Label(), sub);
    } else {
      auto* added = new wxMenuItem(&menu, item->id_, item->Label(), wxString(),
                                   item->checkable_ ? wxITEM_CHECK : wxITEM_NORMAL);
      if (!item->checkable_ && item->picture_.IsOk()) added->SetBitmap(item->picture_);
      menu.Append(added);
      if (item->checkable_) added->Check(item->checked_);
    }
    // Enabling by id covers plain items and submenu entries alike.
    menu.Enable(item->id_, item->enabled_);
  }
}

// Walks owner_ up to the topmost widget. A pop-up is refilled in place, while the bar is rebuilt
// whole, even if only one item deep inside it changed.
void WxMenuWidget::Rebuild() {
  const WxMenuWidget* root = this;
  while (root->owner_) root = root->owner_;
  if (root->Kind() == WidgetKind::Popup) {
    wxMenu& menu = *root->menu_;
    while (menu.GetMenuItemCount() > 0) menu.Destroy(menu.FindItemByPosition(0));
    Fill(menu, root->children_);
    return;
  }
  // An item orphaned by its menu's destruction shows nowhere.
  if (std::find(Toolkit().BarEntries().begin(), Toolkit().BarEntries().end(), root) == Toolkit().BarEntries().end())
    return;
  Toolkit().RebuildMenuBar();
}

void WxMenuWidget::SetPicture(int width, int height, const std::uint32_t* argb) {
  // A zero or negative width or height gives a null bitmap, which takes the picture away.
  picture_ = width > 0 && height > 0 ? ToWxBitmap(width, height, argb) : wxBitmap();
#ifdef SORA_HAVE_GTK3
  // GTK hides the pictures of menu items unless told to show them.
  if (picture_.IsOk()) g_object_set(gtk_settings_get_default(), "gtk-menu-images", TRUE, nullptr);
#endif
  Rebuild();
}

void WxMenuWidget::SetVisible(bool shown) {
  visible_ = shown;
  Rebuild();
}

void WxMenuWidget::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Rebuild();
}

void WxMenuWidget::SetText(std::string_view text) {
  text_ = text;
  Rebuild();
}

void WxMenuWidget::SetChecked(bool checked) {
  checked_ = checked;
  // Checkability only grows: checking an item makes it checkable, and unchecking it later keeps
  // the check-mark style.
  checkable_ = checkable_ || checked;
  Rebuild();
}

// A shortcut wx cannot read is refused; an empty one removes it.
bool WxMenuWidget::SetShortcut(std::string_view text) {
  if (!text.empty()) {
    // wx passes over modifier names it does not know; they are refused here.
    const wxString shortcut = ToWx(text);
    // Splits on '+' with no escape character. For example, "Ctrl+Shift+S" gives Ctrl, Shift, S,
    // and every piece before the last must be one of the three accepted modifier names.
    wxArrayString parts = wxSplit(shortcut, '+', '\0');
    // Drops the key itself so only the modifiers are checked. "F5" leaves nothing to check.
    // "Ctrl++" splits into "Ctrl", "", "", and the empty middle piece is refused.
    parts.pop_back();
    for (const wxString& part : parts)
      if (!part.IsSameAs("Ctrl", false) && !part.IsSameAs("Shift", false) && !part.IsSameAs("Alt", false))
        return false;
    // Silences the log message wx would otherwise raise when FromString fails.
    wxLogNull quiet;
    wxAcceleratorEntry entry;
    if (!entry.FromString(shortcut)) return false;
  }
  // The shortcut is stored only after it has passed both checks, so a refused one leaves the old
  // shortcut in place.
  PartWidget::SetShortcut(text);
  Rebuild();
  return true;
}

}  // namespace sora
