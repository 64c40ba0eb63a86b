/*
 * Shows a tray icon by exporting an org.kde.StatusNotifierItem object on the session bus. The
 * constructor registers the object; from then on a bar reads the state through property(), which
 * builds a fresh answer from the stored members. set_icon, set_title and set_tooltip store a value
 * first and then emit a signal, so that a bar reading again finds the new state. Clicks come in
 * through on_activate, menu choices through menu_ and changes of host through watcher_, and all
 * three are passed on to the callbacks in `on`.
 */
#include "kavex_tray/tray.hpp"

#include <string_view>
#include <utility>
#include <vector>

#include "kavex_dbus/bus.hpp"
#include "kavex_dbus/text.hpp"
#include "kavex_desktop/product.hpp"
#include "kavex_gtk/picture.hpp"

#include "menu.hpp"
#include "watcher.hpp"

namespace kavex::platform {
namespace {

constexpr const char* item_path = "/StatusNotifierItem";
constexpr const char* item_interface = "org.kde.StatusNotifierItem";

// GDBus checks calls against this description before it reaches our callbacks, so a name that is
// missing here never gets to property() or on_activate. The types must agree with the variants
// that property() returns.
constexpr const char* introspection = R"xml(
<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <property name="XAyatanaLabel" type="s" access="read"/>
    <property name="XAyatanaLabelGuide" type="s" access="read"/>
    <method name="Activate"><arg name="x" type="i"/><arg name="y" type="i"/></method>
    <signal name="NewIcon"/>
    <signal name="NewToolTip"/>
    <signal name="XAyatanaNewLabel"><arg name="label" type="s"/><arg name="guide" type="s"/></signal>
  </interface>
</node>)xml";

/// A list of one picture, whose pixels are the bytes alpha, red, green and blue.
GVariant* pixmaps_of(const desktop::Asset& png) {
    const auto picture = decode_picture(png);
    const int width = gdk_pixbuf_get_width(picture.get());
    const int height = gdk_pixbuf_get_height(picture.get());
    std::vector<guint8> argb;
    for (int y = 0; y < height; ++y) {
        // Rows may be padded, so the start of a row comes from the rowstride and not from width *
        // 4. The step of 4 needs a picture with an alpha channel. A pixel stored as 10, 20, 30,
        // 255 is appended as 255, 10, 20, 30.
        const guint8* rgba =
            gdk_pixbuf_read_pixels(picture.get()) + y * gdk_pixbuf_get_rowstride(picture.get());
        for (int x = 0; x < width; ++x, rgba += 4)
            argb.insert(argb.end(), {rgba[3], rgba[0], rgba[1], rgba[2]});
    }
    // The @ takes a finished variant, here the byte array, whose floating reference the tuple
    // consumes. The bytes are copied, so argb may end with this function.
    GVariant* const pixmap =
        g_variant_new("(ii@ay)", width, height,
                      g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, argb.data(), argb.size(), 1));
    // With no element type given, the array takes it from its one child, which must therefore
    // exist.
    return g_variant_new_array(nullptr, &pixmap, 1);
}

/// A tooltip has a heading and a text. The phone's words go into the text, where the rules for
/// escaping are the same in every bar, and the product's name need not be said twice.
GVariant* tooltip_of(std::string_view title, std::string_view text) {
    // The prefixes are tried in this order, each on what the one before has left. The product's
    // name followed by " — Connected" loses the name, then the dash, and ends as "Connected". A
    // text that begins with none of them stays whole.
    for (const std::string_view prefix : {desktop::product_name, " — ", " · "}) {
        if (text.starts_with(prefix)) text.remove_prefix(prefix.size());
    }
    std::string heading = desktop::product_name;
    // With the title "Anna" the heading is the product's name followed by " · Anna"; without a
    // title it is the name alone.
    if (!title.empty()) heading.append(" · ").append(title);
    // The null stands for an array builder and gives an empty list of pictures.
    return g_variant_new("(sa(iiay)ss)", "", nullptr, heading.c_str(), dbus::markup_text(text).c_str());
}

// GDBus, menu_ and watcher_ all hold the plain address of this object, so it must stay in one
// place for its whole life.
class StatusNotifierItem final : public desktop::Tray {
public:
    StatusNotifierItem(std::string app_id, std::span<const desktop::Asset> pictures)
        : app_id_(std::move(app_id)), pictures_(pictures) {
        // Without a bus registration_ stays 0, and the destructor then has nothing to undo.
        if (!bus_.connection()) return;
        const Owned<GDBusNodeInfo, g_dbus_node_info_unref> node{
            g_dbus_node_info_new_for_xml(introspection, nullptr)};
        // GDBus copies this table and takes its own reference to the interface description, so
        // both locals may end with the constructor.
        const GDBusInterfaceVTable table{.method_call = on_activate, .get_property = on_get_property};
        // All members are built by now, so a property can be read as soon as the object is known.
        // A failure returns 0, the same value as never having registered.
        registration_ = g_dbus_connection_register_object(bus_.connection(), item_path, node->interfaces[0],
                                                          &table, this, nullptr, nullptr);
    }

