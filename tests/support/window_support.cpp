/*
 * Builds inputs for the main-window tests: JPEGs stamped through ExifTool, GPX text written to
 * disk, and left clicks pushed into the window system's asynchronous queue. make_photo first
 * creates a plain JPEG, then has ExifTool add the recording time and, optionally, a position.
 * write_gpx serialises through gpx_text, so the tests can build damaged files from the same text a
 * good file holds. The click helper calls the exported Qt function declared below, whose template
 * argument selects asynchronous delivery.
 */
#include "window_support.h"

#include "test_support.h"

#include <QEvent>
#include <QFile>
#include <QPointF>
#include <QTextStream>
#include <QWidget>
#include <QWindow>

// The asynchronous entry of the window system's event queue. Its header is
// private to Qt; the function is exported, so it is declared here with the
// exact signature Qt 5.15 exports.
class QWindowSystemInterface
{
public:
    // These empty tag types are template arguments of the exported function, so their names are
    // part of its linked symbol and must stay exactly as they are.
    struct SynchronousDelivery {};
    struct AsynchronousDelivery {};
    struct DefaultDelivery {};
    template <typename Delivery = DefaultDelivery>
    static bool handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                 Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                 Qt::KeyboardModifiers mods = Qt::NoModifier,
                                 Qt::MouseEventSource source = Qt::MouseEventNotSynthesized);
};

namespace window_support {

bool make_photo(const QString& path, const QString& date_time, bool has_gps, double lat, double lon)
{
    if (!test_support::make_image(path, "JPEG"))
        return false;
    // -overwrite_original leaves no backup copy beside the photo, and -q quiets ExifTool's
    // messages.
    QStringList args{"-q", "-overwrite_original", "-DateTimeOriginal=" + date_time};
    if (has_gps) {
        // ExifTool takes unsigned degrees plus a reference letter, so the sign moves into the Ref
        // tag: lat -33.9 becomes GPSLatitude=33.900000 with GPSLatitudeRef=S, and zero counts as N
        // or E.
        args << "-GPSLatitude=" + QString::number(std::abs(lat), 'f', 6)
             << QString("-GPSLatitudeRef=") + (lat < 0 ? "S" : "N")
             << "-GPSLongitude=" + QString::number(std::abs(lon), 'f', 6)
             << QString("-GPSLongitudeRef=") + (lon < 0 ? "W" : "E");
    }
    args << path;
    // Success means only that ExifTool exited with 0.
    return test_support::run_exiftool(args) == 0;
}

bool write_gpx(const QString& path, const QList<track_spec>& tracks)
{
    QFile file(path);
    const QByteArray text = gpx_text(tracks);
    // Fails when the file cannot be opened or when fewer bytes than the text holds are written;
    // Truncate removes any longer earlier content.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

QByteArray gpx_text(const QList<track_spec>& tracks)
{
    QString text;
    QTextStream out(&text);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"test\">\n";
    for (const track_spec& track : tracks) {
        out << "<trk><name>" << track.name << "</name><trkseg>\n";
        for (const QStringList& p : track.points) {
            // QStringList::value gives an empty string for a missing index, so a point with fewer
            // than three entries still gets lat and lon attributes, possibly empty.
            out << "<trkpt lat=\"" << p.value(0) << "\" lon=\"" << p.value(1) << "\">";
            if (!p.value(2).isEmpty())
                out << "<time>" << p.value(2) << "</time>";
            out << "</trkpt>\n";
        }
        out << "</trkseg></trk>\n";
    }
    out << "</gpx>\n";
    // The stream buffers its output, so it must be flushed before text is converted, or its tail
    // would be missing.
    out.flush();
    return text.toUtf8();
}

void queue_window_system_click(QWidget* widget)
{
    // The events target the top-level window's native handle; a widget whose window has none gets
    // no click.
    QWindow* window = widget->window()->windowHandle();
    if (!window)
        return;
    // The local point is taken relative to the top-level window because the event is delivered to
    // that QWindow and not to the widget.
    const QPointF local = widget->mapTo(widget->window(), widget->rect().center());
    const QPointF global = widget->mapToGlobal(widget->rect().center());
    // The press carries LeftButton as the held state and the release carries NoButton; both only
    // queue the events, which arrive when the event loop processes window-system events.
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
}

QString slow_exiftool()
{
    // Joins the fakes folder fixed at build time with the script's name; the file's existence is
    // not checked here.
    return QStringLiteral(ORLAVO_TEST_FAKES_DIR) + "/window_slow_exiftool.pl";
}

} // namespace window_support
