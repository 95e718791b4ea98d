// Compiled expressions.  The reader of an expression's text (expression.cpp)
// reads one token ahead and evaluates as it goes; the compiled form is the
// same tokens, delimited once, in the order that reader applies them
// (operands in the order they are written, each operator as soon as the
// next operator of the same or a looser level is read).  Only expressions
// whose every token has an extent known from the text alone are compiled:
// numbers, literals, groups, operators, plain words (no の inside, no index
// after them) and calls of words that are callable when the run starts.  Anything else is left to the text reader, so
// its oddities (a trailing operator, an operand after an operand, items and
// calls) stay exactly as they are.
#include "core/eval/compiled_expression.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "base/sjis.hpp"
#include "core/eval/eval_context.hpp"
#include "core/eval/literal.hpp"
#include "core/eval/operators.hpp"
#include "core/eval/separators.hpp"
#include "core/eval/text_hash.hpp"
#include "core/eval/value_result.hpp"
#include "core/eval/value_reader.hpp"
#include "core/exec/messages.hpp"
#include "core/words/script_error.hpp"
#include "core/words/value.hpp"
#include "core/words/word_table.hpp"

namespace sora {
namespace {

constexpr std::string_view kNo = "\x82\xCC";  // の
// Operands held at once; deeper expressions are left to the text reader.
constexpr std::size_t kMaxDepth = 8;
// Groups nested deeper are left to the text reader (which stops at a full
// stack with its own error).
constexpr int kMaxNesting = 32;
// Texts remembered; past this the memory starts again.
constexpr std::size_t kMaxPrograms = 4096;
// Longer texts are not compiled.
constexpr std::size_t kMaxSource = 1024;

struct Program;

enum class StepKind : std::uint8_t { Number, Literal, Word, Call, Group, GivenValue, Operator };

struct Step {
  explicit Step(StepKind step_kind) : kind(step_kind) {}
  StepKind kind;
  BinaryOp op = BinaryOp::Add;   // Operator
  std::uint8_t negations = 0;    // operand: "-" signs written before it
  bool forceNumber = false;      // operand: read after a sign, a number whatever it holds
  std::string text;              // Number: as read; Literal: as written; Word, Call: the name
  long double num = 0;           // Number: its value
  std::uint32_t after = 0;       // Word, Call: offset of the text right after the name
  std::uint32_t end = 0;         // Call: offset right after its argument list
  std::uint32_t lastChar = 0;    // Word, Call: offset of the name's last character
  std::unique_ptr<Program> group;
  mutable RememberedWord word;   // Word: the word the name found last
};

// A step of a numeric program as RunNumbers takes it: a group's steps stand
// in its place, followed by the group's end.
struct NumberStep {
  enum class Kind : std::uint8_t { Number, Word, GivenValue, Operator, GroupEnd };
  Kind kind = Kind::Number;
  BinaryOp op = BinaryOp::Add;  // Operator
  bool forceNumber = false;     // Word
  std::string_view name;        // Word
  RememberedWord* word = nullptr;  // Word: what its name found last
  long double num = 0;          // Number
  std::int64_t whole = 0;       // Number: num, when it is a plain whole number
};

// Numbers a numeric program holds at once, its groups' included.
constexpr std::size_t kMaxNumberDepth = 32;

struct Program {
  std::string source;  // the text compiled; words resolve against it
  std::vector<Step> steps;
  bool hasCalls = false;  // some step, or a step of a group, calls a word
  // Every operand is a number written plainly, a word, the given value or
  // such a group, every operator is arithmetic, logic or a comparison that
  // is numeric for numbers, and no more than kMaxNumberDepth numbers are
  // held at once: RunNumbers may run it, on numberSteps.
  bool numeric = false;
  std::vector<NumberStep> numberSteps;
  // Numeric, with every number written plainly whole and no operator that
  // makes a fraction (/ ^): RunNumbers first tries it on 64-bit integers.
  bool wholeSteps = false;
};

// Whether a step keeps a program numeric (see Program::numeric).
bool KeepsNumeric(const Step& step) {
  switch (step.kind) {
    case StepKind::Number:
    case StepKind::Word:
      return step.negations == 0;
    case StepKind::Group:
      return step.negations == 0 && step.group->numeric;
    case StepKind::GivenValue:
      return true;
    case StepKind::Operator:
      return step.op != BinaryOp::Join && !ComparesTexts(step.op, true);
    default:
      return false;
  }
}

bool HasNo(std::string_view name) {
  for (std::size_t i = 0; i + 1 < name.size(); i += CharLengthAt(name, i))
    if (name.substr(i, kNo.size()) == kNo) return true;
  return false;
}

std::unique_ptr<Program> Compile(std::string text, bool value_given, int nesting);

// Reads one operand as the value reader would, without evaluating it.
bool CompileOperand(const Program& program, const char*& cursor, Step& step, int nesting) {
  SkipSeparators(cursor);
  const char c = *cursor;
  try {
    if ((c == '@' && cursor[1] == '@') || c == '"' || c == '`') {
      step.kind = StepKind::Literal;
      step.text = ReadLiteral(cursor);
      return !step.text.empty();
    }
    if (c == '$' || IsDigitChar(c)) {
      step.kind = StepKind::Number;
      step.text = ReadNumber(cursor);
      step.num = StrToValue(step.text);
      return true;
    }
    if (c == '(') {
      if (nesting >= kMaxNesting) return false;
      step.kind = StepKind::Group;
      step.group = Compile(ReadGroup(cursor), false, nesting + 1);
      return step.group != nullptr;
    }
  } catch (const std::exception&) {
    return false;  // an open literal or group: the text reader reports it
  }
  if (c == '-') {
    ++cursor;
    if (++step.negations > 8) return false;
    return CompileOperand(program, cursor, step, nesting);
  }
  const char* last = cursor;
  const std::string_view name = ReadWordText(cursor, &last);
  if (name.empty() || *cursor == '#') return false;
  step.kind = StepKind::Word;
  step.text = name;
  if (HasNo(step.text)) return false;
  step.after = static_cast<std::uint32_t>(cursor - program.source.c_str());
  step.lastChar = static_cast<std::uint32_t>(last - program.source.c_str());
  if (*cursor == '(') {
    step.kind = StepKind::Call;
    try {
      ReadGroup(cursor);
    } catch (const std::exception&) {
      return false;
    }
    step.end = static_cast<std::uint32_t>(cursor - program.source.c_str());
  }
  return true;
}

// Appends a numeric program's steps as RunNumbers takes them, with depth
// numbers held before them; false when they would hold too many.
bool AddNumberSteps(const Program& program, std::vector<NumberStep>& out, std::size_t depth) {
  using Kind = NumberStep::Kind;
  for (const Step& step : program.steps) {
    NumberStep added;
    switch (step.kind) {
      case StepKind::Number:
        added.num = step.num;
        if (IsPlainWhole(step.num)) added.whole = std::llrint(step.num);
        break;
      case StepKind::Word:
        added.kind = Kind::Word;
        added.forceNumber = step.forceNumber;
        added.name = step.text;
        added.word = &step.word;
        break;
      case StepKind::GivenValue:
        added.kind = Kind::GivenValue;
        break;
      case StepKind::Group:
        if (!AddNumberSteps(*step.group, out, depth)) return false;
        added.kind = Kind::GroupEnd;
        break;
      default:
        added.kind = Kind::Operator;
        added.op = step.op;
        break;
    }
    if (added.kind == Kind::Operator) --depth;
    else if (added.kind != Kind::GroupEnd && ++depth > kMaxNumberDepth) return false;
    out.push_back(added);
  }
  return true;
}

// Tokens in the text reader's order; operators go out as in shunting-yard
// with every level left-associative.
std::unique_ptr<Program> Compile(std::string text, bool value_given, int nesting) {
  if (text.find('\0') != std::string::npos || text.size() > UINT32_MAX) return nullptr;
  auto program = std::make_unique<Program>();
  program->source = std::move(text);
  std::vector<BinaryOp> pending;
  std::size_t depth = 0;
  auto push_operand = [&](Step step) {
    if (step.kind == StepKind::Call || (step.kind == StepKind::Group && step.group->hasCalls)) program->hasCalls = true;
    program->steps.push_back(std::move(step));
    return ++depth <= kMaxDepth;
  };
  auto pop_operators = [&](int precedence) {
    while (!pending.empty() && PrecedenceOf(pending.back()) >= precedence) {
      Step step(StepKind::Operator);
      step.op = pending.back();
      pending.pop_back();
      program->steps.push_back(std::move(step));
      --depth;
    }
  };
  if (value_given) push_operand(Step(StepKind::GivenValue));
  bool operand_expected = !value_given;
  const char* cursor = program->source.c_str();
  for (;;) {
    SkipSeparators(cursor);
    const char c = *cursor;
    if (c == '\0') break;
    Step step(StepKind::Number);
    if (IsOperatorChar(c)) {
      const std::size_t length = OperatorTokenLength(cursor);
      if (operand_expected) {
        // A sign before an operand; any other operator here is misplaced.
        if (length != 1 || (c != '-' && !(c == '+' && (cursor[1] == '$' || IsDigitChar(cursor[1]))))) return nullptr;
        ++cursor;
        step.negations = c == '-' ? 1 : 0;
        step.forceNumber = true;
        if (!CompileOperand(*program, cursor, step, nesting) || !push_operand(std::move(step))) return nullptr;
        operand_expected = false;
        continue;
      }
      const std::optional<BinaryOp> op = OperatorOf(std::string_view(cursor, length));
      if (!op) return nullptr;
      cursor += length;
      pop_operators(PrecedenceOf(*op));
      pending.push_back(*op);
      operand_expected = true;
      continue;
    }
    if (!operand_expected) return nullptr;
    if (!CompileOperand(*program, cursor, step, nesting) || !push_operand(std::move(step))) return nullptr;
    operand_expected = false;
  }
  if (operand_expected) return nullptr;
  pop_operators(0);
  program->numeric = std::all_of(program->steps.begin(), program->steps.end(), KeepsNumeric) &&
                     AddNumberSteps(*program, program->numberSteps, 0);
  program->wholeSteps =
      program->numeric && std::all_of(program->numberSteps.begin(), program->numberSteps.end(), [](const NumberStep& step) {
        if (step.kind == NumberStep::Kind::Number) return IsPlainWhole(step.num);
        return step.kind != NumberStep::Kind::Operator || (step.op != BinaryOp::Divide && step.op != BinaryOp::Power);
      });
  return program;
}

// Programs by text; a text that does not compile is remembered as null.
class ProgramCache {
 public:
  // Found (possibly null) or compiled now.
  std::shared_ptr<const Program> Get(std::string_view text, bool value_given) {
    // A long text is read by the text reader: keeping it would let a few
    // thousand long expressions (or the inner groups of one deeply nested
    // expression, each nearly as long as the whole) fill the memory.
    if (text.size() > kMaxSource) return nullptr;
    if (const auto found = programs_.find(text); found != programs_.end()) return found->second;
    if (programs_.size() >= kMaxPrograms) programs_.clear();  // programs running keep themselves alive
    std::shared_ptr<const Program> program = Compile(std::string(text), value_given, 0);
    programs_.emplace(std::string(text), program);
    return program;
  }

