// Handing a document or web address to the desktop's opener.

#include "ui/Internet.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "gui/gui.h"
#include "gui/headless_backend.h"
#include "platform/platform.h"
#include "support/fake_platform.h"
#include "ui/user_guide.h"

namespace kestrova {
namespace {

// An opener that records its targets and answers, or throws from `fail`.
class OpenerPlatform : public FakePlatform {
 public:
  int32_t OpenLocation(const std::string& target) override {
    const int32_t result = FakePlatform::OpenLocation(target);
    if (fail) fail();
    return result;
  }

  std::function<void()> fail;
};

class InternetTest : public ::testing::Test {
 protected:
  InternetTest() {
    SetPlatformForTesting(&platform_);
    gui::SetBackend(&backend_);
  }
  ~InternetTest() override {
    gui::SetBackend(nullptr);
    SetPlatformForTesting(nullptr);
  }

  OpenerPlatform platform_;
  gui::HeadlessBackend backend_;
};

TEST_F(InternetTest, AnEmptyTargetIsTheLinksTargetAndTheCallerKeepsIt) {
  // The maker's page when the build names one, else the user guide.
  platform_.executable_folder = "/opt/kestrova/bin/";
  std::string target;
  EXPECT_EQ(OpenFileOrLocation(target), 42);
  EXPECT_FALSE(target.empty());
  EXPECT_EQ(target, LinkTarget());
  EXPECT_EQ(platform_.opened, std::vector<std::string>{target});
}

TEST_F(InternetTest, ATargetIsHandedOverAsItIsAndTheResultIsNotExamined) {
  for (int32_t result : {42, 2, 0}) {  // 32 or less: the opener failed; nothing is shown
    platform_.open_result = result;
    std::string target = "/home/user/notes file.txt";
    EXPECT_EQ(OpenFileOrLocation(target), result);
    EXPECT_EQ(target, "/home/user/notes file.txt");
    EXPECT_EQ(platform_.opened.back(), target);
  }
  EXPECT_TRUE(backend_.message_boxes().empty());
}

TEST_F(InternetTest, AnErrorInTheCallShowsItsNumberAndDescription) {
  const struct {
    std::function<void()> fail;
    int number;
    std::string description;
  } cases[] = {
      {[] { throw std::system_error(EACCES, std::generic_category(), "opener"); }, EACCES,
       std::system_error(EACCES, std::generic_category(), "opener").what()},
      {[] { throw std::bad_alloc(); }, ENOMEM, std::bad_alloc().what()},
      {[] { throw std::invalid_argument("target has a NUL"); }, EINVAL, "target has a NUL"},
      {[] { throw std::runtime_error("no opener"); }, EIO, "no opener"},
      {[] { throw 7; }, EIO, "Unknown error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    backend_.Clear();
    platform_.fail = c.fail;
    std::string target;
    EXPECT_EQ(OpenFileOrLocation(target), 0);
    ASSERT_EQ(backend_.message_boxes().size(), 1u);
    const auto& box = backend_.message_boxes()[0];
    EXPECT_EQ(box.title, "OpenFileOrLocation Error # " + std::to_string(c.number));
    EXPECT_EQ(box.text, "Cannot open file or location\r\n" + c.description);
    EXPECT_EQ(box.buttons, gui::MessageButtons::kOk);
    EXPECT_EQ(box.icon, gui::MessageIcon::kNone);
  }
}

}  // namespace
}  // namespace kestrova
