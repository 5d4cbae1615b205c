#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "platform/icon_pixels.h"

namespace nuvra {

// A copy of the icon's pixels as a picture of GDK's own, which the caller unrefs; null when the pixels
// are not whole.
GdkPixbuf* new_gdk_icon(const IconPixels& icon);

}  // namespace nuvra
