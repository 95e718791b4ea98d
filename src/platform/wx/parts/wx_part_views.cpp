// Pictures, panels, scroll boxes, tab pages, trees, grids, track boxes and splitters on wx windows.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/treectrl.h>

#ifdef SORA_HAVE_GTK3
#include <gtk/gtk.h>
#endif

#include "platform/wx/parts/wx_part_controls.hpp"
#include "platform/wx/parts/wx_part_windows.hpp"
#include "platform/wx/wx_text.hpp"

namespace sora {
namespace {

// Image and animation boxes.
class PictureWidget final : public WxPartWidget {
 public:
  // Image and animation boxes share one picture window. Only an animation box also reports the
  // pointer entering and leaving.
  PictureWidget(WidgetKind kind, WxPartToolkit& toolkit, PartWidget* owner, wxWindow* container)
      : WxPartWidget(kind, toolkit, owner) {
    auto* picture = new PictureWindow(container);
    Attach(picture, kNoticeClick | kNoticeDoubleClick | kNoticeMouse);
    // An animation box plays its sound and runs in hover mode while the
    // pointer is over it.
    if (kind != WidgetKind::Anime) return;
    // The Present() flag is captured by value, so a late event does not report through a widget
    // whose flag is no longer set.
    picture->Bind(wxEVT_ENTER_WINDOW, [this, present = Present()](wxMouseEvent& event) {
      if (*present) Report(WidgetNotice::PointerEnter);
      event.Skip();
    });
    picture->Bind(wxEVT_LEAVE_WINDOW, [this, present = Present()](wxMouseEvent& event) {
      if (*present) Report(WidgetNotice::PointerLeave);
      event.Skip();
    });
  }
  // The base records every mode, but only mode 1 turns on the button look; any other value turns
  // it off.
  void SetButtonMode(int mode) override {
    PartWidget::SetButtonMode(mode);
    // The cast relies on Window() being the PictureWindow attached in the constructor. A null
    // window is passed over.
    if (auto* picture = static_cast<PictureWindow*>(Window())) picture->SetButtonLook(mode == 1);
  }
  void SetPicture(int width, int height, const std::uint32_t* argb) override {
    if (auto* picture = static_cast<PictureWindow*>(Window())) picture->SetPicture(width, height, argb);
  }
  void SetStretch(bool stretch) override {
    PartWidget::SetStretch(stretch);
    if (auto* picture = static_cast<PictureWindow*>(Window())) picture->SetStretch(stretch);
  }
  // A 0-by-0 picture clears whatever the box showed.
  void ClearContent() override { SetPicture(0, 0, nullptr); }
};

class PanelWidget final : public WxPartWidget {
 public:
  PanelWidget(WxPartToolkit& toolkit, PartWidget* owner, wxWindow* container)
      : WxPartWidget(WidgetKind::Panel, toolkit, owner) {
    Attach(new BevelPanel(container), kNoticeClick | kNoticeDoubleClick | kNoticeMouse);
    // The base call records border style 2 without going through this class's override, so
    // SetBevel is not called here.
    PartWidget::SetBorderStyle(2);
  }
  void SetBorderStyle(int style) override {
    PartWidget::SetBorderStyle(style);
    if (auto* panel = static_cast<BevelPanel*>(Window())) panel->SetBevel(style);
  }
};

// A scroll box's scrollable area reaches to the farthest part on it.
class ScrollWidget final : public WxPartWidget {
 public:
  ScrollWidget(WxPartToolkit& toolkit, PartWidget* owner, wxWindow* container)
      : WxPartWidget(WidgetKind::Scroll, toolkit, owner) {
    auto* box = new wxScrolledWindow(container, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxHSCROLL | wxVSCROLL | wxBORDER_SIMPLE);
    // Each scroll step is 10 pixels in both directions.
    box->SetScrollRate(10, 10);
    Attach(box, kNoticeClick | kNoticeDoubleClick | kNoticeMouse);
  }
  // Sets the scrollable size to the far edge of the farthest child. GetRight is inclusive, so a
  // child at x 20 and 100 wide ends at 119 and gives a width of 120. With no children the size is
  // 0 by 0.
  void ChildMoved() override {
    auto* box = static_cast<wxScrolledWindow*>(Window());
    if (!box) return;
    wxSize extent;
    for (const wxWindow* child : box->GetChildren()) {
      const wxRect rect = child->GetRect();
      extent.x = std::max(extent.x, rect.GetRight() + 1);
      extent.y = std::max(extent.y, rect.GetBottom() + 1);
    }
    box->SetVirtualSize(extent);
  }
};

// Items are the pages' captions; parts go onto the active page.
class TabWidget final : public WxPartWidget {
 public:
  TabWidget(WxPartToolkit& toolkit, PartWidget* owner, wxWindow* container)
      : WxPartWidget(WidgetKind::TabPage, toolkit, owner) {
    auto* book = new wxNotebook(container, wxID_ANY);
    Attach(book, kNoticeMouse);
    // A page change reports Change. SetSelection below uses ChangeSelection, which in wx sends no
    // page-change events.
    book->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
      Report(WidgetNotice::Change);
      event.Skip();
    });
  }
  // Parts created under this widget are placed on the current page. With no pages they go onto the
  // notebook itself.
  wxWindow* Container() const override {
    wxNotebook* book = Book();
    if (!book) return nullptr;
    return book->GetCurrentPage() ? book->GetCurrentPage() : book;
  }
  std::vector<std::string> Items() const override {
    std::vector<std::string> items;
    if (const wxNotebook* book = Book())
      for (std::size_t i = 0; i < book->GetPageCount(); ++i) items.push_back(FromWx(book->GetPageText(i)));
    return items;
  }
  // Pages that stay keep the parts on them.
  void SetItems(std::vector<std::string> items) override {
    wxNotebook* book = Book();
    if (!book) return;
    while (book->GetPageCount() > items.size()) book->DeletePage(book->GetPageCount() - 1);
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i < book->GetPageCount()) book->SetPageText(i, ToWx(items[i]));
      else book->AddPage(new wxPanel(book), ToWx(items[i]));
    }
  }
  // The selection is -1 when there is no notebook or when the notebook has no pages.
  int Selection() const override { return Book() ? Book()->GetSelection() : -1; }
  void SetSelection(int index) override {
    // Out-of-range indexes are ignored. The base value is not updated here.
    if (Book() && index >= 0 && index < static_cast<int>(Book()->GetPageCount())) Book()->ChangeSelection(index);
  }
  // The page's window goes with the controls on it.
  void RemoveTab(int index) override {
    if (Book() && index >= 0 && index < static_cast<int>(Book()->GetPageCount()))
      Book()->DeletePage(static_cast<std::size_t>(index));
  }
  void SetTabSide(TabPlacement side) override {
    PartWidget::SetTabSide(side);
    wxNotebook* book = Book();
    if (!book) return;
#ifdef SORA_HAVE_GTK3
    // wxGTK reads the side only when the notebook is made.
    static constexpr GtkPositionType kSides[] = {GTK_POS_TOP, GTK_POS_BOTTOM, GTK_POS_LEFT, GTK_POS_RIGHT};
    // Indexing both tables by the enum's value assumes TabPlacement is ordered top, bottom, left,
    // right.
    gtk_notebook_set_tab_pos(GTK_NOTEBOOK(book->GetHandle()), kSides[static_cast<int>(side)]);
#else
    static constexpr long kSides[] = {wxBK_TOP, wxBK_BOTTOM, wxBK_LEFT, wxBK_RIGHT};
    // Only the alignment bits are replaced; the notebook's other style flags stay as they are.
    book->SetWindowStyleFlag((book->GetWindowStyleFlag() & ~wxBK_ALIGN_MASK) | kSides[static_cast<int>(side)]);
#endif
    book->Refresh();
  }

 private:
  wxNotebook* Book() const { return static_cast<wxNotebook*>(Window()); }
};

