// Packed programs: start-up from a container, packed names, the packing commands, executables and starting programs.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/encoding.hpp"
#include "base/sjis_literal.hpp"
#include "base/text_format.hpp"
#include "core/exec/messages.hpp"
#include "core/exec/security_policy.hpp"
#include "core/words/script_error.hpp"
#include "files_test_support.hpp"
#include "host/application.hpp"
#include "host/container_probe.hpp"
#include "host/elf_image.hpp"
#include "host/executable_builder.hpp"
#include "host/file_mix.hpp"
#include "host/packed_names.hpp"
#include "host/program_launch.hpp"
#include "lib/data/cipher.hpp"
#include "lib/files/atomic_file.hpp"
#include "lib/files/file_search.hpp"
#include "lib/files/file_system.hpp"

namespace sora {
namespace {

using namespace std::string_literals;
using files_test::CommandRunner;
using files_test::CurrentFolderGuard;
using files_test::EnvironmentGuard;
using files_test::ScratchFolder;
using files_test::ScriptedPlatform;
using files_test::Sj;
using files_test::Text;

// Any small ELF executable serves as the runtime image in these tests.
constexpr const char* kTemplate = "/bin/true";

// A container entry, made up of the name stored in the container, its content, and the flag that
// AddFile stores in its record.
struct Entry {
  std::string name;
  std::string bytes;
  int flag = 1;
};

// A scratch folder whose tmp/ is the temporary folder for the test, so
// container copies and extracted files can be watched (and must be gone
// when the program's container is released).
class PackedProgram : public ::testing::Test {
 protected:
  // folder_ is declared before temp_guard_, so it already exists here. The comma operator creates
  // tmp/ before TMPDIR is pointed at it.
  PackedProgram() : temp_guard_("TMPDIR", (MakeTemp(), folder_.Native("tmp"))) {}

  // Each entry's bytes go to parts/<index>, so entries with the same name cannot overwrite each
  // other's source. If saving fails, the test records a failure with the writer's reason but still
  // returns the path.
  std::string Container(const std::vector<Entry>& entries, const std::string& file = "c.dat") {
    TFileMixWriter writer;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const std::string source = "parts/" + std::to_string(i);
      folder_.Write(source, entries[i].bytes);
      writer.AddFile(folder_.Sjis(source), entries[i].name, entries[i].flag);
    }
    EXPECT_TRUE(writer.SaveToFile(folder_.Native(file))) << writer.FailureReason();
    return folder_.Native(file);
  }

  // The result is kTemplate's image followed by the container, as
  // ExecutableIsTheTemplateImageFollowedByTheContainer checks.
  std::string Executable(const std::vector<Entry>& entries, const std::string& file = "app") {
    WritePackedExecutable(kTemplate, Container(entries), folder_.Native(file));
    return folder_.Native(file);
  }

  // Paths are relative to tmp/, so a file inside the private folder shows as "folder/file". The
  // order follows directory iteration, so callers compare only against an empty list or a count.
  std::vector<std::string> TempFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_.Native("tmp")))
      names.push_back(entry.path().lexically_relative(folder_.Native("tmp")).string());
    return names;
  }

  ScratchFolder folder_;

 private:
  void MakeTemp() { folder_.MakeFolder("tmp"); }
  EnvironmentGuard temp_guard_;
};

// --- Start-up ------------------------------------------------------------------

TEST_F(PackedProgram, ProbeLoadsTheScriptAndKeepsTheContainerUntilReleased) {
  // The packed script is a UTF-8 file with LF line ends, as written here.
  const std::string app = Executable({{"soramoku.smk", "「やあ」と言う。\n"}, {"DATA.TXT", "data", 0}});
  TSoraBase base;
  base.Arguments = {app};
  // The probe copies the container to tmp/TMP1.TMP and reads soramoku.smk from it. The UTF-8 LF
  // script becomes Shift_JIS text with CRLF line ends.
  ASSERT_TRUE(ProbeContainer(base, app));
  EXPECT_EQ(base.SourceText, Sj("「やあ」と言う。\r\n"_sj));
  EXPECT_EQ(base.ScriptPath, "soramoku.smk");
  EXPECT_TRUE(base.FromContainer);
  const TProgramContainer* container = ProgramContainerOf(base);
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->Reader().NativePath(), folder_.Native("tmp/TMP1.TMP"));
  // Asking for "data.txt" finds "DATA.TXT", so entry names match in any letter case.
  EXPECT_TRUE(container->Reader().Contains("data.txt"));
  // Releasing the container deletes the copy, which leaves tmp/ empty.
  ReleaseProgramContainer(base);
  EXPECT_EQ(TempFiles(), std::vector<std::string>{});
}

