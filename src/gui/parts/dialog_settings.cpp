// The dialog settings a script controls.
#include "gui/parts/dialog_settings.hpp"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "base/encoding.hpp"
#include "base/sjis.hpp"
#include "base/sjis_literal.hpp"
#include "core/eval/expression.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/exec/messages.hpp"
#include "core/words/half_width.hpp"
#include "core/words/value.hpp"
#include "core/words/word_table.hpp"
#include "gui/graphics/canvas_settings.hpp"

namespace sora {

namespace {

// Truncates toward zero the number StrToValue reads: 3.9 gives 3 and -3.9 gives -3. A value
// outside the int range, such as 3e10, gives 0.
int TruncatedNumber(std::string_view text) {
  const long double value = std::trunc(StrToValue(text));
  // The test is written negated so that a NaN, which fails both comparisons, also returns 0
  // instead of reaching the cast.
  if (!(value > -2147483648.0L && value < 2147483648.0L)) return 0;
  return static_cast<int>(value);
}

// Splits at the commas outside parentheses, at character starts.
std::vector<std::string_view> SplitTopLevel(std::string_view text) {
  std::vector<std::string_view> parts;
  int depth = 0;
  std::size_t start = 0;
  // Stepping by CharLengthAt visits only character starts, so a trail byte that equals '(', ')' or
  // ',' is never counted as one.
  for (std::size_t i = 0; i < text.size(); i += CharLengthAt(text, i)) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')') --depth;
    if (text[i] == ',' && depth == 0) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  // The last piece is always pushed, so an empty text gives one empty part and "1,2," gives three
  // parts, the last one empty.
  parts.push_back(text.substr(start));
  return parts;
}

}  // namespace

std::string GlobalValue(TfrmSora& form, std::string_view name) {
  const THashNode* word = form.Base().Words.Find(name);
  return word ? word->GetValue() : std::string();
}

std::string MainWindowCaption(TfrmSora& form) {
  // An empty value, whether the word is missing or merely empty, falls back to the application
  // title.
  std::string caption = GlobalValue(form, "母艦"_sj);
  return caption.empty() ? std::string(msg::kApplicationTitle) : caption;
}

DialogFrame MakeDialogFrame(TfrmSora& form, bool ime_off) {
  DialogFrame frame;
  frame.caption = GlobalValue(form, "ダイアログタイトル"_sj);
  // The caption falls back twice: first to ダイアログタイトル, then to the mothership's caption, and from
  // that to the application title.
  if (frame.caption.empty()) frame.caption = MainWindowCaption(form);
  frame.rect = form.GetPlatform().Dialogs().Rectangle;
  // With ime_off the variable is not read at all and the mode is forced to 0.
  frame.imeMode = ime_off ? 0 : TruncatedNumber(GlobalValue(form, "ダイアログIMEの状態"_sj));
  const FontSpec font = CurrentFont(form);
  frame.font.face = Utf8ToSjis(font.face);
  frame.font.size = font.size;
  frame.font.bold = font.bold;
  frame.font.italic = font.italic;
  frame.font.underline = font.underline;
  frame.font.color = static_cast<std::uint32_t>(ColourValue(font.colour));
  return frame;
}

void SetCancelResult(TfrmSora& form, CancelResult kind) {
  const THashNode* cancel = form.Base().Words.Find("ダイアログキャンセルの値"_sj);
  std::string value = cancel ? cancel->GetValue() : std::string();
  switch (kind) {
    case CancelResult::WithItsTag:
      // Without the ダイアログキャンセルの値 word, both the value and the tag fall back: the value is empty
      // and the tag is "s".
      form.SetResult(std::move(value), cancel ? std::string_view(cancel->TypeTag) : "s");
      return;
    case CancelResult::AsString:
      form.SetResult(std::move(value), "s");
      return;
    case CancelResult::ValueOnly: {
      const THashNode* result = form.Base().ResultWord;
      // The result word's current tag is reused, or an empty tag when there is no result word.
      form.SetResult(std::move(value), result ? result->TypeTag : std::string());
      return;
    }
  }
}

DialogRect ParseDialogRect(TfrmSora& form, std::string_view text) {
  // Full-width text is folded to half-width first, so full-width digits, parentheses and commas
  // are parsed like ASCII ones.
  const std::string folded = TConvToHalf::ToHalfText(text);
  std::string_view inner = TrimControl(folded);
  // Only one outer pair is stripped, and only when both the opening and the closing parenthesis
  // are present.
  if (inner.starts_with('(') && inner.ends_with(')')) inner = inner.substr(1, inner.size() - 2);
  std::vector<int> values;
  for (std::string_view part : SplitTopLevel(inner)) {
    part = TrimControl(part);
    // An empty part counts as 0, so "(,5)" yields 0 and 5 before the padding.
    values.push_back(part.empty() ? 0 : TruncatedNumber(EvaluateExpression(form, part)));
  }
  // The error message lists every value already evaluated: "(1,2,3,4,5)" appends "1,2,3,4,5" and a
  // closing quote to the message.
  if (values.size() > 4) {
    std::string listed;
    for (std::size_t i = 0; i < values.size(); ++i) listed += (i ? "," : "") + std::to_string(values[i]);
    throw std::runtime_error(std::string(msg::kTooManyCoordinates) + listed + "\"");
  }
  // Missing values become 0: "(10,20)" gives {10,20,0,0}.
  values.resize(4, 0);
  return {values[0], values[1], values[2], values[3]};
}

}  // namespace sora
