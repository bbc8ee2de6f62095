// The system's paper size: paperconf's answer (libpaper: PAPERSIZE, PAPERCONF, /etc/papersize),
// else the locale's LC_PAPER, else US letter.
#pragma once

#include <optional>
#include <string_view>

#include "platform/pdf_page.h"

namespace platform::pdf {

// "letter" or "a4", ignoring case; none for anything else.
std::optional<Paper> paperNamed(std::string_view name);
// The paper of the size given in millimetres (LC_PAPER's form): A4 for 210 x 297, letter for
// 216 x 279, none for others.
std::optional<Paper> paperOfSize(int widthMm, int heightMm);
// The system's paper, as above; a size other than letter and A4 counts as none.
Paper systemPaper();

}  // namespace platform::pdf