TEST_F(PackedProgram, ProbeTakesTheFirstFreeCopyName) {
  folder_.Write("tmp/TMP1.TMP", "someone else's");
  const std::string app = Executable({{"soramoku.smk", "x"}});
  TSoraBase base;
  ASSERT_TRUE(ProbeContainer(base, app));
  // TMP1.TMP is already taken, so the copy becomes TMP2.TMP. Release deletes only that copy and
  // leaves the other file untouched.
  EXPECT_EQ(ProgramContainerOf(base)->Reader().NativePath(), folder_.Native("tmp/TMP2.TMP"));
  ReleaseProgramContainer(base);
  EXPECT_EQ(folder_.Read("tmp/TMP1.TMP"), "someone else's");
  EXPECT_FALSE(folder_.Exists("tmp/TMP2.TMP"));
}

TEST_F(PackedProgram, ProbeFindsNoProgram) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string executable;
    bool keeps_container;
  };
  // The executables are built while the array is set up, before the loop runs. A container without
  // soramoku.smk makes the probe fail yet stays open. "-run" as the first argument skips the probe
  // even though the file holds a container.
  const Case cases[] = {
      {"-run first", {"app", "-run"}, Executable({{"soramoku.smk", "x"}}, "app1"), false},
      {"plain executable", {"app"}, kTemplate, false},
      {"missing file", {"app"}, folder_.Native("nothing"), false},
      {"container without a script", {"app"}, Executable({{"other.smk", "x"}}, "app2"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSoraBase base;
    base.Arguments = c.arguments;
    EXPECT_FALSE(ProbeContainer(base, c.executable));
    EXPECT_TRUE(base.SourceText.empty());
    EXPECT_FALSE(base.FromContainer);
    EXPECT_EQ(ProgramContainerOf(base) != nullptr, c.keeps_container);
    // Release is called in every case, including those where no container was kept, and tmp/ must
    // then be empty.
    ReleaseProgramContainer(base);
    EXPECT_EQ(TempFiles(), std::vector<std::string>{});
  }
}

TEST_F(PackedProgram, ProbeReportsAContainerItCannotRead) {
  // Filler before the container: the copy starts with it and is rejected.
  folder_.Write("app", *ReadFileBytes(kTemplate) + "\0\0fMix"s);
  TSoraBase base;
  try {
    ProbeContainer(base, folder_.Native("app"));
    ADD_FAILURE() << "no error";
  } catch (const ESora& error) {
    // The message joins kUnpackFailed with kContainerBadFormat naming the temporary copy. The copy
    // is deleted and no container is kept.
    EXPECT_EQ(error.what(), std::string(msg::kUnpackFailed) +
                                Format(msg::kContainerBadFormat, FromNativePath(folder_.Native("tmp/TMP1.TMP"))));
  }
  EXPECT_EQ(ProgramContainerOf(base), nullptr);
  EXPECT_EQ(TempFiles(), std::vector<std::string>{});
}

TEST_F(PackedProgram, ResourceContainerIsDeletedOnlyWhenItIsAHandedOverCopy) {
  const std::string container = Container({{"DATA.TXT", "d"}});
  folder_.Write("tmp/TMP7.TMP", *folder_.Read("c.dat"));
  folder_.Write("not_a_container.dat", "text");
  struct Case {
    std::string path;
    bool opens;
    bool remains;
  };
  // A file in the temporary folder that uses the copy naming, here TMP7.TMP, is deleted at
  // release. The user's own container stays. A file that is not a container fails to open and also
  // stays.
  const Case cases[] = {
      {FromNativePath(container), true, true},
      {FromNativePath(folder_.Native("tmp/TMP7.TMP")), true, false},
      {FromNativePath(folder_.Native("not_a_container.dat")), false, true},
      {FromNativePath(folder_.Native("missing.dat")), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SjisToUtf8(c.path));
    TSoraBase base;
    EXPECT_EQ(OpenResourceContainer(base, c.path), c.opens);
    ReleaseProgramContainer(base);
    EXPECT_EQ(std::filesystem::exists(ToNativePath(c.path)), c.remains);
  }
}

TEST_F(PackedProgram, HandedOverScriptComesOnlyFromAContainerCopy) {
  Container({{"SUB.SMK", "「sub」と言う。\n"}});
  folder_.Write("tmp/TMP3.TMP", *folder_.Read("c.dat"));
  struct Case {
    const char* name;
    std::string container;
    std::string start_file;
    bool loaded;
  };
  const Case cases[] = {
      {"handed-over copy", folder_.Native("tmp/TMP3.TMP"), "SUB.SMK", true},
      {"any letter case", folder_.Native("tmp/TMP3.TMP"), "sub.smk", true},
      {"not in the container", folder_.Native("tmp/TMP3.TMP"), "other.smk", false},
      // A container the user names with -resource never replaces a script.
      {"user's container", folder_.Native("c.dat"), "SUB.SMK", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The copy is rewritten each time because the previous case's release deleted it.
    folder_.Write("tmp/TMP3.TMP", *folder_.Read("c.dat"));
    TSoraBase base;
    ASSERT_TRUE(OpenResourceContainer(base, FromNativePath(c.container)));
    // Entry names match in any letter case, and only a handed-over copy can supply the script.
    EXPECT_EQ(LoadHandedOverScript(base, c.start_file), c.loaded);
    EXPECT_EQ(base.SourceText, c.loaded ? Sj("「sub」と言う。\r\n"_sj) : "");
    EXPECT_EQ(base.FromContainer, c.loaded);
    ReleaseProgramContainer(base);
  }
}

// The whole start-up: Application runs what the container holds.
class PackedStartUp : public PackedProgram {
 protected:
  // The current folder is switched to an empty folder, so data.txt can only come from the
  // container. Application's Run result is the exit status.
  int Run(std::vector<std::string> arguments, const std::string& executable) {
    folder_.MakeFolder("elsewhere");
    const CurrentFolderGuard current(folder_.Native("elsewhere"));
    Application application(platform_, std::move(arguments), executable);
    return application.Run();
  }
  // platform_ keeps every dialog, so the tests clear its messages between runs.
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const auto& message : platform_.dialogs.messages) texts.push_back(message.text);
    return texts;
  }

  ScriptedPlatform platform_;
  // Reads a packed file, in any letter case, from a folder that has none.
  const std::string script_ = "Aに「data.txt」を読む。\nAを言う。\nコマンドライン引数を言う。\n";
};