// Nodes are kept in tree order beside the model's list (the in-memory
// default keeps texts and depths) with their wx ids.
class TreeWidget final : public WxPartWidget {
 public:
  TreeWidget(WxPartToolkit& toolkit, PartWidget* owner, wxWindow* container)
      : WxPartWidget(WidgetKind::Tree, toolkit, owner) {
    auto* tree = new wxTreeCtrl(container, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT | wxTR_SINGLE | wxBORDER_SIMPLE);
    // The root is hidden, so top-level nodes are its children. A parent index below zero means the
    // root.
    root_ = tree->AddRoot(wxString());
    Attach(tree, kNoticeClick | kNoticeDoubleClick | kNoticeMouse | kNoticeKeys);
    tree->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent& event) {
      // setting_ stops Change from being reported while this class itself deletes or selects
      // nodes.
      if (!setting_) Report(WidgetNotice::Change);
      event.Skip();
    });
  }
  // The base list supplies depths. Texts are read back from the control. Expansion is read from
  // the control only for nodes that have children there; the others keep the model's value.
  std::vector<TreeNodeInfo> TreeNodes() const override {
    std::vector<TreeNodeInfo> nodes = PartWidget::TreeNodes();
    for (std::size_t i = 0; i < nodes.size() && i < ids_.size(); ++i) {
      nodes[i].text = FromWx(Tree()->GetItemText(ids_[i]));
      nodes[i].expanded = Tree()->ItemHasChildren(ids_[i]) ? Tree()->IsExpanded(ids_[i]) : nodes[i].expanded;
    }
    return nodes;
  }
  // The base returns the node's place in tree order, or a negative value on failure. The wx id is
  // inserted at that same place, so ids_ stays parallel to the model's list.
  int AddTreeNode(int parent, std::string_view text) override {
    const int at = PartWidget::AddTreeNode(parent, text);
    if (at < 0) return at;
    const wxTreeItemId under = parent < 0 ? root_ : ids_[static_cast<std::size_t>(parent)];
    ids_.insert(ids_.begin() + at, Tree()->AppendItem(under, ToWx(text)));
    return at;
  }
  void RemoveTreeNode(int index) override {
    if (index < 0 || index >= static_cast<int>(ids_.size())) return;
    const std::vector<TreeNodeInfo> nodes = PartWidget::TreeNodes();
    // The subtree to remove runs on while later nodes are deeper than the removed one. For depths
    // 0, 1, 2, 1 and index 1, end stops at 3, so ids 1 and 2 go. The nodes are read before the
    // base removes them.
    auto end = static_cast<std::size_t>(index) + 1;
    while (end < nodes.size() && nodes[end].depth > nodes[static_cast<std::size_t>(index)].depth) ++end;
    setting_ = true;
    // Deleting a wx item also deletes its descendants, and doing so may move the selection;
    // setting_ keeps that from reporting Change.
    Tree()->Delete(ids_[static_cast<std::size_t>(index)]);
    setting_ = false;
    ids_.erase(ids_.begin() + index, ids_.begin() + static_cast<std::ptrdiff_t>(end));
    PartWidget::RemoveTreeNode(index);
  }
  void ClearTree() override {
    PartWidget::ClearTree();
    setting_ = true;
    Tree()->DeleteChildren(root_);
    setting_ = false;
    ids_.clear();
  }
  void SetTreeNodeExpanded(int index, bool expanded) override {
    PartWidget::SetTreeNodeExpanded(index, expanded);
    if (index < 0 || index >= static_cast<int>(ids_.size())) return;
    if (expanded) Tree()->Expand(ids_[static_cast<std::size_t>(index)]);
    else Tree()->Collapse(ids_[static_cast<std::size_t>(index)]);
  }
  void SetTreeNodeText(int index, std::string_view text) override {
    PartWidget::SetTreeNodeText(index, text);
    if (index >= 0 && index < static_cast<int>(ids_.size()))
      Tree()->SetItemText(ids_[static_cast<std::size_t>(index)], ToWx(text));
  }
  // Searches ids_ for the control's selection. The result is -1 when nothing is selected.
  int SelectedTreeNode() const override {
    const wxTreeItemId selected = Tree()->GetSelection();
    for (std::size_t i = 0; i < ids_.size(); ++i)
      if (ids_[i] == selected) return static_cast<int>(i);
    return -1;
  }
  void SelectTreeNode(int index) override {
    PartWidget::SelectTreeNode(index);
    setting_ = true;
    // An out-of-range index clears the selection instead of selecting a node.
    if (index >= 0 && index < static_cast<int>(ids_.size())) Tree()->SelectItem(ids_[static_cast<std::size_t>(index)]);
    else Tree()->UnselectAll();
    setting_ = false;
  }
  void ClearContent() override { ClearTree(); }

 private:
  wxTreeCtrl* Tree() const { return static_cast<wxTreeCtrl*>(Window()); }
  wxTreeItemId root_;
  std::vector<wxTreeItemId> ids_;
  bool setting_ = false;
};

