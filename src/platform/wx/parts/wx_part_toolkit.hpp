// WxPartToolkit: the desktop's controls for parts, with the main frame as the mothership.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include <wx/font.h>
#include <wx/weakref.h>

#include "platform/part_widget.hpp"

class wxWindow;

namespace sora {

class MainFrame;
class WxMenuWidget;
class WxPartWidget;

class WxPartToolkit final : public PartToolkit {
 public:
  explicit WxPartToolkit(MainFrame& frame);
  // Destroys the top-level windows of forms still open; the controls the
  // part model still holds then no longer touch wx.
  ~WxPartToolkit() override;
  WxPartToolkit(const WxPartToolkit&) = delete;
  WxPartToolkit& operator=(const WxPartToolkit&) = delete;

  PartWidget& Mothership() override;
  std::unique_ptr<PartWidget> Create(WidgetKind kind, PartWidget* owner) override;
  int TextWidth(const WidgetFont& font, std::string_view text) const override;

  // Shared with every control: false once the toolkit has gone.
  const std::shared_ptr<bool>& Alive() const { return alive_; }
  // A top-level window the toolkit closes when it goes.
  void AddTopLevel(wxWindow* window);
  MainFrame& Frame() const { return frame_; }
  // The wx font of a part's font.  Parts mostly share one font, and making a
  // wx font asks the font system each time, so the last one is kept.
  const wxFont& FontOf(const WidgetFont& font) const;

  // The entries of the main menu bar in order, and every menu item by its
  // command id (clicks on the frames are looked up there).
  std::vector<WxMenuWidget*>& BarEntries() { return bar_entries_; }
  void AddMenuItem(int id, WxMenuWidget* item) { menu_items_[id] = item; }
  void RemoveMenuItem(int id) { menu_items_.erase(id); }
  void RebuildMenuBar();
  // Binds menu clicks on a frame to the items' Click notices.
  void BindMenuClicks(wxWindow& frame);

 private:
  MainFrame& frame_;
  std::shared_ptr<bool> alive_;
  std::vector<wxWeakRef<wxWindow>> top_levels_;
  std::vector<WxMenuWidget*> bar_entries_;
  std::unordered_map<int, WxMenuWidget*> menu_items_;
  mutable WidgetFont last_font_;
  mutable wxFont last_wx_font_;
  std::unique_ptr<WxPartWidget> mothership_;
};

}  // namespace sora
