#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "kavex_desktop/asset.hpp"
#include "kavex_glib/owned.hpp"

namespace kavex::platform {

/// One of our own embedded pictures, in red, green, blue and alpha.
glib::Object<GdkPixbuf> decode_picture(const desktop::Asset& png);

}  // namespace kavex::platform
