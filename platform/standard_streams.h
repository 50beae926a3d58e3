// The three standard streams. A program started with one of them closed (a
// cron line "kv_cli -f cmds >&- 2>&-", a service without a console) would
// hand that number to the next file it opens: the lock file, the host
// file or the audit log would then receive whatever is printed or read as
// standard input. Each stream that is missing is therefore opened on the
// null device before the program opens anything else.
#pragma once

namespace platform {

// Opens each of standard input, output and error that the process was
// started without on the null device (on Windows the C runtime's
// descriptors 0-2 and the process's standard handles). False when one is
// missing and the null device cannot be opened: the program must not open
// any file then.
[[nodiscard]] bool OpenStandardStreams();

}  // namespace platform