TEST_F(PackedStartUp, RunsThePackedScriptWithItsPackedFiles) {
  const std::string app = Executable({{"soramoku.smk", script_}, {"Data.Txt", "packed data"}});
  EXPECT_EQ(Run({FromNativePath(app), "x"}, app), 0);
  // The program's arguments begin with the executable's path, and "x" follows on its own CRLF
  // line.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"packed data", FromNativePath(app) + "\r\nx"}));
  EXPECT_EQ(TempFiles(), std::vector<std::string>{});
}

TEST_F(PackedStartUp, RunsAnotherExecutablesContainerWithRuntime) {
  const std::string app = Executable({{"soramoku.smk", script_}, {"DATA.TXT", "packed data"}});
  // "-runtime" runs the named file's container while kTemplate is the running executable.
  EXPECT_EQ(Run({"soramoku", "-runtime", FromNativePath(app), "a"}, kTemplate), 0);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"packed data", FromNativePath(app) + "\r\na"}));

  platform_.dialogs.messages.clear();
  // kTemplate has no container, so the run exits with 1 and shows one broken-program dialog.
  EXPECT_EQ(Run({"soramoku", "-runtime", kTemplate}, kTemplate), 1);
  ASSERT_EQ(platform_.dialogs.messages.size(), 1u);
  EXPECT_EQ(platform_.dialogs.messages[0].text, msg::kProgramFileBroken);
  EXPECT_EQ(platform_.dialogs.messages[0].caption, msg::kProgramErrorCaption);
}

TEST_F(PackedStartUp, ResourceContainerServesAScriptFile) {
  const std::string container = Container({{"DATA.TXT", "resource data"}});
  folder_.Write("main.smk", "Aに「data.txt」を読む。\nAを言う。\n");
  EXPECT_EQ(Run({"soramoku", "-resource", FromNativePath(container), folder_.Sjis("main.smk")}, kTemplate), 0);
  EXPECT_EQ(Shown(), std::vector<std::string>{"resource data"});
  // The container named with -resource is the user's own and is not deleted.
  EXPECT_TRUE(folder_.Exists("c.dat"));

  platform_.dialogs.messages.clear();
  // A script file given as the resource is not a container, so the run stops with
  // kResourceLoadFailed.
  EXPECT_EQ(Run({"soramoku", "-resource", folder_.Sjis("main.smk"), folder_.Sjis("main.smk")}, kTemplate), 1);
  EXPECT_EQ(Shown(), std::vector<std::string>{std::string(msg::kResourceLoadFailed)});
}

// --- Packed names ----------------------------------------------------------------

class PackedNames : public PackedProgram {
 protected:
  void Open(const std::vector<Entry>& entries) {
    SetProgramContainer(runner_.Base(), std::make_unique<TFileMixReader>(Container(entries)), false);
  }
  // Releasing here removes the extracted copies and the private folder before the fixture's
  // members are destroyed.
  ~PackedNames() override { ReleaseProgramContainer(runner_.Base()); }
  std::string SearchAs(std::string_view command, std::string_view name) {
    // SearchFile looks at the running command, so the test installs the word it names first.
    runner_.Form().RunningCommand = runner_.Base().Words.Find(command, true);
    EXPECT_NE(runner_.Form().RunningCommand, nullptr);
    return SearchFile(runner_.Form(), name);
  }

