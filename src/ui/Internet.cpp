#include "ui/Internet.h"

#include <cerrno>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

#include "gui/gui.h"
#include "i18n/translate.h"
#include "platform/platform.h"
#include "ui/user_guide.h"

namespace kestrova {
namespace {

struct ErrorReport {
  int number;
  std::string description;
};

// The number and description of the exception being handled: a system
// error's own code; otherwise the errno value nearest its kind.
ErrorReport CurrentError() {
  try {
    throw;
  } catch (const std::system_error& error) {
    return {error.code().value(), error.what()};
  } catch (const std::bad_alloc& error) {
    return {ENOMEM, error.what()};
  } catch (const std::invalid_argument& error) {
    return {EINVAL, error.what()};
  } catch (const std::exception& error) {
    return {EIO, error.what()};
  } catch (...) {
    return {EIO, Tr("Unknown error")};
  }
}

}  // namespace

int32_t OpenFileOrLocation(std::string& target) {
  try {
    if (target.empty()) target = LinkTarget();
    return CurrentPlatform().OpenLocation(target);
  } catch (...) {
    const ErrorReport error = CurrentError();
    // TRANSLATORS: followed on the next line by the system's own words.
    gui::ShowMessage(
        Tr("Cannot open file or location") + std::string("\r\n") + error.description,
        // TRANSLATORS: a message box's title; keep "OpenFileOrLocation",
        // the name of what failed; {number} is the error's number.
        Fill(Tr("OpenFileOrLocation Error # {number}"), {{"number", std::to_string(error.number)}}),
        gui::MessageButtons::kOk, gui::MessageIcon::kNone);
    return 0;
  }
}

}  // namespace kestrova
