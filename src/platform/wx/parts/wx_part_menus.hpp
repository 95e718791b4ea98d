// WxMenuWidget: entries of the main menu bar, their items, pop-up menus and their items.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <wx/bitmap.h>

#include "platform/wx/parts/wx_part_widget.hpp"

class wxMenu;

namespace sora {

// A menu item keeps its own state; the wx menus are rebuilt from the items
// whenever one changes, so an item can gain children, become a separator,
// be hidden or take a check mark at any time.
class WxMenuWidget final : public WxPartWidget {
 public:
  // kind Popup: a pop-up menu of its own.  kind Menu: an entry of the main
  // menu bar (owner: the mothership) or an item under a menu item or a
  // pop-up menu (owner: that widget).
  WxMenuWidget(WidgetKind kind, WxPartToolkit& toolkit, PartWidget* owner);
  ~WxMenuWidget() override;

  // A pop-up menu's wx menu (null for items).
  wxMenu* Menu() const { return menu_; }
  int Id() const { return id_; }
  const std::vector<WxMenuWidget*>& Children() const { return children_; }
  // The caption with its shortcut, as wx shows it.
  wxString Label() const;

  WidgetRect Bounds() const override { return {}; }
  void SetBounds(const WidgetRect&) override {}
  bool SetParent(PartWidget* parent) override { return parent == Parent(); }
  bool Visible() const override { return visible_; }
  void SetVisible(bool shown) override;
  bool Enabled() const override { return enabled_; }
  void SetEnabled(bool enabled) override;
  std::string Text() const override { return text_; }
  void SetText(std::string_view text) override;
  bool Checked() const override { return checked_; }
  void SetChecked(bool checked) override;
  bool SetShortcut(std::string_view text) override;
  void ClearContent() override { SetText(""); }
  // The item's picture, shown beside its caption (not on checked items,
  // which show their mark there).
  void SetPicture(int width, int height, const std::uint32_t* argb) override;

  // Fills a wx menu with the shown items under `owner`.
  static void Fill(wxMenu& menu, const std::vector<WxMenuWidget*>& items);

 private:
  // Rebuilds the menu this item shows in (the bar, or its pop-up menu).
  void Rebuild();

  WxMenuWidget* owner_ = nullptr;  // null: an entry of the bar, or a pop-up menu
  std::vector<WxMenuWidget*> children_;
  wxMenu* menu_ = nullptr;  // pop-up menus only
  int id_;
  std::string text_;
  bool visible_ = true;
  bool enabled_ = true;
  bool checked_ = false;
  bool checkable_ = false;  // once checked, the item keeps a check mark's place
  wxBitmap picture_;
};

}  // namespace sora