// Row 0 of the cells is the heading row (the column labels); the rows under
// it are the grid's rows.
class GridWidget final : public WxPartWidget {
 public:
  GridWidget(WxPartToolkit& toolkit, PartWidget* owner, wxWindow* container)
      : WxPartWidget(WidgetKind::Grid, toolkit, owner) {
    auto* grid = new wxGrid(container, wxID_ANY);
    // The grid starts with no rows and no columns. Setting the row-label width to zero hides the
    // row labels.
    grid->CreateGrid(0, 0);
    grid->SetRowLabelSize(0);
    Attach(grid, kNoticeKeys | kNoticeMouse, grid->GetGridWindow());
    grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, [this](wxGridEvent& event) {
      Report(WidgetNotice::Click);
      event.Skip();
    });
    grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, [this](wxGridEvent& event) {
      Report(WidgetNotice::DoubleClick);
      event.Skip();
    });
  }
  std::vector<std::vector<std::string>> GridCells() const override {
    const wxGrid* grid = Grid();
    std::vector<std::vector<std::string>> rows;
    // With no columns, the model's stored cells are returned instead of an empty heading row.
    if (!grid || grid->GetNumberCols() == 0) return PartWidget::GridCells();
    std::vector<std::string> heading;
    for (int column = 0; column < grid->GetNumberCols(); ++column) heading.push_back(FromWx(grid->GetColLabelValue(column)));
    rows.push_back(std::move(heading));
    for (int row = 0; row < grid->GetNumberRows(); ++row) {
      std::vector<std::string> cells;
      for (int column = 0; column < grid->GetNumberCols(); ++column) cells.push_back(FromWx(grid->GetCellValue(row, column)));
      rows.push_back(std::move(cells));
    }
    return rows;
  }
  void SetGridCells(std::vector<std::vector<std::string>> rows, std::vector<int> column_widths,
                    int row_height) override {
    // The base keeps its own copy of the cells, which GridCells falls back on while the grid has
    // no columns.
    PartWidget::SetGridCells(rows, column_widths, row_height);
    wxGrid* grid = Grid();
    if (!grid) return;
    std::size_t columns = 0;
    // The column count is the longest row, the heading row included; shorter rows are padded with
    // empty cells. For example, rows [A,B], [1], [2,3,4] give 3 columns and 2 data rows.
    for (const auto& row : rows) columns = std::max(columns, row.size());
    // An empty row list gives no data rows, and there are no columns either.
    const int data_rows = rows.empty() ? 0 : static_cast<int>(rows.size()) - 1;
    // Batching holds back repaints until EndBatch, after the resize and every cell are set.
    grid->BeginBatch();
    Resize(*grid, data_rows, static_cast<int>(columns));
    for (std::size_t column = 0; column < columns; ++column) {
      const auto c = static_cast<int>(column);
      grid->SetColLabelValue(c, rows.empty() || column >= rows[0].size() ? wxString() : ToWx(rows[0][column]));
      // A width of zero or less leaves that column's current size.
      if (column < column_widths.size() && column_widths[column] > 0) grid->SetColSize(c, column_widths[column]);
      for (int row = 0; row < data_rows; ++row) {
        const auto& cells = rows[static_cast<std::size_t>(row) + 1];
        grid->SetCellValue(row, c, column < cells.size() ? ToWx(cells[column]) : wxString());
      }
    }
    // Passing true also resizes the rows that already exist.
    if (row_height > 0) grid->SetDefaultRowSize(row_height, true);
    grid->EndBatch();
  }
  // Row numbers are 1-based, because row 0 of the cells is the heading. A missing cursor, where wx
  // reports -1, therefore gives 0.
  int GridRow() const override { return Grid() ? Grid()->GetGridCursorRow() + 1 : 1; }
  int GridColumn() const override { return Grid() ? std::max(0, Grid()->GetGridCursorCol()) : 0; }
  void SetGridCursor(int row, int column) override {
    PartWidget::SetGridCursor(row, column);
    wxGrid* grid = Grid();
    // Row 1 maps to grid row 0. Out-of-range positions are stored by the base only.
    if (grid && row >= 1 && row <= grid->GetNumberRows() && column >= 0 && column < grid->GetNumberCols())
      grid->SetGridCursor(row - 1, column);
  }
  void ClearContent() override { SetGridCells({}, {}, 0); }
  bool RowSelect() const override { return Grid() && Grid()->GetSelectionMode() == wxGrid::wxGridSelectRows; }
  void SetRowSelect(bool on) override {
    PartWidget::SetRowSelect(on);
    if (Grid()) Grid()->SetSelectionMode(on ? wxGrid::wxGridSelectRows : wxGrid::wxGridSelectCells);
  }

 private:
  wxGrid* Grid() const { return static_cast<wxGrid*>(Window()); }
  // Rows and columns are deleted from, and appended at, the end, so the cells that remain keep
  // their places.
  static void Resize(wxGrid& grid, int rows, int columns) {
    if (grid.GetNumberRows() > rows) grid.DeleteRows(rows, grid.GetNumberRows() - rows);
    if (grid.GetNumberRows() < rows) grid.AppendRows(rows - grid.GetNumberRows());
    if (grid.GetNumberCols() > columns) grid.DeleteCols(columns, grid.GetNumberCols() - columns);
    if (grid.GetNumberCols() < columns) grid.AppendCols(columns - grid.GetNumberCols());
  }
};