    ~StatusNotifierItem() override {
        // This runs before the members are destroyed, while bus_ still works. Without it GDBus
        // would go on calling with the address of a dead object.
        if (registration_) g_dbus_connection_unregister_object(bus_.connection(), registration_);
    }

    [[nodiscard]] bool hosted() const override { return watcher_.hosted(); }

    void set_menu(const std::vector<desktop::Entry>& entries) override { menu_.set(entries); }

    void set_icon(desktop::TrayIcon icon) override {
        icon_ = icon;
        bus_.emit(item_path, item_interface, "NewIcon");
    }

    void set_title(const std::optional<desktop::MenuTitle>& title) override {
        // No title and an empty title are the same from here on: an empty label, and a tooltip
        // headed by the product's name alone.
        title_ = title ? title->text : "";
        // This signal carries the label itself, so the bar need not read it back. The empty second
        // value is the guide, and matches what property() answers for XAyatanaLabelGuide.
        bus_.emit(item_path, item_interface, "XAyatanaNewLabel", g_variant_new("(ss)", title_.c_str(), ""));
        // The title is also part of the tooltip's heading, so the tooltip has changed too.
        bus_.emit(item_path, item_interface, "NewToolTip");
    }

    void set_tooltip(const std::string& text) override {
        tooltip_ = text;
        bus_.emit(item_path, item_interface, "NewToolTip");
    }

    // No signal is sent, so a bar that has already read ItemIsMenu may go on using the old answer.
    void open_menu_on_click() override { is_menu_ = true; }

private:
    static void on_activate(GDBusConnection*, const char*, const char*, const char*, const char*,
                            GVariant* arguments, GDBusMethodInvocation* invocation, void* self) {
        int x = 0;
        int y = 0;
        g_variant_get(arguments, "(ii)", &x, &y);
        // The bar is answered before the click is handled, so it does not wait for whatever the
        // click sets off. This call consumes the invocation, which must not be used afterwards.
        g_dbus_method_invocation_return_value(invocation, nullptr);
        // A bar that does not know where it is says 0, 0.
        const desktop::Point place{static_cast<double>(x), static_cast<double>(y)};
        // Both numbers must be zero for the place to count as unknown: 0, 40 is still passed on as
        // a point at the left edge.
        static_cast<StatusNotifierItem*>(self)->on.click(x == 0 && y == 0 ? std::nullopt
                                                                          : std::optional{place});
    }

    static GVariant* on_get_property(GDBusConnection*, const char*, const char*, const char*,
                                     const char* name, GError**, void* self) {
        return static_cast<StatusNotifierItem*>(self)->property(name);
    }

    [[nodiscard]] GVariant* property(std::string_view name) const {
        if (name == "Category") return g_variant_new_string("Communications");
        if (name == "Id") return g_variant_new_string(app_id_.c_str());
        if (name == "Title") return g_variant_new_string(desktop::product_name);
        if (name == "Status") return g_variant_new_string("Active");
        // The value of icon_ is the index, so the pictures must be in the order of TrayIcon and
        // there must be one for each value that is set.
        if (name == "IconPixmap") return pixmaps_of(pictures_[std::to_underlying(icon_)]);
        if (name == "ToolTip") return tooltip_of(title_, tooltip_);
        if (name == "ItemIsMenu") return g_variant_new_boolean(is_menu_);
        if (name == "Menu") return g_variant_new_object_path(tray::Menu::path);
        if (name == "XAyatanaLabel") return g_variant_new_string(title_.c_str());
        // IconName and XAyatanaLabelGuide end here. An empty icon name leaves the bar with
        // IconPixmap. A new property of a type other than "s" needs a branch of its own above.
        return g_variant_new_string("");
    }

    std::string app_id_;
    // Only the view of the pictures is kept, so the array behind it must outlive the tray.
    std::span<const desktop::Asset> pictures_;
    desktop::TrayIcon icon_ = desktop::TrayIcon::Disconnected;
    std::string title_;
    std::string tooltip_;
    bool is_menu_ = false;

    dbus::Bus bus_{G_BUS_TYPE_SESSION};
    guint registration_ = 0;
    // The lambdas look into `on` when they are called, so a callback that is set after
    // construction is still found.
    tray::Menu menu_{[this](const std::string& id) { on.menu(id); }};
    tray::Watcher watcher_{[this] { on.hosted_changed(); }};
};

}  // namespace

std::unique_ptr<desktop::Tray> make_tray(std::string app_id, std::span<const desktop::Asset> pictures) {
    return std::make_unique<StatusNotifierItem>(std::move(app_id), pictures);
}

}  // namespace kavex::platform
