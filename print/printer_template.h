// The printer template language: a field's bytes are sent as they are, except tokens "<vf...>"
// of a value letter v and a format letter f, which send a job value in the chosen form; and the
// positioning field, a "||"-separated list of "n:" segments that move the head to the image.
#pragma once

#include <string_view>

#include "print/output_path.h"

namespace print {

// Sends one template field (the bytes before its end byte) into `out`. A token that is not
// closed within the field, is empty, or has an undefined format letter fails the printout with
// kStatusBadToken; nothing of that token or after it is written. Returns out.status.
int expandTemplate(std::string_view field, OutputPath& out);

// Sends the positioning field for an image that lies offsetX, offsetY hundredths of an inch from
// the paper's top left corner; nothing at all when offsetX + offsetY is 0. Each segment's value is
// its units prefix n, or, after an "<X" or "<Y" token, n x offset / 100 (which also becomes the
// job's X or Y value), or 0 after any other token; a segment goes out only when its value is not
// 0. Returns out.status.
int expandPositioning(std::string_view field, int offsetX, int offsetY, OutputPath& out);

}  // namespace print
