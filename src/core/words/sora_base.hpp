// TSoraBase: the interpreter state that ties texts, words, stacks and run state together.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/sjis_literal.hpp"
#include "core/words/arg_stack.hpp"
#include "core/words/control_stack.hpp"
#include "core/words/library_state.hpp"
#include "core/words/particle_list.hpp"
#include "core/words/word_table.hpp"

namespace sora {

// The selector of 条件分岐 when no case is pending.
inline constexpr std::string_view kNoCaseSelector = "\\~未定義"_sj;

class TSoraBase {
 public:
  TSoraBase();
  ~TSoraBase();
  TSoraBase(const TSoraBase&) = delete;
  TSoraBase& operator=(const TSoraBase&) = delete;

  // Keeps a prepared text alive for the life of the state (labels and
  // control records point into it) and returns it.  At most kMaxTexts.
  const std::string& KeepText(std::string prepared);
  static constexpr std::size_t kMaxTexts = 50;

  // --- Program text and start-up -------------------------------------
  std::string ScriptPath;   // file running now; changes inside included labels
  std::string SourceText;   // the script as loaded, before preparation
  std::vector<std::unique_ptr<const std::string>> PreparedTexts;  // 0: main script
  const char* CurPos = nullptr;
  // ここから … ここまで pairs matched in the kept texts: the position after
  // ここから to the position after its ここまで.
  std::unordered_map<const char*, const char*> LocalBlockEnds;
  int CurLine = 0;
  std::string ProgramPath;    // argument k of the command line
  std::string ProgramFolder;  // its folder with trailing "/": 母艦のパス
  std::string RuntimeFolder;  // folder of the executable: ランタイムのパス
  std::vector<std::string> Arguments;  // argv as Shift-JIS, 0 = the executable
  bool RuntimeMode = false;
  bool FromContainer = false;
  bool DefaultScript = false;
  bool DebugMode = false;
  bool LineStop = false;
  std::int32_t SecurityLevel = -1;

  // --- Tables and stacks -----------------------------------------------
  THashSo Words;
  TStack ArgStack;
  TRunControlStack ControlStack;

  // --- Words referred to directly, set at registration ----------------
  THashNode* ResultWord = nullptr;  // それ
  THashNode* SoWord = nullptr;      // そ
  THashNode* CountWord = nullptr;   // 回数
  THashNode* ErrorMessageWord = nullptr;
  THashNode* ErrorLineWord = nullptr;
  THashNode* CannotCloseWord = nullptr;  // 終了不可能
  THashNode* ThenWord = nullptr;         // そして

  // --- Run state ------------------------------------------------------
  int LastCondition = -1;
  bool StopRequest = false;
  std::size_t StepBudget = 0;  // a run stops after StepBudget - 1 tokens; 0: no limit
  bool InEvent = false;
  // Set when a part event enters; 待つ clears it when it starts and ends
  // early once it is set again.
  bool EventStarted = false;
  // Where the script timer enters (タイマー設定); kept when the timer is
  // stopped.
  const char* TimerEntry = nullptr;
  bool InFunctionCall = false;
  bool ArgOmitted = false;
  bool ErrorWarn = true;
  THashNode* ErrorLabel = nullptr;
  const char* ResumePos = nullptr;
  bool InErrorHandler = false;
  THashNode* EndLabel = nullptr;
  std::vector<std::string> FunctionArgs;
  std::string CaseSelector;

  // Particles that end the words of a sentence (longest first): every
  // particle of the word table's templates, and the hiragana-only subset
  // that may split a word.
  ParticleList Particles;
  ParticleList SplitParticles;
  // Stems (ParticleKeptStem) of the command and label names that are
  // spelled with a particle inside (ハンドルを閉じる): a word with a particle
  // inside reaches a command through its stem only when spelled like one.
  std::unordered_set<std::string, NameHash, std::equal_to<>> ParticleSpellings;

  std::vector<std::string> TempFiles;  // native paths deleted at destruction

  // What command families keep between commands.  Declared last, so it is
  // destroyed first, while the words its families may refer to still exist.
  LibraryState Library;
};

}  // namespace sora
