// The list of every built-in command family, in registration order.
#include "host/command_families.hpp"

namespace sora {

extern const CommandFamily kProgramControlFamily;
extern const CommandFamily kLabelFamily;
extern const CommandFamily kTimerFamily;
extern const CommandFamily kLoopFamily;
extern const CommandFamily kDialogFamily;
extern const CommandFamily kValueKindFamily;
extern const CommandFamily kVariableFamily;
extern const CommandFamily kDllFamily;
extern const CommandFamily kDebugFamily;
extern const CommandFamily kErrorFamily;
extern const CommandFamily kStringFamily;
extern const CommandFamily kJapaneseFamily;
extern const CommandFamily kDigestFamily;
extern const CommandFamily kMailFamily;
extern const CommandFamily kXmlFamily;
extern const CommandFamily kPatternFamily;
extern const CommandFamily kPartOperationFamily;
extern const CommandFamily kFileFamily;
extern const CommandFamily kPackedFamily;
extern const CommandFamily kDateNumberFamily;
extern const CommandFamily kDesktopFamily;
extern const CommandFamily kCalculationFamily;
extern const CommandFamily kTableFamily;
extern const CommandFamily kPartFamily;
extern const CommandFamily kDrawingFamily;
extern const CommandFamily kImageFamily;
extern const CommandFamily kFilterFamily;
extern const CommandFamily kPrintingFamily;
extern const CommandFamily kPropertyFamily;
extern const CommandFamily kFormFamily;
extern const CommandFamily kMenuFamily;
extern const CommandFamily kTreePathFamily;
extern const CommandFamily kSoundFamily;
extern const CommandFamily kOfficeFamily;
extern const CommandFamily kAgentFamily;
extern const CommandFamily kDatabaseFamily;
extern const CommandFamily kArchiveFamily;
extern const CommandFamily kHttpFtpFamily;
extern const CommandFamily kTcpFamily;
extern const CommandFamily kRegistryIniFamily;

namespace {

const CommandFamily* const kFamilies[] = {
    &kProgramControlFamily,
    &kLabelFamily,
    &kTimerFamily,
    &kLoopFamily,
    &kDialogFamily,
    &kValueKindFamily,
    &kVariableFamily,
    &kDllFamily,
    &kDebugFamily,
    &kErrorFamily,
    &kStringFamily,
    &kJapaneseFamily,
    &kDigestFamily,
    &kMailFamily,
    &kXmlFamily,
    &kPatternFamily,
    &kPartOperationFamily,
    &kFileFamily,
    &kPackedFamily,
    &kDateNumberFamily,
    &kDesktopFamily,
    &kCalculationFamily,
    &kTableFamily,
    &kPartFamily,
    &kDrawingFamily,
    &kImageFamily,
    &kFilterFamily,
    &kPrintingFamily,
    &kPropertyFamily,
    &kFormFamily,
    &kMenuFamily,
    &kTreePathFamily,
    &kSoundFamily,
    &kOfficeFamily,
    &kAgentFamily,
    &kDatabaseFamily,
    &kArchiveFamily,
    &kHttpFtpFamily,
    &kTcpFamily,
    &kRegistryIniFamily,
};

}  // namespace

std::span<const CommandFamily* const> AllCommandFamilies() { return kFamilies; }

}  // namespace sora
