// The bash completion of raf, made from the command table (kCommands) and
// the exchange formats, so that it offers exactly what raf takes: the
// commands, each command's options, the formats where a usage line says
// FORMAT, record-area files where it says IMAGE and the image's jobs where
// it says JOB. The build writes it out with raf_bash_completion; the .deb
// installs it as /usr/share/bash-completion/completions/raf.
#pragma once

#include <string>

namespace rafcli {

// The whole completion script, ready for `source` (defines _raf and binds
// it to raf).
std::string BashCompletionScript();

}  // namespace rafcli
