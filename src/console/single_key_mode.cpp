#include "console/single_key_mode.h"

namespace vardel {

SingleKeyMode::SingleKeyMode(int fd) : fd_(fd) {
  termios modes{};
  if (tcgetattr(fd_, &modes) != 0) return;
  found_ = modes;
  Reapply();
}

SingleKeyMode::~SingleKeyMode() {
  if (found_) tcsetattr(fd_, TCSANOW, &*found_);
}

void SingleKeyMode::Reapply() const {
  if (!found_) return;
  termios modes = *found_;
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  tcsetattr(fd_, TCSANOW, &modes);
}

}  // namespace vardel
