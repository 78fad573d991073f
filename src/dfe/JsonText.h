// Text as a JSON string, for every JSON the programs write (reports, data dumps, the local
// service). JSON is Unicode: a byte that is not part of valid UTF-8 (a file name in another
// encoding, a broken text) is written as U+FFFD, so the output always parses.
#pragma once

#include <string>
#include <string_view>

namespace lumidoc {

// Appends `texto` to `out` as a JSON string, quotes included.
void AppendJsonString(std::string &out, std::string_view texto);
// `texto` as a JSON string, quotes included.
std::string JsonString(std::string_view texto);

}  // namespace lumidoc
