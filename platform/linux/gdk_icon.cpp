#include "platform/linux/gdk_icon.h"

namespace nuvra {

GdkPixbuf* new_gdk_icon(const IconPixels& icon) {
  if (!icon.is_whole()) return nullptr;
  GBytes* bytes = g_bytes_new(icon.rgba.data(), icon.rgba.size());
  GdkPixbuf* pixbuf =
      gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, icon.width, icon.height, icon.width * 4);
  g_bytes_unref(bytes);
  return pixbuf;
}

}  // namespace nuvra
