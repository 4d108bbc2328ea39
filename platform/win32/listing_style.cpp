/*
 * Makes the Windows listing style the native one on this platform.
 */
#include "platform/listing_style.h"

const ListingStyle& NativeListingStyle() { return kWindowsListingStyle; }
