// A backend that cannot place windows or keep them on top: the model leaves
// both to the system and keeps what the windows asked for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/gui.h"
#include "gui/headless_backend.h"

namespace kestrova::gui {
namespace {

class BackendCapabilitiesTest : public ::testing::Test {
 protected:
  BackendCapabilitiesTest() {
    backend_.set_screens({{0, 0, 16000, 9600}});
    SetBackend(&backend_);
  }
  ~BackendCapabilitiesTest() override { SetBackend(nullptr); }

  HeadlessBackend backend_;
};

// A framed window asked to stand partly off the screen, shown and grown.
TEST_F(BackendCapabilitiesTest, WindowsAreKeptOnTheScreenOnlyWhereTheBackendPlacesThem) {
  const struct {
    bool place_windows;
    Rect opened;
    Rect grown;
  } cases[] = {
      {true, {13000, 4980, 3000, 4620}, {11320, 2580, 4680, 7020}},
      // The system keeps it on the screen; the model keeps the asked place.
      {false, {14000, 8000, 3000, 4620}, {14000, 8000, 4680, 7020}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.place_windows);
    backend_.set_capabilities({.place_windows = c.place_windows, .keep_on_top = true});
    Form form("frmStats");
    form.border_style = BorderStyle::kFixedDialog;
    form.SetSize(3000, 4620);
    form.SetPosition(14000, 8000);
    form.Show();
    EXPECT_EQ(form.rect(), c.opened);
    form.SetSize(4680, 7020);
    EXPECT_EQ(form.rect(), c.grown);
  }
}

TEST_F(BackendCapabilitiesTest, TopMostReachesOnlyABackendThatKeepsWindowsOnTop) {
  for (const bool keep_on_top : {true, false}) {
    SCOPED_TRACE(keep_on_top);
    backend_.Clear();
    backend_.set_capabilities({.place_windows = true, .keep_on_top = keep_on_top});
    Form form("frmMain");
    form.SetTopMost(true);  // before it is realised
    form.Show();
    form.SetTopMost(false);
    form.SetTopMost(true);
    // The wish is kept either way: the settings save it.
    EXPECT_TRUE(form.top_most());
    const std::vector<std::string> told =
        keep_on_top ? std::vector<std::string>{"topmost frmMain 1", "show frmMain",
                                               "topmost frmMain 0", "topmost frmMain 1"}
                    : std::vector<std::string>{"show frmMain"};
    EXPECT_EQ(backend_.events(), told);
  }
}

}  // namespace
}  // namespace kestrova::gui