  // Get for the NUL-terminated text at, which is often the same text at the
  // same place (an assignment's value kept with its statement): the program
  // found last for a place is taken when its text still reads there.
  std::shared_ptr<const Program> GetAt(const char* at, bool value_given) {
    Recent& recent = recent_[(reinterpret_cast<std::uintptr_t>(at) >> 3) % kRecentSlots];
    if (recent.at == at && recent.program) {
      const std::string& source = recent.program->source;
      if (std::memcmp(at, source.data(), source.size()) == 0 && at[source.size()] == '\0') return recent.program;
    }
    std::shared_ptr<const Program> program = Get(at, value_given);
    if (program) {
      recent.at = at;
      recent.program = program;
    }
    return program;
  }

 private:
  std::unordered_map<std::string, std::shared_ptr<const Program>, TextHash, std::equal_to<>> programs_;
  struct Recent {
    const char* at = nullptr;
    std::shared_ptr<const Program> program;
  };
  static constexpr std::size_t kRecentSlots = 256;
  std::array<Recent, kRecentSlots> recent_;
};

void RunProgram(EvalContext& context, const Program& program, ValueResult& result);

// A variable read as an operand, as ReadWordValue reads it: its type tag
// becomes the last type and its value the operand's text.  A whole number
// is taken as a number, its digits left unwritten.
void ReadVariable(EvalContext& context, const THashNode& word, Operand& operand) {
  SetTag(context.LastType, word.TypeTag);
  long double whole;
  if (word.WholeNumber(whole)) {
    operand.SetWhole(whole);
    return;
  }
  operand.text = word.GetValue();
  operand.textPending = false;
  operand.num = StrToValue(operand.text);
}

// Reads one operand where the text reader would have: its text, its class
// (a number or a text), then its numeric view.
void ReadOperand(EvalContext& context, const Program& program, const Step& step, const Operand* given,
                 Operand& operand) {
  bool number;
  operand.textPending = false;
  switch (step.kind) {
    case StepKind::Number:
      if (step.negations == 0) {
        operand.SetWritten(step.text, step.num);
        return;
      }
      operand.text = step.text;
      number = true;
      break;
    case StepKind::Literal:
      operand.text = ExpandLiteral(context, step.text);
      SetTag(context.LastType, "s");
      number = false;
      break;
    case StepKind::Word:
      // A word step has neither "(" nor "#" after it, nor の in it: a
      // variable is read here without the general reader's other forms.
      if (step.negations == 0) {
        if (const THashNode* word = context.Base().Words.FindScoped(step.text, step.word);
            word && word->Kind == kVariableWord) {
          ReadVariable(context, *word, operand);
          operand.isNum = context.LastType == "e" || step.forceNumber;
          return;
        }
      }
      [[fallthrough]];
    case StepKind::Call: {
      const char* cursor = program.source.c_str() + step.after;
      operand.text = ReadWordValue(context, step.text, program.source.c_str() + step.lastChar, cursor);
      // A word called here stopped being callable while the expression ran
      // (code it ran replaced it): its argument list would be read apart.
      if (step.kind == StepKind::Call && cursor != program.source.c_str() + step.end)
        throw std::runtime_error(std::string(msg::kParenNotClosed));
      number = context.LastType == "e";
      break;
    }
    case StepKind::Group: {
      ValueResult result;
      RunProgram(context, *step.group, result);
      if (result.isWhole && step.negations == 0) {
        // A whole number's text reads back as the number itself.
        operand.SetWhole(result.whole);
        return;
      }
      operand.text = result.TakeText();
      number = context.LastType != "s";
      break;
    }
    case StepKind::GivenValue:
      operand = *given;
      return;
    default:
      return;
  }
  if (step.negations > 0) operand.text.insert(0, step.negations, '-');
  operand.isNum = number || step.forceNumber;
  operand.num = StrToValue(operand.text);
}

// Whether every word the program calls is callable now; a call of anything
// else reads its argument list apart, which the text reader does.
bool CallsCallable(EvalContext& context, const Program& program) {
  if (!program.hasCalls) return true;
  for (const Step& step : program.steps) {
    if (step.kind == StepKind::Group && !CallsCallable(context, *step.group)) return false;
    if (step.kind != StepKind::Call) continue;
    const THashNode* word = context.Base().Words.FindScoped(step.text, true);
    if (!word || !IsCallableKind(word->Kind)) return false;
  }
  return true;
}

// The operands held while a program runs, made only as they are pushed (a
// short expression holds two or three of the eight it may).
class OperandStack {
 public:
  OperandStack() = default;
  OperandStack(const OperandStack&) = delete;
  OperandStack& operator=(const OperandStack&) = delete;
  ~OperandStack() {
    while (top_ > 0) At(--top_).~Operand();
  }
  Operand& Push() { return *new (&slots_[top_++]) Operand; }
  // Applies op to the two operands on top, leaving the result in their place.
  void Apply(BinaryOp op) {
    ApplyOperator(op, At(top_ - 2), At(top_ - 1));
    At(--top_).~Operand();
  }
  Operand& Bottom() { return At(0); }

