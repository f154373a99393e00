// The release: the DOS release whose screens, files and bulletins these
// programs match. The build reads its version from here too.
#pragma once

#define VESTAMAR_VERSION "6.22"