class TrackWidget final : public WxPartWidget {
 public:
  TrackWidget(WxPartToolkit& toolkit, PartWidget* owner, wxWindow* container)
      : WxPartWidget(WidgetKind::Track, toolkit, owner) {
    auto* track = new TrackWindow(container);
    // The track window calls on_change, and that call is reported as Change.
    track->on_change = [this] { Report(WidgetNotice::Change); };
    Attach(track, kNoticeClick | kNoticeDoubleClick | kNoticeMouse);
  }
};

class SplitterWidget final : public WxPartWidget {
 public:
  SplitterWidget(WxPartToolkit& toolkit, PartWidget* owner, wxWindow* container)
      : WxPartWidget(WidgetKind::Splitter, toolkit, owner) {
    auto* splitter = new SplitterWindow(container);
    splitter->on_change = [this] { Report(WidgetNotice::Change); };
    // No mouse or click notices are attached; only on_change reports.
    Attach(splitter, 0);
  }
};

}  // namespace

// Returns null for kinds it does not make. Create asks MakeInputControl first and then this
// function.
std::unique_ptr<WxPartWidget> MakeViewControl(WidgetKind kind, WxPartToolkit& toolkit, PartWidget* owner,
                                              wxWindow* container) {
  switch (kind) {
    case WidgetKind::Image:
    case WidgetKind::Anime: return std::make_unique<PictureWidget>(kind, toolkit, owner, container);
    case WidgetKind::Panel: return std::make_unique<PanelWidget>(toolkit, owner, container);
    case WidgetKind::Scroll: return std::make_unique<ScrollWidget>(toolkit, owner, container);
    case WidgetKind::TabPage: return std::make_unique<TabWidget>(toolkit, owner, container);
    case WidgetKind::Tree: return std::make_unique<TreeWidget>(toolkit, owner, container);
    case WidgetKind::Grid: return std::make_unique<GridWidget>(toolkit, owner, container);
    case WidgetKind::Track: return std::make_unique<TrackWidget>(toolkit, owner, container);
    case WidgetKind::Splitter: return std::make_unique<SplitterWidget>(toolkit, owner, container);
    case WidgetKind::Browser: return MakeBrowserControl(toolkit, owner, container);
    default: return nullptr;
  }
}

}  // namespace sora