 private:
  Operand& At(std::size_t index) { return *std::launder(reinterpret_cast<Operand*>(&slots_[index])); }
  struct alignas(Operand) Slot {
    unsigned char bytes[sizeof(Operand)];
  };
  Slot slots_[kMaxDepth];
  std::size_t top_ = 0;
};

// Runs a numeric program on numbers alone, as RunSteps would, when every
// operand is a number: into result, true.  False, having changed nothing,
// when an operand is not a whole number, a comparison would compare texts,
// a group's result would be written and read back, or an operator would
// fail: RunSteps then runs the program and gives its result or its error.
// An operator of a whole-number program applied to 64-bit integers, as
// ApplyToNumbers applies it to their long double values; false where the
// result would not fit, or Remainder's own bound is reached.
bool ApplyToWholes(BinaryOp op, std::int64_t& left, std::int64_t right) {
  switch (op) {
    case BinaryOp::Add: return !__builtin_add_overflow(left, right, &left);
    case BinaryOp::Subtract: return !__builtin_sub_overflow(left, right, &left);
    case BinaryOp::Multiply: return !__builtin_mul_overflow(left, right, &left);
    case BinaryOp::Remainder:
      if (right == 0) {
        left = 0;
        return true;
      }
      if (left >= kRemainderBound || left <= -kRemainderBound || right >= kRemainderBound || right <= -kRemainderBound)
        return false;
      left = WholeRemainder(left, right);
      return true;
    case BinaryOp::And: left = left > 0 && right > 0; return true;
    case BinaryOp::Or: left = left > 0 || right > 0; return true;
    case BinaryOp::Equal: case BinaryOp::NumberEqual: left = left == right; return true;
    case BinaryOp::NotEqual: case BinaryOp::NumberNotEqual: left = left != right; return true;
    case BinaryOp::Less: left = left < right; return true;
    case BinaryOp::Greater: left = left > right; return true;
    case BinaryOp::NotLess: left = left >= right; return true;
    case BinaryOp::NotGreater: left = left <= right; return true;
    default: return false;
  }
}

// RunNumbers on 64-bit integers, for a program of whole numbers: sums,
// differences, products, remainders and comparisons of whole numbers are
// the same in integers as in long doubles wherever they fit in 64 bits
// (a long double holds every such number exactly), and integers spare the
// x87 unit's loads and stores.  Fails exactly where the long double run
// fails; Unfit where it might give anything else (a value not whole, a
// result that does not fit), and RunNumbers then runs on long doubles.
enum class WholeRun : std::uint8_t { Done, Fails, Unfit };

WholeRun RunWholeNumbers(EvalContext& context, const Program& program, const Operand* given, std::int64_t& result) {
  using Kind = NumberStep::Kind;
  std::int64_t nums[kMaxNumberDepth];
  bool isNum[kMaxNumberDepth];
  std::size_t top = 0;
  const THashSo& words = context.Base().Words;
  for (const NumberStep& step : program.numberSteps) {
    switch (step.kind) {
      case Kind::Number:
        nums[top] = step.whole;
        isNum[top++] = true;
        break;
      case Kind::Word: {
        const THashNode* word = words.FindScoped(step.name, *step.word);
        if (!word || word->Kind != kVariableWord || !word->WholeInteger(nums[top])) return WholeRun::Fails;
        isNum[top++] = step.forceNumber || std::string_view(word->TypeTag) == "e";
        break;
      }
      case Kind::GroupEnd:
        if (!isNum[top - 1] || !IsPlainWholeInteger(nums[top - 1])) return WholeRun::Fails;
        break;
      case Kind::GivenValue:
        if (!IsPlainWhole(given->num)) return WholeRun::Unfit;
        nums[top] = std::llrint(given->num);
        isNum[top++] = given->isNum;
        break;
      case Kind::Operator:
        --top;
        if (ComparesTexts(step.op, isNum[top])) return WholeRun::Fails;
        if (!ApplyToWholes(step.op, nums[top - 1], nums[top])) return WholeRun::Unfit;
        isNum[top - 1] = true;
        break;
    }
  }
  if (!isNum[0]) return WholeRun::Fails;
  result = nums[0];
  return WholeRun::Done;
}

bool RunNumbers(EvalContext& context, const Program& program, const Operand* given, long double& result) {
  using Kind = NumberStep::Kind;
  long double nums[kMaxNumberDepth];
  bool isNum[kMaxNumberDepth];
  std::size_t top = 0;
  const THashSo& words = context.Base().Words;
  for (const NumberStep& step : program.numberSteps) {
    switch (step.kind) {
      case Kind::Number:
        nums[top] = step.num;
        isNum[top++] = true;
        break;
      case Kind::Word: {
        const THashNode* word = words.FindScoped(step.name, *step.word);
        long double whole;
        if (!word || word->Kind != kVariableWord || !word->WholeNumber(whole)) return false;
        nums[top] = whole;
        isNum[top++] = step.forceNumber || std::string_view(word->TypeTag) == "e";
        break;
      }
      case Kind::GroupEnd: {
        // The group's own result: a number, and one that reads back as
        // itself.
        long double& inner = nums[top - 1];
        if (!isNum[top - 1] || !IsPlainWhole(inner)) return false;
        if (inner == 0) inner = 0.0L;
        break;
      }
      case Kind::GivenValue:
        nums[top] = given->num;
        isNum[top++] = given->isNum;
        break;
      case Kind::Operator: {
        --top;
        long double& left = nums[top - 1];
        const long double right = nums[top];
        isNum[top - 1] = true;
        // The commonest operators here; the others as the text reader
        // applies them.
        if (step.op == BinaryOp::Add) {
          left += right;
        } else if (step.op == BinaryOp::Subtract) {
          left -= right;
        } else if (step.op == BinaryOp::Multiply) {
          left *= right;
        } else {
          if (ComparesTexts(step.op, isNum[top])) return false;
          try {
            left = ApplyToNumbers(step.op, left, right);
          } catch (const std::exception&) {
            return false;
          }
        }
        break;
      }
    }
  }
  if (!isNum[0]) return false;
  result = nums[0];
  return true;
}

Operand RunSteps(EvalContext& context, const Program& program, const Operand* given) {
  OperandStack stack;
  for (const Step& step : program.steps) {
    if (step.kind == StepKind::Operator) stack.Apply(step.op);
    else ReadOperand(context, program, step, given, stack.Push());
  }
  return std::move(stack.Bottom());
}

// A numeric result as the text reader gives it: written as text, a whole
// number kept as a number.
void NumberResult(EvalContext& context, long double number, ValueResult& result) {
  SetTag(context.LastType, "e");
  if (IsPlainWhole(number)) result.SetWhole(std::llrint(number));
  else result.SetText(NumberToText(number));
}

// A numeric program's result into result, as NumberResult gives it: on
// 64-bit integers where RunWholeNumbers can, else on long doubles (an
// infinite or undefined result read back as 0 where finite_only is set).
// False, having done nothing, where the program is not numeric now.
bool RunNumbersInto(EvalContext& context, const Program& program, const Operand* given, bool finite_only,
                    ValueResult& result) {
  if (program.wholeSteps) {
    std::int64_t whole;
    switch (RunWholeNumbers(context, program, given, whole)) {
      case WholeRun::Done:
        SetTag(context.LastType, "e");
        if (IsPlainWholeInteger(whole)) result.SetWhole(whole);
        else result.SetText(NumberToText(static_cast<long double>(whole)));
        return true;
      case WholeRun::Fails:
        return false;
      case WholeRun::Unfit:
        break;
    }
  }
  long double number;
  if (!RunNumbers(context, program, given, number)) return false;
  NumberResult(context, finite_only && !std::isfinite(number) ? 0 : number, result);
  return true;
}

// The result as the text reader gives it: a number, or the text.
void ResultOf(EvalContext& context, Operand& operand, ValueResult& result) {
  if (operand.isNum) return NumberResult(context, operand.num, result);
  SetTag(context.LastType, "s");
  result.SetText(std::move(operand.Text()));
}

// Runs what may fail and reports a failure as the text reader does: the
// expression error followed by the expression's text (made only then).
template <typename Run, typename Shown>
auto ReportingFailures(EvalContext& context, Run run, Shown shown) {
  try {
    return run();
  } catch (const EStackExhausted&) {
    throw;
  } catch (const std::exception& error) {
    RaiseScriptError(context.Base(), std::string(msg::kExpressionError) + error.what() + shown());
  }
}

void RunProgram(EvalContext& context, const Program& program, ValueResult& result) {
  CheckStackDepth(context.Base());
  if (program.numeric && RunNumbersInto(context, program, nullptr, false, result)) return;
  ReportingFailures(
      context,
      [&] {
        Operand operand = RunSteps(context, program, nullptr);
        ResultOf(context, operand, result);
      },
      [&] { return program.source; });
}

ProgramCache& WholeExpressions() {
  static ProgramCache cache;
  return cache;
}

ProgramCache& ExpressionRests() {
  static ProgramCache cache;
  return cache;
}

// How the text reader would read a value written back into an expression:
// a literal for a text, the digits for a number.  False when reading the
// digits back would give another text or type.
bool GivenOperand(ValueResult& value, bool is_text, Operand& operand) {
  if (value.isWhole) {
    // Plain digits read back as themselves.
    operand.SetWhole(value.whole);
    operand.isNum = !is_text;
    return true;
  }
  operand.text = value.text;
  operand.isNum = !is_text && !value.text.empty();
  if (operand.isNum) {
    const std::size_t digits = value.text[0] == '-' ? 1 : 0;
    if (digits >= value.text.size() || !IsDigitChar(value.text[digits])) return false;
    const char* cursor = value.text.c_str() + digits;
    if (ReadNumber(cursor) != std::string_view(value.text).substr(digits) || *cursor != '\0') return false;
  }
  operand.num = StrToValue(operand.text);
  return true;
}

}  // namespace

CompiledExpression CompiledExpression::Of(const std::string& text) {
  CompiledExpression compiled;
  compiled.program_ = WholeExpressions().Get(text, false);
  return compiled;
}

bool CompiledExpression::Evaluate(EvalContext& context, ValueResult& result) const {
  const auto* program = static_cast<const Program*>(program_.get());
  if (!program || !CallsCallable(context, *program)) return false;
  RunProgram(context, *program, result);
  return true;
}

bool EvaluateCompiled(EvalContext& context, const std::string& text, std::string& result) {
  const std::shared_ptr<const Program> program = WholeExpressions().Get(text, false);
  if (!program || !CallsCallable(context, *program)) return false;
  ValueResult value;
  RunProgram(context, *program, value);
  result = value.TakeText();
  return true;
}

namespace {

// EvaluateAfterValue with the rest's program found.
bool RunAfterValue(EvalContext& context, ValueResult& value, const char* rest, const Program* program) {
  const bool is_text = context.LastType == "s";
  Operand given;
  try {
    if (!GivenOperand(value, is_text, given)) return false;
  } catch (const std::exception&) {
    return false;  // a value that fails as a number: the text reader reports it
  }
  if (!program || !CallsCallable(context, *program)) return false;
  // The text reader evaluates the written-back expression as a group inside
  // the whole: a failure is reported for the group's text, then the whole's.
  const auto written_back = [&] {
    const std::string& text = given.Text();
    return (is_text ? QuoteLiteral(text) : text.empty() ? std::string("``") : text) + rest;
  };
  CheckStackDepth(context.Base());
  // Read back as a number once more: INF and NAN read back as 0.
  if (program->numeric && RunNumbersInto(context, *program, &given, true, value)) return true;
  ReportingFailures(
      context,
      [&] {
        CheckStackDepth(context.Base());
        Operand inner = ReportingFailures(context, [&] { return RunSteps(context, *program, &given); }, written_back);
        // Read back as a number once more: the same text for every finite
        // number, while INF and NAN read back as 0.
        if (inner.isNum && !std::isfinite(inner.num)) inner.num = 0;
        ResultOf(context, inner, value);
      },
      [&] { return "(" + written_back() + ")"; });
  return true;
}

}  // namespace

bool EvaluateAfterValue(EvalContext& context, ValueResult& value, const char* rest) {
  return RunAfterValue(context, value, rest, ExpressionRests().GetAt(rest, true).get());
}

CompiledExpression CompiledExpression::OfRest(const char* rest) {
  CompiledExpression compiled;
  compiled.program_ = ExpressionRests().Get(rest, true);
  return compiled;
}

bool CompiledExpression::EvaluateNumbers(EvalContext& context, ValueResult& result) const {
  const auto* program = static_cast<const Program*>(program_.get());
  if (!program || !program->numeric) return false;
  CheckStackDepth(context.Base());
  // As after a first value: INF and NAN read back as 0.
  return RunNumbersInto(context, *program, nullptr, true, result);
}

bool CompiledExpression::CallsWords() const {
  const auto* program = static_cast<const Program*>(program_.get());
  return program && program->hasCalls;
}

bool CompiledExpression::EvaluateAfter(EvalContext& context, ValueResult& value, const char* rest) const {
  return RunAfterValue(context, value, rest, static_cast<const Program*>(program_.get()));
}

}  // namespace sora
