/*
 * Makes the Windows path style the native one on this platform.
 */
#include "platform/path_style.h"

const PathStyle& NativePathStyle() { return kWindowsPathStyle; }
