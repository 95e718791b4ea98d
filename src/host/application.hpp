// The life of the process: creation, the first run, closing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/exec/frm_sora.hpp"
#include "platform/platform.hpp"

namespace sora {

class Application {
 public:
  // arguments: the command line as Shift-JIS, "-console" already removed;
  // executable_path: the running executable's absolute native path.
  Application(Platform& platform, std::vector<std::string> arguments, std::string executable_path);

  // Runs the program to its end and returns the exit status.
  int Run();

  TfrmSora& Form() { return form_; }

 private:
  void Create();
  void ScanCommandLine();
  void FindDefaultScript();
  void ComputeProgramPaths();
  void ReadTextScript(const std::string& start_file);
  void FirstRun();
  bool Prepare();
  void ShowMainWindow();
  void LiveInMainLoop();
  bool AllowClose();

  Platform& platform_;
  TfrmSora form_;
  std::string executable_path_;
  std::string start_file_;
  bool startup_failed_ = false;
  bool self_extractor_ = false;  // the program is a self-extracting archive
  bool shown_by_script_ = false;  // the text says 母艦浮上: the script shows the window itself
};

}  // namespace sora
