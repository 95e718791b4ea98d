// Starts the desktop backend once for every desktop unit test.
#include "desktop_environment.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "platform/wx/wx_platform.hpp"

namespace sora {
namespace {

// A gtest global environment: SetUp runs once before the first test and TearDown after the last,
// so the platform lives across every test.
class DesktopEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    platform = CreateDesktopPlatform("sora_gui_tests");
    ASSERT_NE(platform, nullptr) << "no display: run under xvfb-run";
  }
  void TearDown() override { platform.reset(); }
  std::unique_ptr<Platform> platform;
};

// Registered during static initialization; gtest takes ownership of the environment.
DesktopEnvironment* const kEnvironment =
    static_cast<DesktopEnvironment*>(::testing::AddGlobalTestEnvironment(new DesktopEnvironment));

}  // namespace

// Usable only between SetUp and TearDown, while the platform exists.
Platform& DesktopPlatform() { return *kEnvironment->platform; }

}  // namespace sora
