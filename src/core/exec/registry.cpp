// The command registry: words for all commands and system variables, and the handler table.
#include "core/exec/registry.hpp"

#include <array>
#include <map>
#include <set>
#include <stdexcept>

#include "base/paths.hpp"
#include "base/text_format.hpp"
#include "core/exec/arg_template.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/exec/messages.hpp"
#include "core/exec/system_variable_table.hpp"
#include "core/words/okurigana.hpp"
#include "core/words/script_error.hpp"

namespace sora {
namespace {

// Asks the desktop for the native path of the special folder and converts it back to program-text
// form.
std::string FolderText(TfrmSora& form, SpecialFolder folder) {
  return FromNativePath(form.GetPlatform().Desktop().FolderPath(folder));
}

// コマンドライン引数: the arguments from index k on, one per line.
std::string CommandLineText(const TSoraBase& base) {
  // Index of the first argument to list: 0 with the default script, otherwise 2 more in runtime
  // mode and 1 more when not run from a container, e.g. runtime mode outside a container gives k =
  // 3.
  std::size_t k = 0;
  if (!base.DefaultScript) k = (base.RuntimeMode ? 2 : 0) + (base.FromContainer ? 0 : 1);
  std::string text;
  // Arguments are joined with CRLF and none comes before the first; when k is at or past the
  // argument count the text is empty.
  for (std::size_t i = k; i < base.Arguments.size(); ++i) {
    if (i > k) text += "\r\n";
    text += base.Arguments[i];
  }
  return text;
}

// A system variable's starting text: its fixed initial text, or a value read from the desktop or
// from the base when the definition names a computed kind.
std::string InitialValue(TfrmSora& form, const SystemVariableDef& def) {
  DesktopInfo& desktop = form.GetPlatform().Desktop();
  // Desktop system colors come out as their decimal number text.
  auto color = [&desktop](int index) { return std::to_string(desktop.SystemColor(index)); };
  switch (def.computed) {
    case ComputedValue::None: return std::string(def.initial);
    case ComputedValue::MenuColor: return color(4);
    case ComputedValue::DesktopColor: return color(1);
    case ComputedValue::ActiveCaptionColor: return color(2);
    case ComputedValue::InactiveCaptionColor: return color(3);
    case ComputedValue::HighlightColor: return color(13);
    case ComputedValue::ScrollBarColor: return color(0);
    case ComputedValue::WindowColor: return color(5);
    case ComputedValue::ScreenWidth: return std::to_string(desktop.ScreenWidth());
    case ComputedValue::ScreenHeight: return std::to_string(desktop.ScreenHeight());
    case ComputedValue::CommandLine: return CommandLineText(form.Base());
    case ComputedValue::OsName: return FromNativePath(desktop.OsName());
    case ComputedValue::ProgramFolder: return form.Base().ProgramFolder;
    case ComputedValue::RuntimeFolder: return form.Base().RuntimeFolder;
    case ComputedValue::DesktopFolder: return FolderText(form, SpecialFolder::Desktop);
    case ComputedValue::DocumentsFolder: return FolderText(form, SpecialFolder::Documents);
    case ComputedValue::StartMenuFolder: return FolderText(form, SpecialFolder::StartMenu);
    case ComputedValue::StartupFolder: return FolderText(form, SpecialFolder::Startup);
    case ComputedValue::SendToFolder: return FolderText(form, SpecialFolder::SendTo);
    case ComputedValue::WindowsFolder: return FolderText(form, SpecialFolder::Windows);
    case ComputedValue::SystemFolder: return FolderText(form, SpecialFolder::System);
    case ComputedValue::TempFolder: return FolderText(form, SpecialFolder::Temp);
    case ComputedValue::FavoritesFolder: return FolderText(form, SpecialFolder::Favorites);
    case ComputedValue::RecentFolder: return FolderText(form, SpecialFolder::Recent);
    case ComputedValue::FontsFolder: return FolderText(form, SpecialFolder::Fonts);
    case ComputedValue::MusicFolder: return FolderText(form, SpecialFolder::Music);
    case ComputedValue::PicturesFolder: return FolderText(form, SpecialFolder::Pictures);
  }
  // Reached only for a ComputedValue outside the cases above, giving an empty value.
  return {};
}

void FillHandlerTable(TfrmSora& form, std::span<const CommandFamily* const> families) {
  // Every id starts with NotImplementedHandler, so an id that no row gives a handler still has an
  // entry that raises a clear error.
  form.Handlers.assign(static_cast<std::size_t>(CmdId::Count), &NotImplementedHandler);
  for (const CommandFamily* family : families)
    for (const CommandDef& row : family->commands)
      if (row.handler) form.Handlers[static_cast<std::size_t>(row.id)] = row.handler;
}

THashNode* RegisterCommand(TSoraBase& base, const CommandDef& row) {
  THashSo& words = base.Words;
  // When keeping the particle changes the stem, that spelling is recorded and the word tables are
  // marked changed, so readings that depend on those tables are not reused.
  if (std::string spelling = ParticleKeptStem(row.name); spelling != StripOkurigana(row.name)) {
    base.ParticleSpellings.insert(std::move(spelling));
    WordTablesChanged();
  }
  // The word is keyed by the name with okurigana stripped and carries the argument template and
  // the command id as its number.
  auto word = std::make_unique<THashNode>(StripOkurigana(row.name), std::string(), std::string(row.argTemplate),
                                          std::string(), kCommandWord, static_cast<std::int32_t>(row.id),
                                          WordRef{}, true);
  // The pointer is taken before the move; after Add the word table owns the node.
  THashNode* raw = word.get();
  words.Add(std::move(word));
  return raw;
}

}  // namespace

void NotImplementedHandler(TfrmSora& form) {
  // Without a running command the message names an empty command.
  const std::string_view name = form.RunningCommand ? std::string_view(form.RunningCommand->Name) : "";
  throw std::runtime_error(Format(msg::kNotImplemented, name));
}

void RegisterAll(TfrmSora& form, std::span<const CommandFamily* const> families) {
  TSoraBase& base = form.Base();
  // One flag for each management number 0 to 255, to catch numbers outside that range or used
  // twice.
  std::array<bool, 256> used_numbers{};
  // The handler table is filled before any word is registered.
  FillHandlerTable(form, families);

  for (const CommandFamily* family : families)
    for (const CommandDef& row : family->commands) RegisterCommand(base, row);

  for (const SystemVariableDef& def : kSystemVariables) {
    const int number = def.managementNumber;
    if (number < 0 || number > 255 || used_numbers[number])
      throw std::runtime_error(Format(msg::kManagementNumberUsed, def.name, number));
    used_numbers[number] = true;
    // System variables are value words with number -1, holding the computed initial value and the
    // definition's read-only flag.
    auto word = std::make_unique<THashNode>(std::string(def.name), InitialValue(form, def), -1, def.readOnly);
    word->TypeTag = def.typeTag;
    base.Words.Add(std::move(word));
  }

  base.Words.Add(std::make_unique<THashNode>(std::string("母艦"_sj), std::string(), std::string(),
                                             std::string("メインフォーム"_sj), kPartWord, 0, WordRef{}, true));

  // These direct references are looked up after all registration, and any of them is null if the
  // name was never registered.
  base.ResultWord = base.Words.Find("それ"_sj);
  base.SoWord = base.Words.Find("そ"_sj);
  base.CountWord = base.Words.Find("回数"_sj);
  base.ErrorMessageWord = base.Words.Find("エラーメッセージ"_sj);
  base.ErrorLineWord = base.Words.Find("エラー行"_sj);
  base.CannotCloseWord = base.Words.Find("終了不可能"_sj);
  base.ThenWord = base.Words.Find("そして"_sj);
  // そ is given the number -1 only when it was found.
  if (base.SoWord) base.SoWord->Number = -1;
}

std::vector<std::string> CheckCommandTables(std::span<const CommandFamily* const> families) {
  std::vector<std::string> problems;
  // A key that is already present marks a duplicate and names the row that took the key first.
  std::map<std::string, std::string> keys;  // stripped key -> name that took it
  std::map<CmdId, CommandHandler> handlers;
  std::set<CmdId> used;
  for (const CommandFamily* family : families) {
    for (const CommandDef& row : family->commands) {
      const std::string name(row.name);
      if (!IsWellFormedTemplate(row.argTemplate)) problems.push_back("bad template: " + name);
      if (static_cast<std::size_t>(row.id) >= static_cast<std::size_t>(CmdId::Count))
        problems.push_back("id out of range: " + name);
      const auto [it, fresh] = keys.emplace(StripOkurigana(row.name), name);
      if (!fresh) problems.push_back("duplicate key: " + name + " and " + it->second);
      used.insert(row.id);
      // Rows without a handler are left out of the handler comparison; only two different handlers
      // on one id count as a problem.
      if (!row.handler) continue;
      const auto [h, first] = handlers.emplace(row.id, row.handler);
      if (!first && h->second != row.handler) problems.push_back("aliases with different handlers: " + name);
    }
  }
  // The number of distinct ids seen must equal CmdId::Count for every id to have a name.
  if (used.size() != static_cast<std::size_t>(CmdId::Count)) problems.push_back("some ids have no name");
  return problems;
}

}  // namespace sora