  CommandRunner runner_;
};

TEST_F(PackedNames, OnlyReadingCommandsTakeTheExtractedCopy) {
  Open({{"LOG.TXT", "packed"}});
  struct Case {
    std::string command;
    bool packed;
  };
  const Case cases[] = {{Sj("読む"_sj), true},       {Sj("開く"_sj), true},
                        {Sj("ファイルコピー"_sj), true}, {Sj("追加保存"_sj), false},
                        {Sj("ファイル削除"_sj), false},  {Sj("ファイル移動"_sj), false}};
  // Reading commands get the path of the extracted copy, named as stored. Commands that write,
  // delete or move get the name unchanged, so they act on real files.
  for (const Case& c : cases) {
    SCOPED_TRACE(SjisToUtf8(c.command));
    const std::string path = SearchAs(c.command, "log.txt");
    if (c.packed) {
      EXPECT_EQ(FileNameOf(path), "LOG.TXT");
      EXPECT_EQ(ReadFileBytes(ToNativePath(path)), "packed");
    } else {
      EXPECT_EQ(path, "log.txt");
    }
  }
}

TEST_F(PackedNames, MatchNamesInAnyCaseAndFlattenFolders) {
  Open({{"SUB\\X.TXT", "x"}, {Sj("ソ表:Y.TXT"_sj), "y"}});
  struct Case {
    std::string name;
    std::string copy;  // file name of the extracted copy; empty: not packed
  };
  // Either slash and ':' become "__" in the copy's name. The 0x5C trail bytes of ソ and 表 are not
  // taken as folder separators. A bare "x.txt" does not match "SUB\X.TXT" because the whole name
  // must match.
  const Case cases[] = {{"sub/x.txt", "SUB__X.TXT"},
                        {"Sub\\X.txt", "SUB__X.TXT"},
                        {Sj("ソ表:y.txt"_sj), Sj("ソ表__Y.TXT"_sj)},
                        {"x.txt", ""},
                        {"", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(SjisToUtf8(c.name));
    const std::string path = ResolvePackedName(runner_.Form(), c.name);
    EXPECT_EQ(FileNameOf(path), c.copy);
  }
}

TEST_F(PackedNames, ExtractOnceAndRemoveEverythingAtRelease) {
  Open({{"A.TXT", "a"}});
  const std::string first = ResolvePackedName(runner_.Form(), "a.txt");
  ASSERT_FALSE(first.empty());
  // A copy already made is used again, not extracted over.
  ASSERT_TRUE(ReplaceFileAtomically(ToNativePath(first), "changed"));
  // A different letter case still returns the same copy, and its changed content shows it was not
  // extracted again.
  EXPECT_EQ(ResolvePackedName(runner_.Form(), "A.TXT"), first);
  EXPECT_EQ(ReadFileBytes(ToNativePath(first)), "changed");
  // The count is two because the container was opened in place from c.dat, not copied into tmp/.
  EXPECT_EQ(TempFiles().size(), 2u);  // the private folder and the copy
  ReleaseProgramContainer(runner_.Base());
  EXPECT_EQ(TempFiles(), std::vector<std::string>{});
  // After release there is no container, so resolving gives an empty name.
  EXPECT_EQ(ResolvePackedName(runner_.Form(), "a.txt"), "");
}

TEST_F(PackedNames, ReadingAnEntryThatCannotBeExtractedIsAScriptError) {
  // A record whose data lies past the end of the container.
  std::string bytes = std::string("fMix\x01\x01\0\0\0\0\0", 11);
  std::string record(265, '\0');
  record.replace(0, 4, "LOST");
  record[257] = 0x01;
  record[260] = static_cast<char>(200);
  folder_.Write("broken.dat", bytes + record);
  SetProgramContainer(runner_.Base(), std::make_unique<TFileMixReader>(folder_.Native("broken.dat")), false);
  const std::string error = runner_.ErrorOf("読む"_sj, {"A", Text("lost")});
  EXPECT_NE(error.find(Format(msg::kPackedExtractFailed, "LOST")), std::string::npos) << SjisToUtf8(error);
  // A failed extraction leaves no partial file behind.
  EXPECT_EQ(TempFiles().size(), 1u);  // only the private folder, no half copy
}

// --- ファイル合成 and 合成ファイル取り出す ---------------------------------------------

class PackingCommands : public PackedProgram {
 protected:
  PackingCommands() {
    folder_.Write("a.txt", "alpha");
    folder_.Write("b.txt", "bravo");
    // Level 0 lets the commands run. The tests that check the guard raise it to 2.
    runner_.Base().SecurityLevel = 0;
  }
  // This returns the Shift_JIS form of a scratch path, as scripts pass it.
  std::string Path(const std::string& name) { return folder_.Sjis(name); }

  CommandRunner runner_;
};

TEST_F(PackingCommands, PackFilesStoresTheListAsWritten) {
  struct Stored {
    std::string name;
    int flag;
    std::string bytes;
  };
  struct Case {
    const char* title;
    std::string list;
    std::vector<Stored> stored;
  };
  // Bare paths are stored under their upper-cased file name with flag 0. "path,name,flag" and
  // "path=name=flag" give the name and flag. In the cases shown, the '=' form upper-cases the name
  // and the comma form keeps "A".
  const Case cases[] = {
      {"bare paths: plain, under their file names",
       Path("a.txt") + "\r\n" + Path("b.txt"),
       {{"A.TXT", 0, "alpha"}, {"B.TXT", 0, "bravo"}}},
      {"commas", Path("a.txt") + ",A,1", {{"A", 1, "alpha"}}},
      {"explicit lines", Path("a.txt") + "=data\\one=0\r\n" + Path("b.txt") + "=two=1\r\n",
       {{"DATA\\ONE", 0, "alpha"}, {"TWO", 1, "bravo"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    runner_.Run("ファイル合成"_sj, {Text(c.list), Text(Path("out.dat"))});
    const std::string stored = *folder_.Read("out.dat");
    // The checks read the raw file: byte 5 against the entry count, each NUL-terminated name at 11
    // + 265 × i, and the flag at offset 264 of its record.
    ASSERT_EQ(stored.substr(0, 4), "fMix");
    ASSERT_EQ(static_cast<std::size_t>(stored[5]), c.stored.size());
    const TFileMixReader reader(folder_.Native("out.dat"));
    for (std::size_t i = 0; i < c.stored.size(); ++i) {
      SCOPED_TRACE(c.stored[i].name);
      EXPECT_EQ(std::string(stored.c_str() + 11 + 265 * i), c.stored[i].name);
      EXPECT_EQ(stored[11 + 265 * i + 264], c.stored[i].flag);
      std::string bytes;
      EXPECT_TRUE(reader.ReadToString(c.stored[i].name, bytes));
      EXPECT_EQ(bytes, c.stored[i].bytes);
    }
  }
}

TEST_F(PackingCommands, PackFilesAsksThePolicyAndReportsFailures) {
  runner_.Base().SecurityLevel = 2;
  // At level 2 the command is refused without a script error (Run, not ErrorOf), and nothing is
  // written.
  runner_.Run("ファイル合成"_sj, {Text(Path("a.txt")), Text(Path("refused.dat"))});
  EXPECT_FALSE(folder_.Exists("refused.dat"));

  runner_.Base().SecurityLevel = 0;
  const std::string error =
      runner_.ErrorOf("ファイル合成"_sj, {Text(Path("a.txt") + "\r\n" + Path("none.txt")), Text(Path("x.dat"))});
  // The outer message names the output file and the inner one names the list member that could not
  // be read.
  EXPECT_NE(error.find(Format(msg::kPackFailed, Path("x.dat"), Format(msg::kPackUnreadable, Path("none.txt")))),
            std::string::npos)
      << SjisToUtf8(error);
}

TEST_F(PackingCommands, ExtractPackedFileGivesTheEntryOrTheError) {
  runner_.Run("ファイル合成"_sj, {Text(Path("a.txt") + ",Entry,1"), Text(Path("c.dat"))});
  // The entry is looked up as "entry" but was stored as "Entry", so the name matches in any case.
  // The result is text tagged "s".
  runner_.Run("合成ファイル取り出す"_sj, {Text(Path("c.dat")), Text("entry")});
  EXPECT_EQ(runner_.Result(), "alpha");
  EXPECT_EQ(runner_.ResultTag(), "s");

  const std::string missing = runner_.ErrorOf("合成ファイル取り出す"_sj, {Text(Path("c.dat")), Text("nothing")});
  EXPECT_NE(missing.find(Format(msg::kFileMissing, "nothing")), std::string::npos) << SjisToUtf8(missing);

  const std::string not_container = runner_.ErrorOf("合成ファイル取り出す"_sj, {Text(Path("a.txt")), Text("x")});
  EXPECT_NE(not_container.find(Format(msg::kContainerBadFormat, Path("a.txt"))), std::string::npos)
      << SjisToUtf8(not_container);
}

// --- Executables -----------------------------------------------------------------

TEST_F(PackingCommands, BuildersNeedTheScriptAndThePolicy) {
  for (const std::string_view command : {"そらもく実行ファイル作成"_sj, "そらもくミニ実行ファイル作成"_sj}) {
    SCOPED_TRACE(SjisToUtf8(command));
    // Both builders check the script before writing anything, so no output file appears.
    const std::string error = runner_.ErrorOf(command, {Text(Path("none.smk")), Text(""), Text(Path("app"))});
    EXPECT_NE(error.find(Format(msg::kExecutableSourceMissing, Path("none.smk"))), std::string::npos)
        << SjisToUtf8(error);
    EXPECT_FALSE(folder_.Exists("app"));
  }
  // Writing the executable is a guarded operation.
  folder_.Write("main.smk", "x");
  // At level 2 the build is refused even though the script exists.
  runner_.Base().SecurityLevel = 2;
  runner_.Run("そらもく実行ファイル作成"_sj, {Text(Path("main.smk")), Text(""), Text(Path("app"))});
  EXPECT_FALSE(folder_.Exists("app"));
}

TEST_F(PackingCommands, ProgramWriterPacksTheScriptFirstAndScramblesListedFiles) {
  folder_.Write("sub/c.dat", "c");
  // Bare list lines are resolved against the current folder, so it is set to the scratch folder.
  const CurrentFolderGuard current(folder_.Native());
  const TFileMixWriter writer =
      PackedProgramWriter(runner_.Form(), Path("main.smk"), "a.txt\r\n\r\n  sub/c.dat \r\nx.txt=N=0\r\n");
  // The script comes first, as soramoku.smk with flag 1. Bare lines become full paths stored under
  // their file name with flag 1, and blank lines and surrounding blanks are dropped. An explicit
  // "x.txt=N=0" line is kept verbatim even though the file does not exist.
  EXPECT_EQ(writer.Lines, (std::vector<std::string>{Path("main.smk") + "=soramoku.smk=1", Path("a.txt") + "=a.txt=1",
                                                    Path("sub/c.dat") + "=c.dat=1", "x.txt=N=0"}));
}

TEST_F(PackedProgram, ExecutableIsTheTemplateImageFollowedByTheContainer) {
  const std::string container = Container({{"soramoku.smk", "x"}});
  const std::string image = *ReadFileBytes(kTemplate);
  // A template that carries a container of its own gives only its image.
  folder_.Write("packed_template", image + *ReadFileBytes(container));
  for (const std::string& template_path : {std::string(kTemplate), folder_.Native("packed_template")}) {
    SCOPED_TRACE(template_path);
    WritePackedExecutable(template_path, container, folder_.Native("app"));
    EXPECT_EQ(folder_.Read("app"), image + *ReadFileBytes(container));
    struct stat info {};
    ASSERT_EQ(stat(folder_.Native("app").c_str(), &info), 0);
    // 0100 is the owner-execute bit.
    EXPECT_EQ(info.st_mode & 0100, 0100u);
  }
  folder_.Write("text_template", "#!/bin/sh\n");
  // Both a missing template and a shell script, which is not an ELF image, throw
  // kBuildTemplateUnreadable naming the template.
  for (const std::string& bad : {folder_.Native("missing"), folder_.Native("text_template")}) {
    SCOPED_TRACE(bad);
    try {
      WritePackedExecutable(bad, container, folder_.Native("app2"));
      ADD_FAILURE() << "built";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(), Format(msg::kBuildTemplateUnreadable, FromNativePath(bad)));
    }
  }
}

// --- Stopped by a signal -------------------------------------------------------------

// A packed program on the real runtime, run as a child process: its standard
// input is a pipe that never delivers a line, its standard output a pipe the
// test reads.
class SignalledProgram : public PackedProgram {
 protected:
  // Any child still running is killed and reaped. Pipe ends left open are closed.
  ~SignalledProgram() override {
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    for (const int fd : {input_, output_})
      if (fd >= 0) close(fd);
  }

  // The real runtime is used so that signal handling and clean-up can be observed.
  void Start(const std::string& script) {
    const std::string app = folder_.Native("app");
    WritePackedExecutable(SORA_RUNTIME_PATH, Container({{"soramoku.smk", script}, {"DATA.TXT", "d"}}), app);
    int in[2], out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    child_ = fork();
    ASSERT_GE(child_, 0);
    // In the child, the originals are closed after dup2 so that only stdin and stdout refer to the
    // pipes. _exit keeps a failed exec from running test code in the child.
    if (child_ == 0) {
      dup2(in[0], STDIN_FILENO);
      dup2(out[1], STDOUT_FILENO);
      for (const int fd : {in[0], in[1], out[0], out[1]}) close(fd);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDERR_FILENO);
      execl(app.c_str(), app.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // The parent closes the child's ends so that reading output sees end of file once the child
    // exits. It keeps in[1] open so the child's stdin never reaches end of file.
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    output_ = out[0];
  }

  // Standard output until it holds the text, or everything up to its end.
  std::string ReadOutput(std::string_view until = {}) {
    std::string text;
    char buffer[256];
    pollfd watched{output_, POLLIN, 0};
    // Each poll waits up to ten seconds. The loop stops once the text appears, at end of file or
    // on error, or when a poll times out.
    while ((until.empty() || text.find(until) == std::string::npos) && poll(&watched, 1, 10000) > 0) {
      const ssize_t got = read(output_, buffer, sizeof buffer);
      if (got <= 0) break;
      text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
  }

  // The exit status, or -1 when the program did not exit by itself within
  // ten seconds (it is then killed).
  int WaitForExit() {
    // 200 waits of 50 ms make ten seconds. Death by a signal also gives -1, so the expected
    // statuses can only come from a normal exit.
    for (int i = 0; i < 200; ++i) {
      int status = 0;
      if (waitpid(child_, &status, WNOHANG) == child_) {
        child_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
    child_ = -1;
    return -1;
  }

  pid_t child_ = -1;
  int input_ = -1;
  int output_ = -1;
};

TEST_F(SignalledProgram, StopsAtOnceAndRemovesItsTemporaryFiles) {
  // Each script extracts a packed file, says it is ready and then waits.
  const std::string ready = "Aに「data.txt」を読む。\n「ready」と言う。\n";
  struct Case {
    const char* name;
    int signal_number;
    std::string wait;
    int status;
  };
  // The statuses are 128 plus the signal number: 15 gives 143, 2 gives 130 and 1 gives 129.
  const Case cases[] = {
      {"SIGTERM while reading the terminal", SIGTERM, "「?」と尋ねる。\n", 143},
      {"SIGINT while sleeping", SIGINT, "30秒待つ。\n", 130},
      {"SIGHUP while reading all input", SIGHUP, "「」のメモ記入。\n", 129},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(ready + c.wait + "「not stopped」と言う。\n");
    ASSERT_EQ(ReadOutput("ready\n"), "ready\n");
    // Reading data.txt has already extracted it by the time "ready" appears.
    EXPECT_EQ(TempFiles().size(), 3u) << "the container copy, the private folder and the extracted file";
    // Time to reach the wait: the signal must interrupt it, not precede it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(child_, c.signal_number);
    EXPECT_EQ(WaitForExit(), c.status);
    EXPECT_EQ(ReadOutput(), "") << "no statement runs after the signal";
    EXPECT_EQ(TempFiles(), std::vector<std::string>{});
    // The descriptors are closed and reset so the next Start sets new ones and the destructor does
    // not close them twice.
    close(input_);
    close(output_);
    input_ = output_ = -1;
  }
}

// --- Starting programs -------------------------------------------------------------

TEST(ProgramLaunch, SplitsTheProgramFromItsParameters) {
  struct Case {
    std::string line;
    std::string program;
    std::string parameters;
  };
  // The program part keeps its quotes, and a quote opened mid-word runs on to its closing quote.
  // The parameters are trimmed at both ends but keep their inner blanks.
  const Case cases[] = {
      {"prog.smk x y", "prog.smk", "x y"},
      {"notepad", "notepad", ""},
      {"\"my tool\" -a  b ", "\"my tool\"", "-a  b"},
      {"a\"b c\"d e", "a\"b c\"", "d e"},
      {Sj("表示 ソフト.exe"_sj), Sj("表示"_sj), Sj("ソフト.exe"_sj)},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SjisToUtf8(c.line));
    const ProgramAndParameters parts = SplitProgramAndParameters(c.line);
    EXPECT_EQ(parts.program, c.program);
    EXPECT_EQ(parts.parameters, c.parameters);
  }
}

TEST(ProgramLaunch, SplitsParametersIntoWords) {
  struct Case {
    std::string text;
    std::vector<std::string> words;
  };
  // Quotes are removed, and "" gives an empty word. Backslashes are kept literally.
  const Case cases[] = {
      {"x y", {"x", "y"}},
      {"  -a   \"two words\" ", {"-a", "two words"}},
      {"C:\\dir\\file \"\"", {"C:\\dir\\file", ""}},
      {Sj("ソ表 a"_sj), {Sj("ソ表"_sj), "a"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SjisToUtf8(c.text));
    EXPECT_EQ(SplitArguments(c.text), c.words);
  }
}

TEST(ProgramLaunch, ScriptRunsInTheRuntimeWithItsParameters) {
  // An empty resource and empty parameters add nothing. The console flag adds -console after the
  // runtime, and the script path turns backslashes into slashes and becomes UTF-8.
  EXPECT_EQ(ScriptLaunchArguments("/opt/soramoku", false, "/work/prog.smk", "", "x y"),
            (std::vector<std::string>{"/opt/soramoku", "/work/prog.smk", "x", "y"}));
  EXPECT_EQ(ScriptLaunchArguments("/opt/soramoku", true, "sub\\表.smk"_sj, "/tmp/TMP1.TMP", ""),
            (std::vector<std::string>{"/opt/soramoku", "-console", "sub/表.smk", "-resource", "/tmp/TMP1.TMP"}));
}

class StartingPrograms : public PackedProgram {
 protected:
  StartingPrograms() {
    // A program whose name has a blank; it writes the security level it
    // inherited into the file it is given.
    folder_.Write("my tool", "#!/bin/sh\nprintf %s \"$SORAMOKU_SECURITY\" > \"$1\"\n");
    // owner_all makes the script executable.
    std::filesystem::permissions(folder_.Native("my tool"), std::filesystem::perms::owner_all);
    // At the low level, launching asks no question.
    runner_.Base().SecurityLevel = kSecurityLow;
  }
  CommandRunner runner_;
};

TEST_F(StartingPrograms, LaunchAndWaitRunsTheProgramToItsEnd) {
  const std::string quoted = "\"" + folder_.Sjis("my tool") + "\" ";
  struct Case {
    std::string command;
    std::string made;
  };
  const Case cases[] = {
      {quoted + folder_.Sjis("made1"), "made1"},
      {"touch " + folder_.Sjis("made2"), "made2"},  // found on PATH
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    runner_.Run("起動して終了まで待機"_sj, {Text(c.command)});
    EXPECT_TRUE(folder_.Exists(c.made));
  }
  const std::string error = runner_.ErrorOf("起動して終了まで待機"_sj, {Text(folder_.Sjis("none") + " x")});
  // The message names the whole command line, not only the program.
  EXPECT_NE(error.find(Format(msg::kLaunchFailed, folder_.Sjis("none") + " x")), std::string::npos)
      << SjisToUtf8(error);
}

TEST_F(StartingPrograms, LaunchStartsAProgramWithoutWaiting) {
  // An empty command line is not a script error.
  runner_.Run("起動"_sj, {Text("")});
  runner_.Run("起動"_sj, {Text("\"" + folder_.Sjis("my tool") + "\" " + folder_.Sjis("made"))});
  // 起動 does not wait, so the test polls for up to five seconds (100 × 50 ms).
  for (int i = 0; i < 100 && !folder_.Exists("made"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(folder_.Exists("made"));
}

// Another program may do anything, so starting one is refused silently at
// the high level and asked at mid, with the program named; what is started
// inherits the level in force (after an "all yes", low).
TEST_F(StartingPrograms, LaunchingIsGuardedAndPassesTheLevelOn) {
  const std::string tool = folder_.Sjis("my tool");
  struct Case {
    const char* name;
    std::int32_t level;
    std::optional<std::string> answer;  // nothing: no question expected
    std::optional<std::string> inherited;  // nothing: the program must not run
  };
  const Case cases[] = {
      {"high", kSecurityHigh, std::nullopt, std::nullopt},
      {"mid, no", kSecurityMid, Sj(msg::kSecurityAnswerNo), std::nullopt},
      {"mid, yes", kSecurityMid, Sj(msg::kSecurityAnswerYes), "mid"},
      {"mid, all yes", kSecurityMid, Sj(msg::kSecurityAnswerAllYes), "low"},
      {"low", kSecurityLow, std::nullopt, "low"},
  };
  for (const std::string_view command : {"起動して終了まで待機"_sj, "起動"_sj}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(SjisToUtf8(command) + ", " + c.name);
      // Each case removes the file, sets the level and clears both the queued answers and the
      // recorded prompts. That way one case's answer or file cannot satisfy the next.
      std::filesystem::remove(folder_.Native("level"));
      runner_.Base().SecurityLevel = c.level;
      runner_.Dialogs().prompts.clear();
      runner_.Dialogs().answers.clear();
      if (c.answer) runner_.Dialogs().answers.push_back(*c.answer);
      runner_.Run(command, {Text("\"" + tool + "\" " + folder_.Sjis("level"))});
      if (c.answer)
        EXPECT_EQ(runner_.Dialogs().prompts, std::vector<std::string>{Format(msg::kConfirmLaunch, tool)});
      else
        EXPECT_TRUE(runner_.Dialogs().prompts.empty());
      if (!c.inherited) {
        EXPECT_FALSE(folder_.Exists("level"));
        continue;
      }
      // value_or treats a missing file as empty, and the polling covers 起動, which does not wait.
      for (int i = 0; i < 100 && folder_.Read("level").value_or("").empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      EXPECT_EQ(folder_.Read("level"), c.inherited);
    }
  }
}

}  // namespace
}  // namespace sora
