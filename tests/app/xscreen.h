/*
 * Reads an X server's windows over its own xcb connection: open connects and interns the three
 * atoms that title and pid look up, shown walks the root's children and fills a Window for each
 * visible top-level one, and grab copies pixels from one of them. Every query sends its request
 * and waits for the reply on the spot. Each reply is held in a Reply, which frees it with
 * std::free. The queries need a successful open first, and close or the destructor ends the
 * connection.
 */
#pragma once

// The windows of an X server, their names and their pixels, as a test reads
// them on a connection of its own: what the editor shows, without asking
// the editor.

#include <QImage>
#include <QRect>
#include <QString>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace mobrex {

class XScreen
{
public:
    // One top-level window as shown lists it: its id, its title, its frame relative to the root,
    // and the process id the window names for itself.
    struct Window
    {
        uint32_t id = 0;
        QString title;
        QRect geometry;
        // Stays -1 when the window has no _NET_WM_PID of 32 bits.
        qint64 pid = -1;
    };

    ~XScreen() { close(); }

    // Drops any earlier connection first, so one XScreen can open again. It returns false when the
    // server cannot be reached.
    bool open(const QString &display)
    {
        close();
        m_c = xcb_connect(display.toLatin1().constData(), nullptr);
        if (xcb_connection_has_error(m_c)) {
            close();
            return false;
        }
        // Takes the root window of the server's first screen, so shown lists that screen only.
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        // The atoms are taken once here. atom gives 0 when interning fails, and property then
        // finds nothing under that name.
        m_netName = atom("_NET_WM_NAME");
        m_utf8 = atom("UTF8_STRING");
        m_pid = atom("_NET_WM_PID");
        return true;
    }

    void close()
    {
        // Safe to call twice: after the first call m_c is null and nothing is disconnected again.
        if (m_c)
            xcb_disconnect(m_c);
        m_c = nullptr;
    }

    // The top-level windows that are on the screen, popups (a completer's
    // list, a tooltip) aside.
    std::vector<Window> shown()
    {
        std::vector<Window> windows;
        // Without the tree, for example when the connection has failed, the list comes back empty.
        Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(m_c, xcb_query_tree(m_c, m_root), nullptr));
        if (!tree)
            return windows;
        const xcb_window_t *children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            xcb_generic_error_t *error = nullptr;
            // A child may go away between the tree and this request. Its error is freed, and a
            // null reply skips it.
            Reply<xcb_get_window_attributes_reply_t> attributes(
                xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, children[i]), &error));
            std::free(error);
            // Unmapped windows, and override-redirect ones such as menus and tooltips, are left
            // out.
            if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || attributes->override_redirect)
                continue;
            Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, children[i]), &error));
            std::free(error);
            if (!geometry)
                continue;
            // Each window kept costs two more round trips, for its title and its pid.
            windows.push_back({children[i], title(children[i]), QRect(geometry->x, geometry->y, geometry->width, geometry->height),
                               pid(children[i])});
        }
        return windows;
    }

    QString title(uint32_t window)
    {
        // Prefers the UTF-8 _NET_WM_NAME, then falls back to WM_NAME read as Latin-1. With neither
        // set, the title is empty.
        const std::optional<QByteArray> name = property(window, m_netName, m_utf8);
        if (name)
            return QString::fromUtf8(*name);
        return QString::fromLatin1(property(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING).value_or(QByteArray()));
    }

    // The pixels of rect in window, as the server holds them; a null image
    // when the window is gone.
    QImage grab(uint32_t window, const QRect &rect)
    {
        xcb_generic_error_t *error = nullptr;
        Reply<xcb_get_image_reply_t> reply(xcb_get_image_reply(
            m_c, xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, int16_t(rect.x()), int16_t(rect.y()), uint16_t(rect.width()), uint16_t(rect.height()), ~0u),
            &error));
        std::free(error);
        // Assumes 4 bytes per pixel with no row padding. A reply shorter than width times height
        // times 4 gives a null image rather than a partial one.
        const int row = 4 * rect.width(); // 24 bits of colour in 32, as Xvfb keeps them
        if (!reply || xcb_get_image_data_length(reply.get()) < row * rect.height())
            return QImage();
        QImage image(rect.size(), QImage::Format_RGB32);
        const uint8_t *data = xcb_get_image_data(reply.get());
        for (int y = 0; y < rect.height(); ++y) {
            auto *line = reinterpret_cast<uint32_t *>(image.scanLine(y));
            std::memcpy(line, data + row * y, size_t(row));
            // The server leaves the fourth byte undefined, so every pixel is made opaque. Images
            // then compare equal whatever that byte held.
            for (int x = 0; x < rect.width(); ++x)
                line[x] |= 0xff000000u;
        }
        return image;
    }

private:
    struct Free
    {
        void operator()(void *p) const { std::free(p); }
    };
    template <typename T>
    using Reply = std::unique_ptr<T, Free>;

    // Passes only_if_exists as 0, so the server creates the atom when it is missing.
    uint32_t atom(const char *name)
    {
        Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(name)), name), nullptr));
        return reply ? reply->atom : 0;
    }

    std::optional<QByteArray> property(uint32_t window, uint32_t name, uint32_t type)
    {
        xcb_generic_error_t *error = nullptr;
        // Reads at most 1024 units of 32 bits (4096 bytes) from the start of the property. A
        // longer title is cut short.
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(m_c, xcb_get_property(m_c, 0, window, name, type, 0, 1024), &error));
        std::free(error);
        // A property of another type, such as a WM_NAME stored as COMPOUND_TEXT, counts as absent.
        if (!reply || reply->type != type)
            return std::nullopt;
        return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())), xcb_get_property_value_length(reply.get()));
    }

    qint64 pid(uint32_t window)
    {
        const std::optional<QByteArray> value = property(window, m_pid, XCB_ATOM_CARDINAL);
        // _NET_WM_PID is one 32-bit CARDINAL, which xcb hands over in the client's byte order, so
        // the bytes are copied straight into pid.
        if (!value || value->size() != 4)
            return -1;
        uint32_t pid = 0;
        std::memcpy(&pid, value->constData(), 4);
        return pid;
    }

    xcb_connection_t *m_c = nullptr;
    uint32_t m_root = 0;
    uint32_t m_netName = 0;
    uint32_t m_utf8 = 0;
    uint32_t m_pid = 0;
};

} // namespace mobrex
