// The desktop's standard dialogs, answered the way a user would: typed text, Enter, Escape, buttons.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/propgrid/manager.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "base/sjis_literal.hpp"
#include "core/exec/messages.hpp"
#include "desktop_environment.hpp"
#include "platform/wx/wx_text.hpp"

namespace sora {
namespace {

// Scans the top-level windows in list order and returns the first dialog running a modal loop, or
// null when none is.
wxDialog* ModalDialog() {
  for (wxWindow* window : wxTopLevelWindows) {
    auto* dialog = dynamic_cast<wxDialog*>(window);
    if (dialog && dialog->IsModal()) return dialog;
  }
  return nullptr;
}

// Runs act on the modal dialog once it is up (the dialog's own loop runs
// the queued call).
void WhenDialogShows(std::function<void(wxDialog&)> act) {
  // The queued call runs only when an event loop dispatches, which here is the modal loop of the
  // blocking dialog call the caller makes next; so WhenDialogShows must come before that call, and
  // act is copied into the closure.
  wxTheApp->CallAfter([act] {
    wxDialog* dialog = ModalDialog();
    // A failed ASSERT returns from this lambda only: the failure is recorded, act is skipped, and
    // the dialog stays open until GuardDialog's timer ends it.
    ASSERT_NE(dialog, nullptr);
    act(*dialog);
  });
}

// Closes a dialog that is still open after five seconds (keys that never
// arrived), so a lost answer fails the case instead of hanging the run.
int dialog_generation = 0;
// Must be armed before the dialog call; without it an answer that never lands blocks the test run
// forever.
void GuardDialog() {
  // Each call bumps the counter, so a timer from an earlier case that fires late sees a newer
  // generation and leaves the current case's dialog alone.
  const int generation = ++dialog_generation;
  // The timer owns itself: its handler stops it and queues its deletion.
  auto* timer = new wxTimer;
  timer->Bind(wxEVT_TIMER, [timer, generation](wxTimerEvent&) {
    if (generation == dialog_generation) {
      if (wxDialog* dialog = ModalDialog()) {
        ADD_FAILURE() << "the dialog was still open: " << FromWx(dialog->GetTitle());
        // wxID_ABORT ends the modal loop, so the blocking dialog call returns and the case's
        // expectations still run.
        dialog->EndModal(wxID_ABORT);
      }
    }
    timer->Stop();
    // Deletion is deferred because the timer is still dispatching this handler when it runs.
    wxTheApp->CallAfter([timer] { delete timer; });
  });
  timer->StartOnce(5000);
}

void Click(wxWindow& dialog, std::string_view sjis_label) {
  // Searches the dialog's descendants for the label converted to the toolkit's string; the cast
  // gives null when the match is not a button.
  auto* button = dynamic_cast<wxButton*>(wxWindow::FindWindowByLabel(ToWx(sjis_label), &dialog));
  ASSERT_NE(button, nullptr) << FromWx(ToWx(sjis_label));
  // Sends the button's own click event through its handlers, as a mouse click would, without
  // needing focus or pointer movement.
  wxCommandEvent click(wxEVT_BUTTON, button->GetId());
  click.SetEventObject(button);
  button->ProcessWindowEvent(click);
}

// The first control of type T inside window, searched depth first.
template <class T>
T* Find(wxWindow& window) {
  // Each child is checked before its own children, so the first match in depth-first creation
  // order wins.
  for (wxWindow* child : window.GetChildren()) {
    if (auto* found = dynamic_cast<T*>(child)) return found;
    if (T* found = Find<T>(*child)) return found;
  }
  return nullptr;
}

// Every control of type T inside window, in creation order.
template <class T>
void FindAll(wxWindow& window, std::vector<T*>& found) {
  // Pre-order: a control is added before any controls nested inside it; results append to found,
  // which the caller passes in empty.
  for (wxWindow* child : window.GetChildren()) {
    if (auto* control = dynamic_cast<T*>(child)) found.push_back(control);
    FindAll<T>(*child, found);
  }
}

// Keys as the window system delivers them: the dialog gets the input focus
// and the keys go through the X server to the focused control.
void TypeKeys(wxDialog& dialog, wxWindow& control, const char* text, int final_key) {
  // Raising and focusing first matters because the simulated keys go through the X server to
  // whatever window has the focus.
  dialog.Raise();
  control.SetFocus();
  wxUIActionSimulator keys;
  // An empty text sends only the final key.
  if (*text) keys.Text(text);
  keys.Char(final_key);
}

// With SORA_SCREENSHOT_DIR set, the screen is saved there as NAME.png once
// the dialog has been drawn.
void Screenshot(wxWindow& dialog, const char* name) {
  // Unset or empty variable: no screenshot, nothing else happens.
  const char* folder = std::getenv("SORA_SCREENSHOT_DIR");
  if (!folder || !*folder) return;
  // Update repaints now; the yields below let the remaining paint and layout events run so the
  // picture shows the finished dialog.
  dialog.Update();
  for (int i = 0; i < 20; ++i) {
    // Inside the dialog's modal loop only UI-category events are let through, so the queued
    // answers and timers of the test are not run re-entrantly here.
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
      loop->YieldFor(wxEVT_CATEGORY_UI);
    else
      wxTheApp->Yield(true);
  }
  // ImageMagick's import grabs the root window, i.e. the whole X screen, not just the dialog.
  const std::string command = std::string("import -window root '") + folder + "/" + name + ".png'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

// Each case answers the error dialog one way and checks the returned choice, whether the debug
// button was offered, and the text shown.
TEST(WxDialogs, ErrorDialogButtonsGiveTheirChoices) {
  struct Case {
    const char* name;
    bool debugButton;
    // The "closed" case closes the dialog and expects Quit, so closing counts as quitting.
    std::string_view button;  // empty: the dialog is closed instead
    ErrorChoice expected;
  };
  const Case cases[] = {
      {"continue", false, msg::kErrorDialogContinueButton, ErrorChoice::Continue},
      {"quit", false, msg::kErrorDialogQuitButton, ErrorChoice::Quit},
      {"debug", true, msg::kErrorDialogDebugButton, ErrorChoice::Debug},
      {"closed", true, {}, ErrorChoice::Quit},
  };
  const std::string_view text = "[エラー] a.smk(1行目): 一行目\r\n二行目\r\n"_sj;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool has_debug = false;
    wxString shown;
    WhenDialogShows([&](wxDialog& dialog) {
      // Records whether a debug button exists, to compare with the flag the dialog was asked for.
      has_debug = wxWindow::FindWindowByLabel(ToWx(msg::kErrorDialogDebugButton), &dialog) != nullptr;
      // The last text control found among the direct children supplies the shown text.
      for (wxWindow* child : dialog.GetChildren())
        if (auto* memo = dynamic_cast<wxTextCtrl*>(child)) shown = memo->GetValue();
      if (c.button.empty())
        dialog.Close();
      else
        Click(dialog, c.button);
    });
    // ErrorDialog blocks in its modal loop; the queued lambda answers it from inside that loop.
    EXPECT_EQ(DesktopPlatform().Dialogs().ErrorDialog(text, c.debugButton), c.expected);
    EXPECT_EQ(has_debug, c.debugButton);
    // The script's "\r\n" line ends must arrive in the control as "\n".
    EXPECT_EQ(FromWx(shown), "[エラー] a.smk(1行目): 一行目\n二行目\n"_sj);
  }
}

// The message of 言う keeps its Japanese text through the toolkit,
// including characters whose second byte is "\" and line breaks.
TEST(WxDialogs, MessageBoxShowsTheTextAndCaption) {
  struct Case {
    const char* name;
    std::string_view text;
    std::string_view shown;
  };
  // The second case holds characters whose Shift JIS trail byte is the backslash byte, which a
  // byte-wise escape or path handling would corrupt.
  const Case cases[] = {
      {"plain", "こんにちは"_sj, "こんにちは"_sj},
      {"backslash trail bytes", "表示ソフト能力"_sj, "表示ソフト能力"_sj},
      {"line breaks", "一\r\n二\r三"_sj, "一\n二\n三"_sj},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wxString caption;
    wxString label;
    WhenDialogShows([&](wxDialog& dialog) {
      caption = dialog.GetTitle();
      for (wxWindow* child : dialog.GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child)) label = text->GetLabel();
      // Only the plain case saves a screenshot, so each screenshot name is written once.
      if (c.text == "こんにちは"_sj) Screenshot(dialog, "message");
      Click(dialog, msg::kOkButton);
    });
    // A default frame with just the caption set; no font or rectangle is given.
    DialogFrame frame;
    frame.caption = "題名"_sj;
    DesktopPlatform().Dialogs().ShowMessage(frame, c.text);
    EXPECT_EQ(FromWx(caption), "題名"_sj);
    EXPECT_EQ(FromWx(label), c.shown);
  }
}


// A message taller than 0.7 x the screen shows the lines that fit and "...",
// and its OK button stays on the screen.
TEST(WxDialogs, TallMessageIsCutToTheScreen) {
  std::string text;
  // 200 lines of "line\r\n" make the message far taller than 0.7 of the screen.
  for (int i = 0; i < 200; ++i) text += "line\r\n";
  wxString label;
  wxRect button;
  WhenDialogShows([&](wxDialog& dialog) {
    label = Find<wxStaticText>(dialog)->GetLabelText();
    button = Find<wxButton>(dialog)->GetScreenRect();
    dialog.EndModal(wxID_OK);
  });
  DesktopPlatform().Dialogs().ShowMessage(DialogFrame(), text);
  EXPECT_TRUE(label.EndsWith("\n...")) << label;
  // Counts newlines in the shown label: more than 10 proves lines were kept, fewer than 200 proves
  // some were cut.
  const int lines = static_cast<int>(label.Freq('\n'));
  EXPECT_GT(lines, 10);
  EXPECT_LT(lines, 200);
  // The button's bottom edge must lie above the display's height, i.e. on the screen.
  EXPECT_LT(button.GetBottom(), wxGetDisplaySize().y);
}

// A frame with the shared caption and font; the default rect is value-initialized, so it carries
// no corner or size.
DialogFrame Frame(DialogRect rect = {}) {
  DialogFrame frame;
  frame.caption = "題名"_sj;
  frame.font.face = "IPAGothic";
  frame.rect = rect;
  return frame;
}

DialogService& Dialogs() { return DesktopPlatform().Dialogs(); }

TEST(WxDialogs, TextBoxAnswersWithTheTypedTextOrNothing) {
  struct Case {
    const char* name;
    bool password;
    std::string_view initial;
    std::function<void(wxDialog&, wxTextCtrl&)> answer;
    std::optional<std::string> expected;
  };
  // The second case expects "ab c", not "oldab c": typing must replace the initial value rather
  // than add to it.
  const Case cases[] = {
      {"typed and Enter", false, "", [](wxDialog& d, wxTextCtrl& e) { TypeKeys(d, e, "123", WXK_RETURN); }, "123"},
      {"typed over the initial value", false, "old", [](wxDialog& d, wxTextCtrl& e) { TypeKeys(d, e, "ab c", WXK_RETURN); },
       "ab c"},
      {"initial value kept", false, "初期値"_sj, [](wxDialog& d, wxTextCtrl&) { Click(d, msg::kOkButton); },
       std::string("初期値"_sj)},
      {"Japanese text", false, "",
       [](wxDialog& d, wxTextCtrl& e) {
         // The Japanese text is set on the control directly instead of typed through the key
         // simulator.
         e.SetValue(ToWx("表示ソフト"_sj));
         Click(d, msg::kOkButton);
       },
       std::string("表示ソフト"_sj)},
      {"Escape", false, "x", [](wxDialog& d, wxTextCtrl& e) { TypeKeys(d, e, "", WXK_ESCAPE); }, std::nullopt},
      {"cancel button", false, "x", [](wxDialog& d, wxTextCtrl&) { Click(d, msg::kCancelButton); }, std::nullopt},
      {"closed", false, "x", [](wxDialog& d, wxTextCtrl&) { d.Close(); }, std::nullopt},
      {"password", true, "", [](wxDialog& d, wxTextCtrl& e) { TypeKeys(d, e, "secret", WXK_RETURN); }, "secret"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool hidden = false;
    wxString prompt;
    GuardDialog();
    WhenDialogShows([&](wxDialog& dialog) {
      wxTextCtrl* edit = Find<wxTextCtrl>(dialog);
      ASSERT_NE(edit, nullptr);
      // The password flag is read from the edit control's style, showing the input is masked.
      hidden = edit->HasFlag(wxTE_PASSWORD);
      prompt = Find<wxStaticText>(dialog)->GetLabelText();
      if (c.password) Screenshot(dialog, "password");
      if (c.initial == "初期値"_sj) Screenshot(dialog, "ask_text");
      c.answer(dialog, *edit);
    });
    // AskText gives the text on OK or Enter and nullopt on Escape, Cancel or closing.
    EXPECT_EQ(Dialogs().AskText(Frame(), "名前は？"_sj, c.initial, c.password), c.expected);
    EXPECT_EQ(hidden, c.password);
    EXPECT_EQ(FromWx(prompt), "名前は？"_sj);
  }
}

// A fixed corner moves the dialog there; a fixed right and bottom size it.
TEST(WxDialogs, DialogRectanglePlacesAndSizes) {
  struct Case {
    const char* name;
    DialogRect rect;
    wxPoint position;
    wxSize size;  // wxDefaultSize: the computed size
  };
  // Right and bottom are inclusive edges: 409-10+1 gives width 400 and 219-20+1 gives height 200;
  // zeros leave the size computed, which is then not checked.
  const Case cases[] = {
      {"corner", {10, 20, 0, 0}, wxPoint(10, 20), wxDefaultSize},
      {"corner and size", {10, 20, 409, 219}, wxPoint(10, 20), wxSize(400, 200)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wxPoint position;
    wxSize size;
    GuardDialog();
    WhenDialogShows([&](wxDialog& dialog) {
      position = dialog.GetPosition();
      size = dialog.GetSize();
      Click(dialog, msg::kCancelButton);
    });
    // The answer is cancelled; only the placement matters, so the result is ignored.
    Dialogs().AskText(Frame(c.rect), "?", "", false);
    EXPECT_EQ(position, c.position);
    if (c.size != wxDefaultSize) {
      EXPECT_EQ(size, c.size);
    }
  }
}

TEST(WxDialogs, YesNoQuestionGivesTheButtonPressed) {
  struct Case {
    const char* name;
    bool cancelButton;
    std::function<void(wxDialog&)> answer;
    YesNoAnswer expected;
  };
  // Closing a dialog that has no Cancel button counts as No; Enter and Escape go to the first
  // button, which has the focus.
  const Case cases[] = {
      {"yes", false, [](wxDialog& d) { Click(d, msg::kYesButton); }, YesNoAnswer::Yes},
      {"no", true, [](wxDialog& d) { Click(d, msg::kNoButton); }, YesNoAnswer::No},
      {"cancel", true, [](wxDialog& d) { Click(d, msg::kCancelButton); }, YesNoAnswer::Cancel},
      {"Enter is yes", false, [](wxDialog& d) { TypeKeys(d, *Find<wxButton>(d), "", WXK_RETURN); }, YesNoAnswer::Yes},
      {"Escape with cancel", true, [](wxDialog& d) { TypeKeys(d, *Find<wxButton>(d), "", WXK_ESCAPE); },
       YesNoAnswer::Cancel},
      {"closed without cancel", false, [](wxDialog& d) { d.Close(); }, YesNoAnswer::No},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool has_cancel = false;
    GuardDialog();
    WhenDialogShows([&](wxDialog& dialog) {
      // Records whether a Cancel button exists, to match the flag passed to AskYesNo.
      has_cancel = wxWindow::FindWindowByLabel(ToWx(msg::kCancelButton), &dialog) != nullptr;
      if (c.cancelButton) Screenshot(dialog, "yes_no_cancel");
      c.answer(dialog);
    });
    EXPECT_EQ(Dialogs().AskYesNo("続けますか？"_sj, "題名"_sj, c.cancelButton), c.expected);
    EXPECT_EQ(has_cancel, c.cancelButton);
  }
}

// SetSelection alone sends no event, so the list box event is sent by hand to let the dialog's
// handler copy the item into the result field.
void SelectItem(wxListBox& list, int index) {
  list.SetSelection(index);
  wxCommandEvent event(wxEVT_LISTBOX, list.GetId());
  event.SetEventObject(&list);
  event.SetInt(index);
  list.ProcessWindowEvent(event);
}

TEST(WxDialogs, ChoiceDialogAnswersWithTheResultField) {
  const std::vector<std::string_view> colours = {"赤"_sj, "blue", "黄"_sj};
  struct Case {
    const char* name;
    std::vector<std::string_view> items;
    bool editable;
    std::function<void(wxDialog&, wxListBox&, wxTextCtrl&)> answer;
    std::optional<std::string> expected;
  };
  // The expectations fix the dialog's rules: opening selects the first item; with no item selected
  // OK takes the first item, not the field; with no items the initial value "start" stays.
  const Case cases[] = {
      {"first item chosen as it opens", colours, true,
       [](wxDialog& d, wxListBox&, wxTextCtrl&) { Click(d, msg::kOkButton); }, std::string("赤"_sj)},
      {"clicked item", colours, false,
       [](wxDialog& d, wxListBox& l, wxTextCtrl&) {
         SelectItem(l, 2);
         Click(d, msg::kOkButton);
       },
       std::string("黄"_sj)},
      {"typed key picks the item it starts", colours, true,
       [](wxDialog& d, wxListBox& l, wxTextCtrl&) { TypeKeys(d, l, "b", WXK_RETURN); }, "blue"},
      {"field edited and Enter", colours, true,
       [](wxDialog& d, wxListBox&, wxTextCtrl& f) {
         f.SetValue(ToWx("紫"_sj));
         TypeKeys(d, f, "", WXK_RETURN);
       },
       std::string("紫"_sj)},
      {"no item selected takes the first", colours, true,
       [](wxDialog& d, wxListBox& l, wxTextCtrl& f) {
         l.SetSelection(wxNOT_FOUND);
         f.SetValue("x");
         Click(d, msg::kOkButton);
       },
       std::string("赤"_sj)},
      {"no items keeps the initial value", {}, true,
       [](wxDialog& d, wxListBox&, wxTextCtrl&) { Click(d, msg::kOkButton); }, "start"},
      {"Escape", colours, true, [](wxDialog& d, wxListBox& l, wxTextCtrl&) { TypeKeys(d, l, "", WXK_ESCAPE); },
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool editable = false;
    GuardDialog();
    WhenDialogShows([&](wxDialog& dialog) {
      wxListBox* list = Find<wxListBox>(dialog);
      wxTextCtrl* field = Find<wxTextCtrl>(dialog);
      // Both a list and a result field are needed even when the field is read-only.
      ASSERT_TRUE(list && field);
      editable = field->IsEditable();
      if (!c.editable) Screenshot(dialog, "choice");
      c.answer(dialog, *list, *field);
    });
    // AskChoice takes owned strings, so the views are copied.
    const std::vector<std::string> items(c.items.begin(), c.items.end());
    EXPECT_EQ(Dialogs().AskChoice(Frame(), "色は？"_sj, items, "start", c.editable), c.expected);
    EXPECT_EQ(editable, c.editable);
  }
}

// Like SelectItem: SetSelection sends no event, so the choice event is sent by hand to run the
// dialog's handler.
void ChooseItem(wxChoice& choice, int index) {
  choice.SetSelection(index);
  wxCommandEvent event(wxEVT_CHOICE, choice.GetId());
  event.SetEventObject(&choice);
  event.SetInt(index);
  choice.ProcessWindowEvent(event);
}

// Entries are read as UTF-8 so they compare directly with the ASCII paper names.
std::vector<std::string> Items(const wxChoice& choice) {
  std::vector<std::string> items;
  for (unsigned i = 0; i < choice.GetCount(); ++i) items.push_back(choice.GetString(i).utf8_string());
  return items;
}

// The printer set-up: a destination with one of its papers, the orientation
// and the copies.  Choosing another destination lists its papers and keeps
// the paper chosen where it has it too.
TEST(WxDialogs, PrinterSetUpGivesTheChoiceMade) {
  const std::vector<std::string> names = {"office", "lab", "home"};
  const Paper a4{"iso_a4_210x297mm", "A4", 21000, 29700}, a5{"iso_a5_148x210mm", "A5", 14800, 21000},
      letter{"na_letter_8.5x11in", "Letter", 21590, 27940};
  // "office" throws to stand for a destination whose papers cannot be listed; "home" lacks A4 but
  // has A5.
  const PapersOf papers_of = [&](const std::string& name) -> std::vector<Paper> {
    if (name == "office") throw std::runtime_error("the destination went away");
    if (name == "home") return {letter, a5};
    return {a4, a5};
  };
  // Opens on "lab" with A5, portrait, one copy.
  const PrinterChoice current{"lab", {a5.name, Orientation::Portrait, 1}};
  struct Controls {
    wxChoice* destination;
    wxChoice* paper;
    wxRadioButton* landscape;
    wxSpinCtrl* copies;
  };
  // Sends the OK command to the dialog itself, without looking up a labelled button.
  const auto press_ok = [](wxDialog& dialog) {
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    dialog.ProcessWindowEvent(ok);
  };
  struct Case {
    const char* name;
    std::function<void(wxDialog&, Controls&)> answer;
    std::optional<PrinterChoice> expected;
    // Read after the answer, so it shows the paper list for the destination chosen last; empty
    // when the listing failed.
    std::vector<std::string> papers_listed;  // when the dialog closes
  };
  const Case cases[] = {
      {"as it opens", [&](wxDialog& d, Controls&) { press_ok(d); }, current, {"A4", "A5"}},
      {"A4 landscape, 2 copies",
       [&](wxDialog& d, Controls& c) {
         ChooseItem(*c.paper, 0);
         c.landscape->SetValue(true);
         c.copies->SetValue(2);
         press_ok(d);
       },
       PrinterChoice{"lab", {a4.name, Orientation::Landscape, 2}}, {"A4", "A5"}},
      {"another destination keeps a paper it has",
       [&](wxDialog& d, Controls& c) {
         ChooseItem(*c.destination, 2);
         press_ok(d);
       },
       PrinterChoice{"home", {a5.name, Orientation::Portrait, 1}}, {"Letter", "A5"}},
      {"a destination that lists no papers",
       [&](wxDialog& d, Controls& c) {
         ChooseItem(*c.destination, 0);
         // When listing papers fails the paper control is disabled, and the earlier paper choice
         // A5 is still returned.
         EXPECT_FALSE(c.paper->IsEnabled());
         press_ok(d);
       },
       PrinterChoice{"office", {a5.name, Orientation::Portrait, 1}}, {}},
      {"Escape", [](wxDialog& d, Controls& c) { TypeKeys(d, *c.destination, "", WXK_ESCAPE); }, std::nullopt,
       {"A4", "A5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int selected = -1;
    std::vector<std::string> listed;
    GuardDialog();
    WhenDialogShows([&](wxDialog& dialog) {
      std::vector<wxChoice*> choices;
      FindAll<wxChoice>(dialog, choices);
      std::vector<wxRadioButton*> turns;
      FindAll<wxRadioButton>(dialog, turns);
      Controls controls{nullptr, nullptr, nullptr, Find<wxSpinCtrl>(dialog)};
      // Controls are told apart by creation order: the first choice is the destination, the second
      // the paper, and the second radio button is landscape.
      ASSERT_EQ(choices.size(), 2u);
      ASSERT_EQ(turns.size(), 2u);
      ASSERT_NE(controls.copies, nullptr);
      controls.destination = choices[0], controls.paper = choices[1], controls.landscape = turns[1];
      // Should be 1, the index of "lab" in names, showing the current destination is selected at
      // open.
      selected = controls.destination->GetSelection();
      EXPECT_EQ(controls.paper->GetStringSelection().utf8_string(), "A5");
      if (!c.expected) Screenshot(dialog, "printer_setup");
      c.answer(dialog, controls);
      // Read inside the lambda, while the dialog and its controls still exist.
      listed = Items(*controls.paper);
    });
    const std::optional<PrinterChoice> choice = Dialogs().ChoosePrinter(names, current, papers_of);
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(listed, c.papers_listed);
    // Stops the case when only one side has a value; the fields are then compared one by one.
    ASSERT_EQ(choice.has_value(), c.expected.has_value());
    if (!choice) continue;
    EXPECT_EQ(choice->destination, c.expected->destination);
    EXPECT_EQ(choice->settings.paper, c.expected->settings.paper);
    EXPECT_EQ(choice->settings.orientation, c.expected->settings.orientation);
    EXPECT_EQ(choice->settings.copies, c.expected->settings.copies);
  }
}

TEST(WxDialogs, ButtonDialogGivesTheCaptionPressed) {
  // Enter on the focused first button picks its caption; Escape and closing give nullopt.
  const std::vector<std::string> captions = {std::string("保存"_sj), std::string("破棄"_sj), std::string("やめる"_sj)};
  struct Case {
    const char* name;
    std::function<void(wxDialog&)> answer;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"second button", [](wxDialog& d) { Click(d, "破棄"_sj); }, std::string("破棄"_sj)},
      {"Enter on the focused first button",
       [](wxDialog& d) { TypeKeys(d, *Find<wxButton>(d), "", WXK_RETURN); }, std::string("保存"_sj)},
      {"Escape", [](wxDialog& d) { TypeKeys(d, *Find<wxButton>(d), "", WXK_ESCAPE); }, std::nullopt},
      {"closed", [](wxDialog& d) { d.Close(); }, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuardDialog();
    WhenDialogShows([&](wxDialog& dialog) {
      if (c.expected && *c.expected == "破棄"_sj) Screenshot(dialog, "buttons");
      c.answer(dialog);
    });
    EXPECT_EQ(Dialogs().ChooseButton(Frame(), "閉じる前に"_sj, captions), c.expected);
  }
}

// A few short buttons stand in a row; many wide ones in a column.
TEST(WxDialogs, ButtonDialogLaysOutARowOrAColumn) {
  struct Case {
    const char* name;
    std::vector<std::string_view> captions;
    bool inRow;
  };
  const Case cases[] = {
      {"row", {"はい"_sj, "いいえ"_sj, "後で"_sj}, true},
      {"column", std::vector<std::string_view>(12, "とても長いボタンの文字列です"_sj), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<wxPoint> places;
    GuardDialog();
    WhenDialogShows([&](wxDialog& dialog) {
      std::vector<wxButton*> buttons;
      // T is deduced from the vector; every wxButton in the dialog is collected.
      FindAll(dialog, buttons);
      for (wxButton* button : buttons) places.push_back(button->GetPosition());
      if (!c.inRow) Screenshot(dialog, "buttons_column");
      dialog.Close();
    });
    const std::vector<std::string> captions(c.captions.begin(), c.captions.end());
    Dialogs().ChooseButton(Frame(), "選んでください"_sj, captions);
    // One position per caption, so the dialog holds no buttons beyond the captions.
    ASSERT_EQ(places.size(), c.captions.size());
    // Row: same top and rising left edges; column: same left and rising top edges.
    for (std::size_t i = 1; i < places.size(); ++i) {
      if (c.inRow) {
        EXPECT_EQ(places[i].y, places[0].y);
        EXPECT_GT(places[i].x, places[i - 1].x);
      } else {
        EXPECT_EQ(places[i].x, places[0].x);
        EXPECT_GT(places[i].y, places[i - 1].y);
      }
    }
  }
}

TEST(WxDialogs, MemoReturnsItsLinesUnlessCancelled) {
  struct Case {
    const char* name;
    std::function<void(wxDialog&, wxTextCtrl&)> answer;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"edited and OK",
       [](wxDialog& d, wxTextCtrl& m) {
         // The "\n" line ends typed into the control come back as "\r\n".
         m.SetValue(ToWx("一行目\n表ソ"_sj));
         Click(d, msg::kOkButton);
       },
       std::string("一行目\r\n表ソ"_sj)},
      {"typed", [](wxDialog& d, wxTextCtrl& m) {
         // Escape here does not cancel: the typed "ab" is still returned, as is the unchanged text
         // when the dialog is closed; only the Cancel button gives nullopt.
         m.Clear();
         TypeKeys(d, m, "ab", WXK_ESCAPE);
       },
       "ab"},
      {"closed keeps the text", [](wxDialog& d, wxTextCtrl&) { d.Close(); }, std::string("前\r\n後"_sj)},
      {"cancel", [](wxDialog& d, wxTextCtrl&) { Click(d, msg::kCancelButton); }, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuardDialog();
    WhenDialogShows([&](wxDialog& dialog) {
      wxTextCtrl* memo = Find<wxTextCtrl>(dialog);
      ASSERT_NE(memo, nullptr);
      if (!c.expected) Screenshot(dialog, "memo");
      c.answer(dialog, *memo);
    });
    EXPECT_EQ(Dialogs().EditMemo(Frame(), "前\r\n後"_sj), c.expected);
  }
}

TEST(WxDialogs, ItemFormEditsTheValuesOfItsRows) {
  struct Case {
    const char* name;
    bool confirm;
    std::vector<std::string_view> expected;
  };
  const Case cases[] = {
      {"confirmed", true, {"花子"_sj, "青"_sj, "42", "/tmp/a.txt", "255"}},
      {"cancelled", false, {"太郎"_sj, "赤"_sj, "3", "", "0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ItemForm form;
    form.keyTitle = "項目"_sj;
    form.valueTitle = "値"_sj;
    // Appends a row with the given key, value and kind, and empty choices and filter, set
    // afterwards on the last row where needed.
    auto row = [&form](std::string_view key, std::string_view value, ItemCellKind kind) {
      form.rows.push_back({std::string(key), std::string(value), kind, {}, {}});
    };
    row("名前"_sj, "太郎"_sj, ItemCellKind::Text);
    row("色"_sj, "赤"_sj, ItemCellKind::PickList);
    form.rows.back().choices = {std::string("赤"_sj), std::string("青"_sj)};
    row("数"_sj, "3", ItemCellKind::Number);
    row("ファイル"_sj, "", ItemCellKind::File);
    form.rows.back().filter = "*.txt|*.txt";
    row("塗り"_sj, "0", ItemCellKind::Color);
    GuardDialog();
    WhenDialogShows([&](wxDialog& dialog) {
      auto* manager = Find<wxPropertyGridManager>(dialog);
      ASSERT_NE(manager, nullptr);
      // Properties are named row0 to row4 in row order; every row is changed before the answer so
      // cancelling can be shown to leave the values untouched.
      manager->SetPropertyValue("row0", ToWx("花子"_sj));
      manager->SetPropertyValue("row1", ToWx("青"_sj));
      manager->SetPropertyValue("row2", "42");
      manager->SetPropertyValue("row3", "/tmp/a.txt");
      manager->SetPropertyValue("row4", "255");
      if (c.confirm) Screenshot(dialog, "items");
      Click(dialog, c.confirm ? msg::kItemFormOkButton : msg::kItemFormCancelButton);
    });
    // EditItems returns true only when confirmed, and writes the edited values back into form.rows
    // only then.
    EXPECT_EQ(Dialogs().EditItems(Frame(), form), c.confirm);
    ASSERT_EQ(form.rows.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(form.rows[i].value, c.expected[i]) << i;
  }
}

// Only shown windows count, so a hidden or already-closed window with the same title is not found.
wxTopLevelWindow* WindowTitled(std::string_view sjis_title) {
  for (wxWindow* window : wxTopLevelWindows)
    if (window->IsShown() && window->GetLabel() == ToWx(sjis_title)) return dynamic_cast<wxTopLevelWindow*>(window);
  return nullptr;
}

TEST(WxDialogs, ProgressWindowShowsStateAndStops) {
  struct Case {
    const char* name;
    bool shown;
    bool stoppable;
  };
  const Case cases[] = {{"stoppable", true, true}, {"no stop action", true, false}, {"not shown", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool stopped = false;
    std::function<void()> action;
    // Without a stop action the action stays empty, which disables the Stop button.
    if (c.stoppable) action = [&stopped] { stopped = true; };
    // progress owns the window; resetting it below is what closes it.
    auto progress = Dialogs().OpenProgress(c.shown, action);
    progress->SetMaximum(200);
    progress->SetPosition(50);
    progress->SetMessage("転送中"_sj);
    wxTopLevelWindow* window = WindowTitled(msg::kProgressCaption);
    // A window appears only when shown is asked for; the not-shown case stops here.
    ASSERT_EQ(window != nullptr, c.shown);
    if (!window) continue;
    if (c.stoppable) Screenshot(*window, "progress");
    auto* bar = Find<wxGauge>(*window);
    ASSERT_NE(bar, nullptr);
    // Position 50 of maximum 200 is a quarter, so the gauge's value times 4 must equal its range
    // whatever scale it uses.
    EXPECT_EQ(bar->GetValue() * 4, bar->GetRange());
    EXPECT_NE(wxWindow::FindWindowByLabel(ToWx("転送中"_sj), window), nullptr);
    auto* stop = dynamic_cast<wxButton*>(wxWindow::FindWindowByLabel(ToWx(msg::kProgressStopButton), window));
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->IsEnabled(), c.stoppable);
    if (c.stoppable) Click(*window, msg::kProgressStopButton);
    EXPECT_EQ(stopped, c.stoppable);
    // A Stop click both runs the action and sets the request flag.
    EXPECT_EQ(progress->StopRequested(), c.stoppable);
    progress.reset();
    // Idle processing runs the pending window destruction, after which no window with the caption
    // is shown.
    wxTheApp->ProcessIdle();
    EXPECT_EQ(WindowTitled(msg::kProgressCaption), nullptr);
  }
}

// Text goes to the desktop's clipboard and comes back with the script's line ends.
TEST(WxClipboard, TextRoundTrips) {
  const std::string_view cases[] = {"表示ソフト"_sj, "一\r\n二\r\n"_sj, ""};
  for (std::string_view text : cases) {
    // The trace label is converted to UTF-8 so the failure output is readable.
    SCOPED_TRACE(SjisToUtf8(text));
    DesktopPlatform().Clipboard().SetText(text);
    // The "\r\n" line ends and the empty text must come back exactly as set.
    EXPECT_EQ(DesktopPlatform().Clipboard().Text(), text);
  }
}
}  // namespace
}  // namespace sora
