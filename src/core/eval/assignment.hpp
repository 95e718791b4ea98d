// Assignment statements: whole values, rows and cells, dictionary and part items.
#pragma once

#include <string>
#include <string_view>

#include "core/eval/kept_value.hpp"
#include "core/words/word_table.hpp"

namespace sora {

class EvalContext;
struct ValueResult;

// The assignment of value_text (not yet evaluated) to target.  With an
// owner ending in "の" on the argument stack it is the item form (owner's
// item named target).  The target may carry "#" indexes and, on an index,
// a trailing "は".
void Assign(EvalContext& context, std::string_view target, const std::string& value_text);

// An assignment statement whose target and value text stay as they are (a
// statement the statement reader keeps), with what its names found kept
// for the next time it runs.  Only the commonest forms run here: a word
// that exists, or a dictionary's entry (数の、語は…), takes a variable's
// value or an entry's, or the expression that value starts (X=X+1).
class KeptAssignment {
 public:
  KeptAssignment(std::string target, std::string value);
  const std::string& Target() const { return target_; }
  const std::string& Value() const { return value_reader_.Text(); }
  // Runs the assignment as Assign(context, Target(), Value()) does, and
  // gives true.  False, before anything has happened, when it is not of
  // those forms now (the caller then assigns the general way).
  bool Run(EvalContext& context);

 private:
  // The item form: an owner Xの on the stack, a dictionary, whose entry
  // named by the value of the target (a variable) takes the value.
  bool RunItem(EvalContext& context);
  // Whether the value's first word is the very entry assigned.
  bool ReadsOwnEntry(EvalContext& context);
  // Whether the value's text reads the entry assigned, if its first word
  // names no word itself; for owner_name_.
  bool ValueNamesOwnEntry() const;

  std::string target_;
  bool runs_here_ = false;
  bool item_is_name_ = false;  // the target is a plain name
  KeptValue value_reader_;
  RememberedWord target_word_;
  std::string owner_name_;  // the item form's owner last taken, and its word
  RememberedWord owner_word_;
  bool names_own_entry_ = false;  // ValueNamesOwnEntry() for owner_name_
};

}  // namespace sora
