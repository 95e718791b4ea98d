// The command reference: every registered command and system variable as a Markdown document.
#include "host/command_reference.hpp"

#include "base/encoding.hpp"

namespace sora {
namespace {

// Table cells may not hold "|" or line breaks.
std::string Cell(std::string_view utf8) {
  std::string cell;
  for (const char c : utf8) {
    if (c == '|') cell += "\\|";
    else if (c == '\r' || c == '\n') cell += ' ';
    else cell += c;
  }
  return cell;
}

// A code span that survives back quotes inside it.
std::string Code(std::string_view utf8) {
  if (utf8.empty()) return "";
  const bool has_tick = utf8.find('`') != std::string_view::npos;
  const std::string fence = has_tick ? "`` " : "`";
  const std::string close = has_tick ? " ``" : "`";
  return fence + Cell(utf8) + close;
}

std::string_view ComputedDescription(ComputedValue computed) {
  switch (computed) {
    case ComputedValue::None: return "";
    case ComputedValue::MenuColor:
    case ComputedValue::DesktopColor:
    case ComputedValue::ActiveCaptionColor:
    case ComputedValue::InactiveCaptionColor:
    case ComputedValue::HighlightColor:
    case ComputedValue::ScrollBarColor:
    case ComputedValue::WindowColor: return "（デスクトップの配色から）";
    case ComputedValue::ScreenWidth:
    case ComputedValue::ScreenHeight: return "（画面の大きさから）";
    case ComputedValue::CommandLine: return "（起動時の引数から）";
    case ComputedValue::OsName: return "（動いているOSの名前）";
    case ComputedValue::ProgramFolder: return "（プログラムのフォルダ）";
    case ComputedValue::RuntimeFolder: return "（実行ファイルのフォルダ）";
    default: return "（利用者のフォルダから）";
  }
}

// The anchor a Markdown renderer gives a heading: ASCII letters
// lower-cased, spaces as "-", other ASCII punctuation dropped, everything
// else (the Japanese) kept.
std::string Anchor(std::string_view heading) {
  std::string anchor;
  for (const char c : heading) {
    if (c >= 'A' && c <= 'Z') anchor += static_cast<char>(c - 'A' + 'a');
    else if (c == ' ') anchor += '-';
    else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || static_cast<unsigned char>(c) >= 0x80)
      anchor += c;
  }
  return anchor;
}

}  // namespace

CommandDescriptions ParseCommandDescriptions(std::string_view text) {
  CommandDescriptions descriptions;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty() || line.starts_with('#')) continue;
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    descriptions.emplace(std::string(line.substr(0, tab)), std::string(line.substr(tab + 1)));
  }
  return descriptions;
}

std::string WriteCommandReference(std::span<const CommandFamily* const> families,
                                  std::span<const SystemVariableDef> variables,
                                  const CommandDescriptions& descriptions) {
  // Names of each command (rows sharing an id) across all families.
  std::map<CmdId, std::vector<std::string>> names_of;
  for (const CommandFamily* family : families)
    for (const CommandDef& row : family->commands) names_of[row.id].push_back(SjisToUtf8(row.name));

  std::string out;
  out += "# そらもく 命令一覧\n\n";
  out += "ビルドのたびに命令の登録表から作られる一覧です。手で書き換えないでください。\n\n";
  out += "- 「引数」の `?` は引数の入る場所で、その後ろの助詞で引数を区別します"
         "（例: `?を,?に` は「AをBに」）。空欄は引数なしです。\n";
  out += "- 「別名」は同じ命令の別の名前です。\n";
  out += "- 「未実装」と書かれた命令は、呼ぶと未実装のエラーになります。\n\n";
  out += "## 目次\n\n";
  for (const CommandFamily* family : families) {
    const std::string title = SjisToUtf8(family->title);
    out += "- [" + title + "](#" + Anchor(title) + ")\n";
  }
  out += "- [システム変数](#システム変数)\n\n";

  for (const CommandFamily* family : families) {
    out += "## " + SjisToUtf8(family->title) + "\n\n";
    out += "| 命令 | 引数 | 別名 | 説明 |\n|---|---|---|---|\n";
    for (const CommandDef& row : family->commands) {
      const std::string name = SjisToUtf8(row.name);
      std::string aliases;
      std::string description;
      if (const auto own = descriptions.find(name); own != descriptions.end()) description = own->second;
      for (const std::string& other : names_of[row.id]) {
        if (other == name) continue;
        if (!aliases.empty()) aliases += "、";
        aliases += other;
        if (description.empty())
          if (const auto found = descriptions.find(other); found != descriptions.end()) description = found->second;
      }
      if (!row.handler) description = description.empty() ? "（未実装）" : "（未実装）" + description;
      out += "| " + Cell(name) + " | " + Code(SjisToUtf8(row.argTemplate)) + " | " + Cell(aliases) + " | " +
             Cell(description) + " |\n";
    }
    out += "\n";
  }

  out += "## システム変数\n\n";
  out += "「読取専用」の変数には代入できません。種類 e は数値、s は文字列です。\n\n";
  out += "| 変数 | 読取専用 | 種類 | 初期値 |\n|---|---|---|---|\n";
  for (const SystemVariableDef& variable : variables) {
    const std::string initial = variable.computed == ComputedValue::None
                                    ? Code(SjisToUtf8(variable.initial))
                                    : std::string(ComputedDescription(variable.computed));
    out += "| " + Cell(SjisToUtf8(variable.name)) + " | " + (variable.readOnly ? "はい" : "") + " | " +
           std::string(variable.typeTag) + " | " + initial + " |\n";
  }
  return out;
}

std::vector<std::string> ReferenceRowNames(std::string_view reference) {
  std::vector<std::string> names;
  while (!reference.empty()) {
    const std::size_t end = reference.find('\n');
    std::string_view line = reference.substr(0, end);
    reference.remove_prefix(end == std::string_view::npos ? reference.size() : end + 1);
    if (!line.starts_with("| ")) continue;
    line.remove_prefix(2);
    // The cell ends at the first " |" that is not an escaped "\|".
    std::string name;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '|') {
        name += '|';
        ++i;
      } else if (line.substr(i).starts_with(" |")) {
        break;
      } else {
        name += line[i];
      }
    }
    names.push_back(name);
  }
  return names;
}

}  // namespace sora
