/*
 * Decodes an embedded picture from a stream that borrows the asset's bytes. `ensure` checks that
 * decoding worked and that there is an alpha channel.
 */
#include "kavex_gtk/picture.hpp"

#include "kavex_base/fatal.hpp"

namespace kavex::platform {

glib::Object<GdkPixbuf> decode_picture(const desktop::Asset& png) {
    const glib::Object<GInputStream> stream{
        g_memory_input_stream_new_from_data(png.content.data(), png.content.size(), nullptr)};
    glib::Object<GdkPixbuf> picture{gdk_pixbuf_new_from_stream(stream.get(), nullptr, nullptr)};
    ensure(picture && gdk_pixbuf_get_has_alpha(picture.get()), "an embedded picture is a PNG with alpha");
    return picture;
}

}  // namespace kavex::platform
