/*
 * Builds the main window of a photo GPS tagging tool and routes the user's actions into the table
 * model. Photos come in through the load button, drops or open events, are resolved to unique
 * files and added as rows; a GPX file is read by gpx_parser, cleaned here, and one track or all of
 * them merged is handed to the model. The mode radios, fixed position fields and time limit fields
 * push their values to the model whenever they change, and the mode and last folders are saved in
 * QSettings. Long operations are guarded: while `busy` is set, input_blocker_filter sits on the
 * whole application, swallowing input and recording a requested close or quit.
 */
#include "main_window.h"

#include "build_information.h"
#include "drop_area.h"
#include "exif_cache.h"
#include "file_names.h"
#include "gps_coordinates.h"
#include "gpx_reader.h"
#include "number_validator.h"
#include "progress_pacer.h"
#include "settings_dialog.h"
#include "table_data_model.h"

#include "ko/fonts.h"
#include "ko/application_log.h"
#include "ko/button_dark.h"
#include "ko/cell_options.h"
#include "ko/datetime_format_selector.h"
#include "ko/dialog_about.h"
#include "ko/input_dialog.h"
#include "ko/language.h"
#include "ko/layout.h"
#include "ko/lineedit.h"
#include "ko/message_box.h"
#include "ko/radio.h"
#include "ko/scrollbars.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QShortcut>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Appended to the style sheets of widgets that show tool tips (the warning icon and the radios) so
// their tips get the dark frame and background.
const QString tooltip_style =
    QStringLiteral("QToolTip{border:1px solid rgb(99,99,99);background-image:none;background-color:rgb(47,47,47);}");

// Shared by the mode panel and the GPX panel: the 3 px border image is stretched around a dark
// background.
const QString panel_style = QStringLiteral(
    "background-color: rgb(47,47,47); border-style:solid; border-width:3px; "
    "border-image:url(:/gui/panel/border_topless.png) 3 stretch;");

// Highlight and normal colours passed together to set_icon for every icon button and both header
// buttons, so all icons share one pair.
constexpr quint32 icon_highlight = 0xFFF0F0F0u;
constexpr quint32 icon_normal = 0xFF818885u;

// Border colour of a line edit whose text is no valid input.
const QColor invalid_border(210, 70, 60);

// Stores `width` for whichever column the layout is at now, so it must be called while the layout
// is on that column. The vector is first grown with zeros, so a column index past its end is never
// written; columns skipped on the way keep width 0.
void set_column_width(ko::qt::layout* layout, int width)
{
    if (layout->column_widths.size() <= size_t(layout->current_column))
        layout->column_widths.resize(layout->current_column + 1, 0);
    layout->column_widths[layout->current_column] = width;
}

// Row counterpart of set_column_width: the height goes to the layout's current row, and the vector
// is zero-filled up to it first.
void set_row_height(ko::qt::layout* layout, int height)
{
    if (layout->row_heights.size() <= size_t(layout->current_row))
        layout->row_heights.resize(layout->current_row + 1, 0);
    layout->row_heights[layout->current_row] = height;
}

// Creates a parentless button with a tool tip and an icon in the shared highlight and normal
// colours.
ko::button_dark* icon_button(const QString& tool_tip, const QString& icon)
{
    auto* button = new ko::button_dark(nullptr);
    button->setToolTip(tool_tip);
    button->set_icon(icon, -1, -1, ko::pixel_argb(icon_highlight), ko::pixel_argb(icon_normal));
    return button;
}

// The `invalid_input` property is written in both cases, so a field that becomes valid again loses
// the mark as well as the red border.
void mark_invalid(ko::lineedit* edit, bool invalid)
{
    if (invalid)
        edit->set_current_border_color(invalid_border);
    else
        edit->reset_border_color();
    edit->setProperty("invalid_input", invalid);
}

} // namespace

// Swallows the user's input while one of the window's long operations runs.
// A close of the main window or its quit shortcut is noted instead and
// carried out when the operation ends.
class input_blocker_filter : public QObject
{
public:
    // Parented to the window, so it is destroyed with it; `w` is the window whose `exit_pending`
    // it sets.
    explicit input_blocker_filter(MainWindow* window)
        : QObject(window)
        , w(window)
    {
    }

protected:
    // Installed on qApp, so it sees the events of every object, dialogs included. The quit key is
    // checked before the switch because the same key event is swallowed below and would otherwise
    // leave no trace.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // A quit overrides a close noted earlier; the Close case below never downgrades a noted
        // quit to a close.
        if (is_quit_key(e))
            w->exit_pending = MainWindow::pending_exit::quit;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::FileOpen:
            // Ignored and reported as handled, so the event never reaches its target. FileOpen is
            // in the list as well, so files handed over by the system during an operation are
            // dropped.
            e->ignore();
            return true;
        // Only window closes are held back. Every window's close is swallowed, but only the main
        // window's close is recorded to be carried out later.
        case QEvent::Close:
            // Closing a window in the middle of writing files is put off;
            // the main window closes once the operation is over.
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
                if (watched == w && w->exit_pending == MainWindow::pending_exit::none)
                    w->exit_pending = MainWindow::pending_exit::close;
                e->ignore();
                return true;
            }
            // Closes of child widgets that are not windows pass through unchanged.
            return false;
        default:
            return false;
        }
    }

private:
    // Recognises Ctrl+Q in two forms: as a Shortcut event when a QShortcut matched the keys, and
    // as a plain key press with exactly the Control modifier, so Ctrl+Shift+Q does not count.
    static bool is_quit_key(QEvent* e)
    {
        if (e->type() == QEvent::Shortcut)
            return static_cast<QShortcutEvent*>(e)->key() == QKeySequence(QStringLiteral("Ctrl+Q"));
        if (e->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(e);
            return key->key() == Qt::Key_Q && key->modifiers() == Qt::ControlModifier;
        }
        return false;
    }

    // Not owned: the filter is the window's child.
    MainWindow* w;
};

// ---------------------------------------------------------------- helpers

bool read_fixed_coordinate(const QString& text, bool latitude, double& value)
{
    // In a coordinate a comma is a decimal comma, never a thousands
    // separator, whatever the locale.
    QString dotted = text;
    // Commas become dots first, so "46,5" reads as 46.5 in any locale.
    dotted.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    double v = dotted.toDouble(&ok);
    // Falls back to the user's locale on the unmodified text; with RejectGroupSeparator a grouped
    // number is refused rather than read as thousands.
    if (!ok) {
        QLocale locale;
        locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
        v = locale.toDouble(text, &ok);
    }
    // Neither number form worked: the text is tried as degrees, minutes and seconds.
    if (!ok) {
        // Degrees, minutes and seconds, each optional but at least one,
        // with an optional hemisphere letter of the right axis. Degrees are
        // marked by the degree sign or by "deg", as ExifTool prints them.
        static const QRegularExpression dms(
            QStringLiteral("^-?(?:(\\d+(?:[.,]\\d+)?)(?:\u00b0|deg))?(?:(\\d+(?:[.,]\\d+)?)')?"
                           "(?:(\\d+(?:[.,]\\d+)?)\")?([A-Za-z]?)$"),
            QRegularExpression::CaseInsensitiveOption);
        // Matched against the original text; the pattern accepts either a dot or a comma as
        // decimal mark in each part.
        const QRegularExpressionMatch m = dms.match(text);
        if (!m.hasMatch())
            return false;
        // The pattern also matches texts with no number at all, such as "N" or "-"; these are
        // refused here.
        if (m.captured(1).isEmpty() && m.captured(2).isEmpty() && m.captured(3).isEmpty())
            return false;
        // A letter gives the hemisphere; with a minus sign as well the text
        // gives it twice, and the two would cancel.
        const QString letter = m.captured(4).toUpper();
        // Latitude accepts only N or S, longitude only E or W; "10°E" in the latitude field is
        // refused, and so is "-10°N", which gives the hemisphere twice.
        if (!letter.isEmpty()) {
            const QString allowed = latitude ? QStringLiteral("NS") : QStringLiteral("EW");
            if (!allowed.contains(letter) || text.startsWith(QLatin1Char('-')))
                return false;
        }
        // The degrees text with commas turned to dots is handed to parse_coordinate_degrees; its
        // result still has to pass the range check below.
        v = parse_coordinate_degrees(dotted.toLocal8Bit().toStdString());
    }
    // All three paths end in this check: a latitude beyond ±90 or a longitude beyond ±180 (95 in
    // the latitude field, say) is refused, as is a non-finite result.
    if (!std::isfinite(v) || std::fabs(v) > (latitude ? 90.0 : 180.0))
        return false;
    // `value` is written only on success, so the caller's variable keeps its old content when
    // false is returned.
    value = v;
    return true;
}

// Expects every time to be valid, which sanitize_track ensures before merging. std::sort does not
// keep the order of points with equal times.
void sort_points_by_time(QList<gpx_point>& points)
{
    // The is_sorted check costs one linear pass and spares the sort for inputs already in time
    // order.
    const auto earlier = [](const gpx_point& a, const gpx_point& b) { return a.time < b.time; };
    // Tracks merged in the order they were recorded are in order already.
    if (!std::is_sorted(points.begin(), points.end(), earlier))
        std::sort(points.begin(), points.end(), earlier);
}

// Drops points without valid numeric coordinates in range or without a valid time, rewrites the
// kept coordinates as fixed texts, and returns how many points were dropped. Example: five points
// with the second one lacking a time leave four points and return 1.
int sanitize_track(gpx_track& track, const std::function<void()>& tick)
{
    // In place, keeping the order: a track may hold millions of points.
    QList<gpx_point>& points = track.points;
    int kept = 0;
    for (int i = 0; i < points.size(); ++i) {
        // (i + 1) & 0xFFFF is 0 when i + 1 is a multiple of 65,536, so `tick` runs after point
        // 65,536, 131,072 and so on.
        if (tick && ((i + 1) & 0xFFFF) == 0)
            tick();
        gpx_point& point = points[i];
        bool lat_ok = false;
        bool lon_ok = false;
        const double lat = point.lat.trimmed().toDouble(&lat_ok);
        const double lon = point.lon.trimmed().toDouble(&lon_ok);
        if (!lat_ok || !lon_ok || !std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > 90.0 ||
            std::fabs(lon) > 180.0 || !point.time.isValid())
            continue;
        // Kept coordinates are normalised to eight decimals, e.g. "46.5" becomes "46.50000000".
        point.lat = QString::number(lat, 'f', 8);
        point.lon = QString::number(lon, 'f', 8);
        // Moves only after an earlier point was dropped; while nothing is dropped, kept equals i
        // and the point stays where it is.
        if (kept != i)
            points[kept] = std::move(point);
        ++kept;
    }
    const int dropped = points.size() - kept;
    // The tail beyond the kept points holds moved-from or dropped entries and is cut off in one
    // erase.
    points.erase(points.begin() + kept, points.end());
    return dropped;
}

// Shows the text that application_information_text builds from `extra` in an information box with
// a single OK button.
void show_application_information(QWidget* parent, QMap<QString, QString> extra)
{
    ko::message_box::information(parent, QStringLiteral("Application Information"),
                                 application_information_text(extra), QMessageBox::Ok, QMessageBox::NoButton);
}

// ---------------------------------------------------------------- construction

MainWindow::MainWindow(QWidget* parent)
    : ko::main_window(parent)
{
    // May be null; the shortcuts below are created anyway but only connected when a log exists.
    log = ko::application_log::instance();
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/images/icon.png")));

    // Two key sequences open the same log window.
    auto* log_shortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+L")), this);
    log_shortcut->setContext(Qt::WindowShortcut);
    auto* log_shortcut_2 = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+R")), this);
    log_shortcut_2->setContext(Qt::WindowShortcut);
    if (log) {
        connect(log_shortcut, &QShortcut::activated, log, &ko::application_log::open_log_window);
        connect(log_shortcut_2, &QShortcut::activated, log, &ko::application_log::open_log_window);
    }

    QFontDatabase::addApplicationFont(QStringLiteral(":/images/FreeSans.ttf"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/images/FreeSansBold.ttf"));
    // Both files are family "FreeSans": let the name "FreeSansBold" find the bold face.
    ko::register_fonts();
    // Made the application font after registration, so every widget that does not set its own font
    // uses FreeSans at 9 points.
    QFont font(QStringLiteral("FreeSans"));
    font.setPointSize(9);
    QApplication::setFont(font);

    // The minimum equals the start size, so the window can grow but not shrink below its fixed
    // panel layout.
    resize(925, 600);
    setMinimumSize(925, 600);

    auto* central = new QWidget;
    central->setStyleSheet(QStringLiteral("color: rgb(198,213,210);"));
    setCentralWidget(central);
    // Three columns: drop area, mode panel and GPX panel; the tool row, the header and the table
    // span all three.
    main_layout = new ko::qt::layout(3, false);
    central->setLayout(main_layout);

    // Created before restore_settings, which reads its format selector.
    settings_dialog = new dialog_settings;

    build_tool_buttons(main_layout);
    build_header(main_layout);
    build_drop_area(main_layout);
    // Creates mode_group, which build_gpx_panel extends with two more radios, so this must come
    // first.
    build_mode_panel(main_layout);
    build_gpx_panel(main_layout);
    // Creates table_model, which connect_signals and restore_settings use.
    build_table_view(main_layout);

    // The progress dialogs exist before any slot that shows them can be reached.
    create_loading_progress();
    create_syncing_progress();
    connect_signals();
    build_shortcuts();
    // Needs the radios, the table model and the settings dialog built above.
    restore_settings();

    // Created last; begin_operation installs it on the application.
    input_blocker = new input_blocker_filter(this);

    // The limit fields got their text of 5 before connect_signals, so no textChanged reached this
    // slot; this call pushes the starting limits to the model.
    max_time_difference_changed(QString());
    // Sorts the rows by the sort indicator set in build_table_view.
    table_model->resort();
}

// If the window is destroyed while an operation is marked as running, the filter is taken off the
// application here.
MainWindow::~MainWindow()
{
    if (busy)
        qApp->removeEventFilter(input_blocker);
}

// A 37 px row spanning all three main columns, holding the settings, about and help buttons at 27
// by 27 px.
void MainWindow::build_tool_buttons(ko::qt::layout* main)
{
    tool_layout = new ko::qt::layout(3, false);
    auto* holder = new QWidget;
    holder->setLayout(tool_layout);
    main->add(ko::qt::cell(holder, ko::qt::height(37),
                           ko::qt::background_style(QStringLiteral("background-color: rgb(47,47,47);")),
                           ko::qt::column_span(3)));
    set_row_height(main, 37);

    settings_button = icon_button(tr("Show settings dialog"), QStringLiteral(":/images/icon_settings.png"));
    about_button = icon_button(tr("Show information about this program"), QStringLiteral(":/images/icon_about.png"));
    help_button = icon_button(tr("Display the help page for this program"), QStringLiteral(":/images/icon_help.png"));
    settings_button->setObjectName(QStringLiteral("settings_button"));
    about_button->setObjectName(QStringLiteral("about_button"));
    help_button->setObjectName(QStringLiteral("help_button"));

    tool_layout->add(ko::qt::cell(settings_button, ko::qt::margin_top(5), ko::qt::margin_left(5),
                                  ko::qt::margin_right(-1), ko::qt::fixed_size(27, 27)));
    tool_layout->add(ko::qt::cell(about_button, ko::qt::margin_top(5), ko::qt::margin_right(5),
                                  ko::qt::margin_left(-1), ko::qt::fixed_size(27, 27)));
    set_column_width(tool_layout, 32);
    tool_layout->add(ko::qt::cell(help_button, ko::qt::margin_top(5), ko::qt::margin_right(5),
                                  ko::qt::margin_left(-1), ko::qt::fixed_size(27, 27)));
    set_column_width(tool_layout, 32);
}

// A 66 px header row spanning all three main columns: sync button, undo button, warning icon and
// logo in four columns.
void MainWindow::build_header(ko::qt::layout* main)
{
    header_layout = new ko::qt::layout(4, false);
    auto* holder = new QWidget;
    holder->setLayout(header_layout);
    main->add(ko::qt::cell(
        holder, ko::qt::height(66), ko::qt::style(QStringLiteral("background-color: none; background-image: none")),
        ko::qt::background_style(QStringLiteral("background-color: rgb(47,47,47); background-image: "
                                                "url(:/images/head_medium_dark_without_shadow.png);")),
        ko::qt::column_span(3)));
    set_row_height(main, 66);

    sync_button = new ko::button_dark(nullptr);
    sync_button->setObjectName(QStringLiteral("sync_button"));
    sync_button->setToolTip(tr("Change the GPS coordinates on all loaded images to their preview values"));
    sync_button->set_style(QStringLiteral("header"));
    sync_button->set_icon(QStringLiteral(":/images/header_sync.png"), -1, -1, ko::pixel_argb(icon_highlight),
                          ko::pixel_argb(icon_normal));
    // Starts disabled; load_files enables it once at least one row exists and clear_files disables
    // it again.
    sync_button->setEnabled(false);
    // The 300 px left margin equals the drop area's width; with the 119 px button it gives the
    // column width of 419 set below.
    header_layout->add(ko::qt::cell(sync_button, ko::qt::margin_left(300), ko::qt::fixed_size(119, 46),
                                    ko::qt::no_background));
    set_column_width(header_layout, 419);

    undo_button = new ko::button_dark(nullptr);
    undo_button->setObjectName(QStringLiteral("undo_button"));
    undo_button->setToolTip(tr("Undo the last edit of an images GPS coordinates"));
    undo_button->set_style(QStringLiteral("header"));
    undo_button->set_icon(QStringLiteral(":/images/header_undo.png"), -1, -1, ko::pixel_argb(icon_highlight),
                          ko::pixel_argb(icon_normal));
    // Starts disabled like the sync button.
    undo_button->setEnabled(false);
    header_layout->add(ko::qt::cell(undo_button, ko::qt::margin_left(10), ko::qt::margin_right(-1),
                                    ko::qt::fixed_size(52, 46), ko::qt::no_background));

    warning_icon = new QLabel;
    warning_icon->setObjectName(QStringLiteral("warning_icon"));
    warning_icon->setPixmap(QPixmap(QStringLiteral(":/images/warning_yellow.png")));
    warning_icon->setFixedSize(47, 41);
    // Hidden until on_cache_rebuilt or set_warning shows it.
    warning_icon->setVisible(false);
    warning_icon->setStyleSheet(QStringLiteral("QLabel{background:none;} ") + tooltip_style);
    header_layout->add(ko::qt::cell(warning_icon, ko::qt::margin_left(10), ko::qt::margin_right(-1),
                                    ko::qt::fixed_size(47, 46), ko::qt::no_background));

    auto* logo = new QWidget;
    header_layout->add(ko::qt::cell(logo, ko::qt::margin_right(20),
                                    ko::qt::style(QStringLiteral("background-image: url(:/images/logo_header.png);")),
                                    ko::qt::fixed_size(217, 46), ko::qt::no_background));
    // 237 = the logo's 217 px plus its 20 px right margin.
    set_column_width(header_layout, 237);
}

// The 300 by 300 px drop area with a background image chosen by the current language, holding the
// clear and load buttons.
void MainWindow::build_drop_area(ko::qt::layout* main)
{
    drop_layout = new ko::qt::layout(2, false);
    drop_widget = new drop_files_widget(nullptr);
    drop_widget->setObjectName(QStringLiteral("drop_widget"));
    drop_widget->setLayout(drop_layout);
    drop_widget->setAcceptDrops(true);
    const QString background =
        QStringLiteral("background-color: rgb(0,0,0);background-image: url(:/images/drop_images_gps_%1.png);"
                       "background-repeat: no-repeat;background-position: center center;background-origin: content;")
            .arg(ko::get_language(QStringLiteral("lang")));
    // The cell is fixed at 300 by 300, matching the column width and row height recorded next.
    main->add(ko::qt::cell(drop_widget, ko::qt::background_style(background), ko::qt::fixed_size(300, 300)));
    set_column_width(main, 300);
    set_row_height(main, 300);

    clear_button = icon_button(tr("Clear the list of loaded files"), QStringLiteral(":/images/icon_undo.png"));
    clear_button->setObjectName(QStringLiteral("clear_button"));
    load_button = icon_button(tr("Load file(s) from disk"), QStringLiteral(":/images/icon_load.png"));
    load_button->setObjectName(QStringLiteral("load_button"));
    drop_layout->add(ko::qt::cell(clear_button, ko::qt::margin_bottom(-1), ko::qt::margin_top(45),
                                  ko::qt::margin_right(5), ko::qt::margin_left(-1), ko::qt::fixed_size(25, 24)));
    drop_layout->add(ko::qt::cell(load_button, ko::qt::margin_bottom(-1), ko::qt::margin_top(45),
                                  ko::qt::margin_right(-1), ko::qt::margin_left(5), ko::qt::fixed_size(25, 24)));
}

// The 220 px wide panel with the three photo-based modes and their shared time limit.
void MainWindow::build_mode_panel(ko::qt::layout* main)
{
    mode_layout = new ko::qt::layout(1, false);
    main->add(mode_layout, ko::qt::background_style(panel_style), ko::qt::fixed_size(220, 300));
    set_column_width(main, 220);

    previous_radio = new ko::radio(nullptr);
    previous_radio->setObjectName(QStringLiteral("previous_radio"));
    previous_radio->setToolTip(tr("Obtain data from the previous GPS-Tagged photo"));
    previous_radio->setStyleSheet(previous_radio->styleSheet() + tooltip_style);
    following_radio = new ko::radio(nullptr);
    following_radio->setObjectName(QStringLiteral("following_radio"));
    following_radio->setToolTip(tr("Obtain data from the following GPS-Tagged photo"));
    following_radio->setStyleSheet(following_radio->styleSheet() + tooltip_style);
    closest_radio = new ko::radio(nullptr);
    closest_radio->setObjectName(QStringLiteral("closest_radio"));
    closest_radio->setToolTip(tr("Obtain data from the closest GPS-Tagged photo"));
    closest_radio->setStyleSheet(closest_radio->styleSheet() + tooltip_style);

    // All radios of both panels join this group, so only one mode can be checked at a time.
    mode_group = new QButtonGroup(nullptr);
    mode_group->addButton(previous_radio);
    mode_group->addButton(following_radio);
    mode_group->addButton(closest_radio);

    photo_limit_edit = new ko::lineedit(nullptr);
    photo_limit_edit->setObjectName(QStringLiteral("photo_limit_edit"));
    // The validator limits what can be typed; max_time_difference_changed still treats empty, zero
    // or non-numeric text as no limit.
    photo_limit_edit->setValidator(new number_validator);
    photo_limit_edit->setToolTip(tr("If time difference in minutes between two images is greater than this number no "
                                    "GPS position will be assigned"));
    photo_limit_edit->setFixedWidth(45);
    // Default limit of 5 minutes; set before connect_signals, so the model learns it from the
    // constructor's explicit call.
    photo_limit_edit->setText(QStringLiteral("5"));

    // Only a starting state: restore_settings checks the radio of the stored mode afterwards.
    following_radio->setChecked(true);

    auto* grid_holder = new QWidget;
    auto* grid = new QGridLayout(grid_holder);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(10);
    grid->setHorizontalSpacing(20);
    grid->setColumnStretch(1, 1);
    auto image = [](const QString& path) {
        auto* label = new QLabel;
        label->setPixmap(QPixmap(path));
        label->setStyleSheet(QStringLiteral("margin-bottom: 13px;"));
        return label;
    };
    // The grid lists "following" first, then "previous", then "closest", each beside its picture;
    // the order does not match the mode numbers 1, 0, 2.
    grid->addWidget(following_radio, 0, 0);
    grid->addWidget(image(QStringLiteral(":/images/mode_1.png")), 0, 1, Qt::AlignLeft | Qt::AlignBottom);
    grid->addWidget(previous_radio, 1, 0);
    grid->addWidget(image(QStringLiteral(":/images/mode_2.png")), 1, 1, Qt::AlignLeft | Qt::AlignBottom);
    grid->addWidget(closest_radio, 2, 0);
    grid->addWidget(image(QStringLiteral(":/images/mode_3.png")), 2, 1, Qt::AlignLeft | Qt::AlignBottom);
    auto* arrow = new QLabel;
    arrow->setPixmap(QPixmap(
        QStringLiteral(":/images/time_arrow_%1.png").arg(ko::get_language(QStringLiteral("lang")))));
    arrow->setFixedHeight(20);
    grid->addWidget(arrow, 3, 1);

    // 227 px of content plus the 25 px top margin make the 252 px row recorded next.
    mode_layout->add(ko::qt::cell(grid_holder, ko::qt::margin_left(25), ko::qt::margin_top(25), ko::qt::height(227)));
    set_row_height(mode_layout, 252);

    auto* limit_row = new QHBoxLayout;
    limit_row->setContentsMargins(25, 0, 0, 0);
    limit_row->setSpacing(8);
    limit_row->addWidget(new QLabel(tr("Max. time diff.")), 0);
    limit_row->addWidget(photo_limit_edit, 1);
    limit_row->addWidget(new QLabel(tr("min.")), 0);
    mode_layout->add(limit_row, ko::qt::margin_bottom(15), ko::qt::height(22));
    set_row_height(mode_layout, 48);
}

// The panel with the fixed position fields, the GPX track controls and the remove button.
void MainWindow::build_gpx_panel(ko::qt::layout* main)
{
    gpx_layout = new ko::qt::layout(1, false);
    main->add(gpx_layout, ko::qt::background_style(panel_style), ko::qt::height(300));

    fixed_position_radio = new ko::radio(nullptr);
    fixed_position_radio->setObjectName(QStringLiteral("fixed_position_radio"));
    fixed_position_radio->setToolTip(tr("Set GPS position of all photos to user specified value"));
    fixed_position_radio->setStyleSheet(fixed_position_radio->styleSheet() + tooltip_style);
    // Joins the mode panel's group, which is why build_mode_panel must run first.
    mode_group->addButton(fixed_position_radio);
    latitude_edit = new ko::lineedit(nullptr);
    latitude_edit->setObjectName(QStringLiteral("latitude_edit"));
    longitude_edit = new ko::lineedit(nullptr);
    longitude_edit->setObjectName(QStringLiteral("longitude_edit"));
    gpx_radio = new ko::radio(nullptr);
    gpx_radio->setObjectName(QStringLiteral("gpx_radio"));
    mode_group->addButton(gpx_radio);
    load_gpx_button = new ko::button_dark(nullptr);
    load_gpx_button->setObjectName(QStringLiteral("load_gpx_button"));
    load_gpx_button->set_icon(QStringLiteral(":/images/icon_load.png"), -1, -1, ko::pixel_argb(icon_highlight),
                              ko::pixel_argb(icon_normal));
    gpx_file_edit = new ko::lineedit(nullptr);
    gpx_file_edit->setObjectName(QStringLiteral("gpx_file_edit"));
    // Read-only: its text is set only by load_gpx_file after a track was taken into use.
    gpx_file_edit->setReadOnly(true);
    gpx_limit_edit = new ko::lineedit(nullptr);
    gpx_limit_edit->setObjectName(QStringLiteral("gpx_limit_edit"));
    gpx_limit_edit->setValidator(new number_validator);
    gpx_limit_edit->setToolTip(tr("If time difference in minutes between the image an the nearest gpx data point is "
                                  "greater than this number no GPS position will be assigned"));
    gpx_limit_edit->setFixedWidth(45);
    // Same default of 5 minutes as the photo limit, equally unseen by the slot until the
    // constructor calls it.
    gpx_limit_edit->setText(QStringLiteral("5"));
    remove_gps_button = new ko::button_dark(tr("Remove GPS data from all files"), nullptr);
    remove_gps_button->setObjectName(QStringLiteral("remove_gps_button"));

    // An empty 25 px row above the fixed position block.
    gpx_layout->add(new QWidget);
    set_row_height(gpx_layout, 25);

    fixed_layout = new ko::qt::layout(3, false);
    gpx_layout->add(fixed_layout, ko::qt::margin_right(20), ko::qt::margin_left(20));
    set_row_height(gpx_layout, 105);

    gpx_inner_layout = new ko::qt::layout(3, false);
    gpx_layout->add(gpx_inner_layout, ko::qt::margin_right(20), ko::qt::margin_left(20));

    gpx_layout->add(ko::qt::cell(remove_gps_button, ko::qt::margin_left(53), ko::qt::margin_top(-1),
                                 ko::qt::margin_bottom(17), ko::qt::width(220), ko::qt::height(30)));

    // Fixed position.
    fixed_layout->add(new QWidget);
    // 13 px, the size of the radio placed in this column below.
    set_column_width(fixed_layout, 13);
    fixed_layout->add(ko::qt::cell(new QLabel(tr("Latitude")), ko::qt::margin_left(20)));
    fixed_layout->add(ko::qt::cell(new QLabel(tr("Longitude")), ko::qt::margin_left(20)));
    set_column_width(fixed_layout, 170);
    set_row_height(fixed_layout, 20);
    fixed_layout->add(ko::qt::cell(fixed_position_radio, ko::qt::fixed_size(13, 13)));
    fixed_layout->add(ko::qt::cell(latitude_edit, ko::qt::margin_left(20), ko::qt::height(22)));
    fixed_layout->add(ko::qt::cell(longitude_edit, ko::qt::margin_left(20), ko::qt::height(22)));
    set_row_height(fixed_layout, 24);
    fixed_layout->add(new QWidget);
    // Hint texts in grey below the two fields.
    fixed_layout->add(ko::qt::cell(new QLabel(tr("e.g. -19.178194\nor 19")),
                                   ko::qt::style(QStringLiteral("color: rgb(99,99,99);")), ko::qt::margin_left(20)));
    fixed_layout->add(ko::qt::cell(new QLabel(tr("e.g. 46.501221\nor 46")),
                                   ko::qt::style(QStringLiteral("color: rgb(99,99,99);")), ko::qt::margin_left(20)));
    set_row_height(fixed_layout, 45);

    // GPX track.
    gpx_inner_layout->add(new QWidget);
    // Same 13 px radio column as the fixed position block, so both radios line up.
    set_column_width(gpx_inner_layout, 13);
    gpx_inner_layout->add(ko::qt::cell(new QLabel(tr("Load GPX")), ko::qt::margin_left(20), ko::qt::column_span(2)));
    set_column_width(gpx_inner_layout, 47);
    set_row_height(gpx_inner_layout, 25);
    gpx_inner_layout->add(ko::qt::cell(gpx_radio, ko::qt::fixed_size(13, 13)));
    gpx_inner_layout->add(ko::qt::cell(load_gpx_button, ko::qt::margin_left(20), ko::qt::fixed_size(23, 22)));
    gpx_inner_layout->add(ko::qt::cell(gpx_file_edit, ko::qt::height(22), ko::qt::margin_left(2)));
    set_column_width(gpx_inner_layout, 293);
    set_row_height(gpx_inner_layout, 35);
    gpx_inner_layout->add(new QWidget);
    set_column_width(gpx_inner_layout, 13);
    auto* limit_row = new QHBoxLayout;
    limit_row->setContentsMargins(0, 0, 0, 0);
    limit_row->setSpacing(8);
    limit_row->addWidget(new QLabel(tr("Max. time diff.")), 0);
    limit_row->addWidget(gpx_limit_edit, 1);
    limit_row->addWidget(new QLabel(tr("min.")), 0);
    gpx_inner_layout->add(limit_row, ko::qt::margin_left(20), ko::qt::column_span(2), ko::qt::height(22));
    set_row_height(gpx_inner_layout, 20);
}

// The file table spanning all three columns. Sorting is enabled, editing and selection are off,
// and the header uses the fusion style.
void MainWindow::build_table_view(ko::qt::layout* main)
{
    table_layout = new ko::qt::layout(1, false);
    auto* holder = new QWidget;
    holder->setLayout(table_layout);
    main->add(ko::qt::cell(holder, ko::qt::column_span(3)));

    table_view = new QTableView;
    table_view->setObjectName(QStringLiteral("table_view"));
    table_model = new table_data_model(nullptr);
    table_view->setModel(table_model);
    table_view->setShowGrid(false);
    table_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    table_view->setSortingEnabled(true);
    table_view->setFocusPolicy(Qt::NoFocus);
    table_view->setFrameShape(QFrame::NoFrame);
    table_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_view->setTabKeyNavigation(false);
    table_view->setDropIndicatorShown(false);
    table_view->setAlternatingRowColors(true);
    table_view->setCornerButtonEnabled(false);
    table_view->setSelectionMode(QAbstractItemView::NoSelection);
    table_view->verticalHeader()->hide();
    table_view->setStyleSheet(QStringLiteral(
        "*{  alternate-background-color: rgb(68, 68, 68);  background-color: rgb(38, 38, 38);}QTableView::item {  "
        "padding-left: 1em;  border: 0px;  border-right: 1px solid black;}"));
    // Columns are sized to their contents once before columns 0 and 1 are fixed; column 2
    // stretches to the remaining width.
    table_view->resizeColumnsToContents();
    QHeaderView* header = table_view->horizontalHeader();
    // Sorted by column 1 ascending at start; the model can later move this indicator through
    // on_sort_order_override.
    header->setSortIndicator(1, Qt::AscendingOrder);
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->setSectionResizeMode(1, QHeaderView::Fixed);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    QStyle* fusion = QStyleFactory::create(QStringLiteral("fusion"));
    // Parented to the header, so the style object is deleted together with it.
    if (fusion)
        fusion->setParent(header);
    header->setStyle(fusion);
    header->setStyleSheet(QStringLiteral("QHeaderView::section {border-width: 3;border-style: solid;border-image:url("
                                         ":/gui/panel/border.png) 3 stretch;padding-left: 1em;}"));
    ko::set_fusion_scrollbars(table_view);
    table_layout->add(ko::qt::cell(table_view, ko::qt::margin_right(0), ko::qt::margin_left(0)));
}

namespace {

// A progress dialog without a cancel or close button, fixed at its initial size, whose bar reads
// like "3 of 10".
QProgressDialog* make_progress(QWidget* parent, const QString& label)
{
    auto* dialog = new QProgressDialog(parent, Qt::WindowFlags());
    QStyle* fusion = QStyleFactory::create(QStringLiteral("fusion"));
    if (fusion)
        fusion->setParent(dialog);
    dialog->setStyle(fusion);
    dialog->setWindowFlags(dialog->windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
    dialog->setLabelText(label);
    dialog->setCancelButton(nullptr);
    // With no delay the dialog appears as soon as a value is set, instead of waiting for an
    // estimate of the remaining time.
    dialog->setMinimumDuration(0);
    // A placeholder: loading and GPX reading set the full range with setRange before use.
    dialog->setMinimum(1);
    dialog->setFixedSize(dialog->size());
    dialog->setStyleSheet(QStringLiteral(
        "* {    background-color: rgb(47,47,47);    color: rgb(198,213,210);}QProgressBar {    color: "
        "rgb(198,213,210);    background-color: rgb(47,47,47);    border: 2px solid rgb(55,63,61);    "
        "border-radius: 4px;    text-align: center;}QProgressBar::chunk {    background-color: rgb(91,91,91);    "
        "width: 5px}"));
    auto* bar = new QProgressBar(dialog);
    bar->setFormat(MainWindow::tr("%v of %m"));
    dialog->setBar(bar);
    // Hidden and closed at once, so it appears only when an operation sets its value.
    dialog->hide();
    dialog->close();
    return dialog;
}

} // namespace

// The dialog shown while photos are loaded and while a GPX file is read.
void MainWindow::create_loading_progress()
{
    loading_progress = make_progress(this, tr("Loading files"));
    loading_progress->setObjectName(QStringLiteral("loading_progress"));
}

// The dialog shown while GPS data are synced.
void MainWindow::create_syncing_progress()
{
    syncing_progress = make_progress(this, tr("Syncing GPS data"));
    syncing_progress->setObjectName(QStringLiteral("syncing_progress"));
}

// Wires buttons, drop area, table model signals and input fields to their slots.
void MainWindow::connect_signals()
{
    connect(settings_button, &QPushButton::clicked, this, &MainWindow::show_settings);
    connect(about_button, &QPushButton::clicked, this, &MainWindow::show_about);
    connect(help_button, &QPushButton::clicked, this, &MainWindow::show_help);
    connect(load_button, &QPushButton::clicked, this, &MainWindow::select_files);
    connect(load_gpx_button, &QPushButton::clicked, this, &MainWindow::load_gpx);
    connect(clear_button, &QPushButton::clicked, this, &MainWindow::clear_files);
    connect(sync_button, &QPushButton::clicked, this, &MainWindow::sync_gps);
    connect(undo_button, &QPushButton::clicked, this, &MainWindow::undo_last_edit);
    connect(drop_widget, &drop_files_widget::files_dropped, this, &MainWindow::load_files);
    connect(table_model, &table_data_model::sort_order_override, this, &MainWindow::on_sort_order_override);
    connect(table_model, &table_data_model::cache_rebuilt, this, &MainWindow::on_cache_rebuilt);
    // Each radio selects the mode its tool tip names: "previous" the nearest
    // earlier tagged photo (mode 0), "following" the nearest later one (1).
    connect(following_radio, &QAbstractButton::clicked, this, [this](bool checked) { mode_selected(1, checked); });
    // The radios use `clicked`, which Qt emits only for user clicks and not for setChecked, so
    // restore_settings has to update the model itself.
    connect(previous_radio, &QAbstractButton::clicked, this, [this](bool checked) { mode_selected(0, checked); });
    connect(closest_radio, &QAbstractButton::clicked, this, [this](bool checked) { mode_selected(2, checked); });
    connect(fixed_position_radio, &QAbstractButton::clicked, this,
            [this](bool checked) { mode_selected(3, checked); });
    // Mode numbers 0 to 4 match radio_of_mode and the range restore_settings accepts.
    connect(gpx_radio, &QAbstractButton::clicked, this, [this](bool checked) { mode_selected(4, checked); });
    connect(remove_gps_button, &QPushButton::clicked, this, &MainWindow::remove_gps_data);
    // textChanged fires on every edit and also on setText, so the model sees each intermediate
    // text.
    connect(latitude_edit, &QLineEdit::textChanged, this, &MainWindow::fixed_position_changed);
    connect(longitude_edit, &QLineEdit::textChanged, this, &MainWindow::fixed_position_changed);
    connect(photo_limit_edit, &QLineEdit::textChanged, this, &MainWindow::max_time_difference_changed);
    // Both limit fields share one slot, which always sends both limits.
    connect(gpx_limit_edit, &QLineEdit::textChanged, this, &MainWindow::max_time_difference_changed);
}

void MainWindow::build_shortcuts()
{
    auto* info = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+G")), this);
    info->setContext(Qt::ApplicationShortcut);
    // Application-wide, so it also works while a dialog of this program has focus.
    connect(info, &QShortcut::activated, this, [this]() { show_application_information(this, {}); });

    auto* open = new QShortcut(QKeySequence::Open, this);
    open->setContext(Qt::WindowShortcut);
    // Emits the button's signal rather than calling the slot directly, so the shortcut runs
    // exactly what a click runs.
    connect(open, &QShortcut::activated, this, [this]() { emit load_button->clicked(false); });

    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, [this]() { emit help_button->clicked(false); });

    auto* help_2 = new QShortcut(QKeySequence(QStringLiteral("Ctrl+?")), this);
    help_2->setContext(Qt::WindowShortcut);
    connect(help_2, &QShortcut::activated, this, [this]() { emit help_button->clicked(false); });

    auto* quit = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Q")), this);
    quit->setContext(Qt::WindowShortcut);
    // While busy, the input filter has already swallowed these keys and noted a quit; this check
    // covers shortcut activations that still get through.
    connect(quit, &QShortcut::activated, this, [this]() {
        if (!busy)
            QCoreApplication::quit();
    });
}

// ---------------------------------------------------------------- operation guard

bool MainWindow::begin_operation()
{
    // Refuses to nest: a second operation gets false while one runs.
    if (busy)
        return false;
    busy = true;
    // Installed on the whole application, so input to every window and dialog is swallowed until
    // end_operation.
    qApp->installEventFilter(input_blocker);
    return true;
}

void MainWindow::end_operation()
{
    // Input that the window system held back during the operation arrives
    // now, while the blocker still swallows it: nothing typed or clicked
    // meanwhile runs afterwards.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // A second pass handles events that the first pass posted, while the blocker is still
    // installed.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    qApp->removeEventFilter(input_blocker);
    // `busy` is cleared only after the filter is gone; slots reached during the passes above still
    // see `busy` and return early.
    busy = false;
}

// Carries out a close or quit that input_blocker_filter recorded during an operation.
void MainWindow::carry_out_pending_exit()
{
    // The pending request is read and cleared before acting, so it is carried out at most once;
    // while still busy it is cleared without effect.
    const pending_exit pending = exit_pending;
    exit_pending = pending_exit::none;
    if (busy || pending == pending_exit::none)
        return;
    // A quit ends the application; a close goes through the window's normal close handling.
    if (pending == pending_exit::quit)
        QCoreApplication::quit();
    else
        close();
}

// ---------------------------------------------------------------- loading photos

void MainWindow::load_files(QStringList paths, QStringList refused_names, QStringList remote_names)
{
    // Guards the batch; a false guard means another operation runs, and the whole batch is logged
    // and ignored.
    operation_scope operation(this);
    if (!operation) {
        qInfo("Another operation is running, %d dropped or opened file(s) ignored.",
              int(paths.size() + refused_names.size() + remote_names.size()));
        return;
    }

    // Matches the lowercased suffix against supported_extensions, so "IMG.JPG" and "img.jpg" both
    // pass under "jpg".
    const auto supported = [](const QString& path) {
        const QByteArray suffix = QFileInfo(path).suffix().toLower().toUtf8();
        return supported_extensions.count(std::string_view(suffix.constData(), size_t(suffix.size()))) > 0;
    };
    QStringList added;
    // A file on another host is named whatever its type: it may be a folder.
    const QStringList& remote = remote_names;
    QStringList refused;
    // Refused names of unsupported types are dropped silently; only refused names of supported
    // types are reported.
    for (const QString& name : qAsConst(refused_names))
        if (supported(name))
            refused << name;
    // One step per given path, whether it loads or not.
    loading_progress->setRange(0, paths.size());
    loading_progress->setValue(0);
    // Lets the dialog paint before the first file is read.
    QCoreApplication::processEvents();
    // The list is repainted with the progress, not after every file.
    progress_pacer pacer(loading_progress, table_view);
    // One row per file, whichever name led to it.
    QSet<file_names::file_id> listed;
    // Rows whose id cannot be found are not in the set and do not block any path.
    for (const QString& row : table_model->row_paths())
        if (const auto id = file_names::id_of(QFile::encodeName(row)))
            listed.insert(*id);
    int i = 0;
    for (const QString& given : qAsConst(paths)) {
        const bool loadable = supported(given);
        // Only supported files are resolved; an unsupported path keeps an empty result and is
        // skipped without a message.
        const file_names::resolved_path resolved = loadable ? file_names::resolve(given) : file_names::resolved_path();
        // A resolved name marked unusable is refused instead of loaded.
        if (loadable && resolved.state == file_names::resolved_path::unusable) {
            // The text stands for another name than the file's, which could
            // even be another file's.
            refused << given;
        } else if (loadable && !(resolved.id && listed.contains(*resolved.id))) {
            // add_file may add no row, so only paths that really got a row are collected in
            // `added` for the read check below.
            const int before = table_model->rowCount();
            table_model->add_file(resolved.path, true);
            if (table_model->rowCount() > before)
                added << resolved.path;
            // Inserted right away, so the same file given twice in one batch is added only once.
            if (resolved.id)
                listed.insert(*resolved.id);
        }
        ++i;
        // Each path counts as a step, loaded or skipped, so the bar reaches the end of the range.
        pacer.step(i);
    }
    // Sorted once after the whole batch rather than per file.
    table_model->resort();
    sync_button->setEnabled(table_model->rowCount() >= 1);
    // Also after a batch with nothing to load, where the value never reached
    // a maximum of 0.
    loading_progress->reset();
    loading_progress->hide();
    // Released before any message box: while the blocker is installed, mouse and key input to the
    // box would be swallowed.
    operation.release();

    // One box, a paragraph for each reason with its files.
    QStringList reasons;
    // All reasons are gathered first and shown in one box, each with its own file list.
    if (!refused.isEmpty()) {
        QStringList lines;
        for (const QString& path : qAsConst(refused))
            lines << QDir::toNativeSeparators(path);
        qWarning("%d file(s) not loaded: the name is no valid UTF-8 or cannot be told from such a name.",
                 int(refused.size()));
        // The count is passed as tr's plural number, so the text agrees with one file or many.
        reasons << tr("These files were not loaded: their names are not valid UTF-8 text or cannot be "
                      "told from such names, so they cannot be read or written safely. Rename them "
                      "and load them again.\n\n%1",
                      nullptr, int(refused.size()))
                       .arg(lines.join(QLatin1Char('\n')));
    }
    // The remote names are listed as given, without conversion to native separators.
    if (!remote.isEmpty()) {
        qWarning("%d file(s) not loaded: the file URL names another host.", int(remote.size()));
        reasons << tr("These files were not loaded: their addresses name another computer, and only files "
                      "on this computer can be loaded. Copy them to this computer and load them from there."
                      "\n\n%1",
                      nullptr, int(remote.size()))
                       .arg(remote.join(QLatin1Char('\n')));
    }
    if (!reasons.isEmpty())
        ko::message_box::warning(this, tr("Files not loaded"), reasons.join(QStringLiteral("\n\n")),
                                 QMessageBox::Ok, QMessageBox::NoButton);

    // Checks the metadata cache for each added file: a missing record or a read_failed value of
    // "true" counts the file as unread.
    if (!added.isEmpty()) {
        const auto store = exif_cache::instance();
        QStringList unread;
        for (const QString& path : qAsConst(added)) {
            const auto it = store->records.find(path);
            const bool failed = it == store->records.end() ||
                                it->second[QStringLiteral("read_failed")] == QLatin1String("true");
            if (failed)
                unread << path;
        }
        if (!unread.isEmpty())
            report_unread_files(unread, added);
    }
}

// Names the path where ExifTool was looked for, both in the log and in a warning box.
void MainWindow::warn_exiftool_missing()
{
    const QString where = ko::exiftool::executable_path();
    qWarning("ExifTool could not be used (looked for at '%s'); no metadata was read.", qUtf8Printable(where));
    ko::message_box::warning(
        this, tr("ExifTool not available"),
        tr("ExifTool could not be started or has stopped, so no metadata can be read and no GPS data can be "
           "written.\n\nExifTool was looked for at:\n%1")
            .arg(QDir::toNativeSeparators(where)),
        QMessageBox::Ok, QMessageBox::NoButton);
}

// When ExifTool has stopped, one box about ExifTool replaces the per-file list, since all files
// failed for the same reason.
void MainWindow::report_unread_files(const QStringList& unread, const QStringList& added)
{
    if (ko::exiftool::stopped()) {
        warn_exiftool_missing();
        return;
    }
    // Passes two plural forms, one with placeholders for the count of added files and the list,
    // one with only the list, together with the unread and added files.
    report_incomplete(tr("Not all files were read"),
                      {{QT_TR_N_NOOP("The metadata of %n of %1 files could not be read, so they get no GPS position "
                                     "and are not written:\n\n%2"),
                        QT_TR_N_NOOP("The metadata of %n files could not be read, so they get no GPS position and "
                                     "are not written:\n\n%1"),
                        unread}},
                      added);
}

void MainWindow::select_files()
{
    // The file dialog is not opened during an operation.
    if (busy)
        return;
    // For extensions "x" and "y" the filter becomes "All supported files (*.x *.y)"; chop removes
    // the blank after the last pattern.
    QString filter = tr("All supported files ") + QStringLiteral("(");
    for (const std::string_view& extension : supported_extensions)
        filter += QStringLiteral("*.%1 ").arg(QString::fromUtf8(extension.data(), int(extension.size())));
    filter.chop(1);
    filter += QStringLiteral(")");
    const QStringList chosen =
        QFileDialog::getOpenFileNames(this, tr("Select files"), last_image_load_path, filter);
    if (chosen.isEmpty())
        return;
    // The folder of the first chosen file is used as the start folder next time and saved at once.
    last_image_load_path = QFileInfo(chosen.first()).absolutePath();
    save_settings();
    // The chosen names are checked with file_names::unambiguous before loading; refused names go
    // to the refused list.
    const file_names::listing checked = file_names::unambiguous(chosen);
    load_files(checked.files, checked.refused);
}

bool MainWindow::event(QEvent* e)
{
    // File open events come from the system, for example when a file is opened with this program.
    // During an operation the event is consumed and the file is not loaded.
    if (e->type() == QEvent::FileOpen) {
        if (busy)
            return true;
        const file_names::listing found = file_names::of_paths({static_cast<QFileOpenEvent*>(e)->file()});
        load_files(found.files, found.refused);
        return true;
    }
    return ko::main_window::event(e);
}

void MainWindow::clear_files()
{
    // Clearing is refused during an operation.
    if (busy)
        return;
    table_model->clear();
    // No rows are left, so there is nothing to sync.
    sync_button->setEnabled(false);
}

// ---------------------------------------------------------------- GPX tracks

void MainWindow::load_gpx()
{
    // The file dialog is not opened during an operation.
    if (busy)
        return;
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Select gpx file"), last_gpx_load_path, tr("GPX files (*.gpx)"));
    if (path.isEmpty())
        return;
    load_gpx_file(path);
}

void MainWindow::load_gpx_file(const QString& path)
{
    // The folder is remembered even when the file later turns out to hold no usable track.
    last_gpx_load_path = QFileInfo(path).absolutePath();
    save_settings();

    // While a long file is read and checked the window keeps painting and,
    // after a moment, shows how far the reading got.
    operation_scope operation(this);
    // Returns without a message when another operation runs.
    if (!operation)
        return;
    QList<gpx_track> tracks;
    std::optional<gpx_parser::break_off> broken;
    {
        QElapsedTimer clock;
        clock.start();
        bool shown = false;
        // Called by the parser after each block. The bar appears only once reading takes 300 ms,
        // so short files do not flash a dialog; e.g. 3,000,000 of 12,000,000 bytes read shows 25.
        // The product is formed in qint64, so large files do not overflow it.
        const auto progress = [this, &clock, &shown](qint64 done, qint64 total) {
            if (!shown && clock.elapsed() >= 300) {
                shown = true;
                loading_progress->setRange(0, 100);
                loading_progress->setValue(0);
            }
            if (shown && total > 0)
                loading_progress->setValue(int(done * 100 / total));
            // Keeps the window painting for at most 50 ms per call without handling user input.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
        };
        {
            // The parser reads the whole file in its constructor; it lives only in this block, so
            // its memory is freed before the points are checked.
            gpx_parser parser(path, nullptr, progress);
            // swap takes the tracks without copying their points.
            tracks.swap(parser.tracks);
            broken = parser.broken;
        }
        int dropped = 0;
        const auto tick = []() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50); };
        // Also between many short tracks, about as often as within a long one.
        qint64 unticked = 0;
        // Counts one per point plus one per track; e.g. 100,000 tracks without points still tick
        // about every 65,536 tracks.
        for (gpx_track& track : tracks) {
            unticked += track.points.size() + 1;
            dropped += sanitize_track(track, tick);
            if (unticked > 0xFFFF) {
                unticked = 0;
                tick();
            }
        }
        // A track without a point that has a time and valid coordinates,
        // an empty one included, gives no position: it counts as no track.
        // The track cut short keeps its index among those left.
        const auto empty = [](const gpx_track& track) { return track.points.isEmpty(); };
        // The parser's track index is remapped before empty tracks are erased, because it refers
        // to the original positions. Example: broken at track 5 with tracks 1 and 3 empty gives
        // index 3; if track 5 itself is empty now, the index becomes -1.
        if (broken && broken->track >= 0) {
            const auto cut = tracks.cbegin() + broken->track;
            broken->track = empty(*cut) ? -1 : broken->track - int(std::count_if(tracks.cbegin(), cut, empty));
        }
        // Erase-remove keeps the order of the remaining tracks, which the remapped index relies
        // on.
        tracks.erase(std::remove_if(tracks.begin(), tracks.end(), empty), tracks.end());
        if (dropped > 0)
            qWarning("%d point(s) of '%s' without valid coordinates or time were dropped.", dropped,
                     qUtf8Printable(path));
        // Also hides a dialog that never appeared because reading took under 300 ms.
        loading_progress->reset();
        loading_progress->hide();
    }
    // Released before the message boxes and the track choice, which need user input.
    operation.release();

    if (tracks.isEmpty()) {
        ko::message_box::warning(
            this, tr("Error"),
            tr("It looks like there are no tracks in the selected gpx file. Please select a different one."),
            QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }

    // The damaged-file box speaks of the track in use. The parser names the
    // track that the break cut short, if any: a single track, the file's only
    // one or one chosen, gets the box only when it is that track, as any
    // other ends whole before the break; all tracks merged always get it, as
    // they lack what followed the break. The time it gives is that of the
    // last point in use of the track cut short, the last one kept here: the
    // points are still in the order of the file.
    QDateTime break_time;
    // The cut track is not empty after the erase, so last() exists; its points are still in file
    // order, so this is the last point before the break.
    if (broken && broken->track >= 0)
        break_time = tracks.at(broken->track).points.last().time;
    // Stays 0 for a single track: it is track 0, matched against the parser's index below.
    int in_use = 0; // the index of the track in use, -1 for all merged
    gpx_track chosen;
    if (tracks.size() == 1) {
        chosen = tracks.first();
    } else {
        bool ok = false;
        // Chosen by position: devices give every track the same name.
        int index = -1;
        {
            // Gone before the tracks are merged: a file can hold a million.
            QStringList items;
            // One entry per track plus the "Load all tracks" entry at index 0; track i is at index
            // i + 1.
            items.reserve(tracks.size() + 1);
            items << tr("Load all tracks");
            // One translation for each number of points.
            QHash<int, QString> points_texts;
            for (const gpx_track& track : qAsConst(tracks)) {
                const int points = track.points.size();
                auto text = points_texts.constFind(points);
                if (text == points_texts.cend())
                    text = points_texts.insert(points, tr(" (%n Points)", nullptr, points));
                QString item; // without the room to grow that appending leaves
                item.reserve(track.name.size() + text->size());
                items << item.append(track.name).append(*text);
            }
            // The chosen row comes back in `index`, and `ok` reports acceptance.
            ko::input_get_item(this, tr("Select track"),
                               tr("There are multiple tracks inside the selected gpx file. Please select one."), items,
                               0, false, &ok, Qt::WindowFlags(), Qt::ImhNone, &index);
        }
        // Cancelling leaves the previous track and file text in place.
        if (!ok || index < 0)
            return;
        // Index 0 (merge) gives -1; index 1, the first track, gives 0, matching the parser's track
        // index.
        in_use = index - 1;
        if (index == 0) {
            chosen.name = tr("Merged Track");
            // The total size is reserved first, so the points are appended without repeated
            // reallocation.
            int points = 0;
            for (const gpx_track& track : qAsConst(tracks))
                points += track.points.size();
            chosen.points.reserve(points);
            for (const gpx_track& track : qAsConst(tracks))
                chosen.points += track.points;
            // Merged tracks may overlap in time, so the joined points are put in time order.
            sort_points_by_time(chosen.points);
        } else {
            chosen = tracks.at(index - 1);
        }
    }
    // The file name is shown only once a track is taken into use.
    gpx_file_edit->setText(path);
    table_model->set_gpx_track(chosen);
    // No box when the file is whole, or when the single or chosen track is not the one cut short;
    // a merge (-1) always gets it when the file broke off.
    if (!broken || (in_use >= 0 && in_use != broken->track))
        return;
    // Said once the track is in use: photos after the place where the file
    // breaks off get no position from it.
    QString text = tr("This GPX file is damaged and breaks off at line %1. It was read only up to there; the "
                      "points before are used.")
                       .arg(broken->line);
    if (break_time.isValid()) {
        // The time is shown in UTC with the zone written out, independent of the computer's time
        // zone.
        const QString time = break_time.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss 'UTC'"));
        text += QLatin1Char(' ') + tr("The last of them was recorded at %1.").arg(time);
    }
    ko::message_box::warning(this, tr("Damaged GPX file"),
                             text + QStringLiteral("\n\n") + QDir::toNativeSeparators(path), QMessageBox::Ok,
                             QMessageBox::NoButton);
}

// Writing, removing and undo: main_window_write.cpp.

// ---------------------------------------------------------------- mode, position, limits

ko::radio* MainWindow::radio_of_mode(int mode) const
{
    // Returns null for numbers outside 0 to 4; restore_settings only passes numbers inside that
    // range.
    switch (mode) {
    case 0:
        return previous_radio;
    case 1:
        return following_radio;
    case 2:
        return closest_radio;
    case 3:
        return fixed_position_radio;
    case 4:
        return gpx_radio;
    default:
        return nullptr;
    }
}

// Only a checked radio changes the mode and saves it; a click on the already checked radio sends
// and saves the same mode again. The controls are updated in every case.
void MainWindow::mode_selected(int mode, bool checked)
{
    if (checked) {
        table_model->gps_sync_order_changed(mode);
        sync_order = mode;
        save_settings();
    }
    update_mode_controls();
}

void MainWindow::update_mode_controls()
{
    latitude_edit->setEnabled(sync_order == 3);
    longitude_edit->setEnabled(sync_order == 3);
    // The unsigned cast turns negative values into large ones, so only modes 0, 1 and 2 enable the
    // photo limit.
    photo_limit_edit->setEnabled(unsigned(sync_order) <= 2u);
    gpx_limit_edit->setEnabled(sync_order == 4);
    gpx_file_edit->setEnabled(sync_order == 4);
    load_gpx_button->setEnabled(sync_order == 4);
}

// Both fields are read on every change of either, since a position needs both.
void MainWindow::fixed_position_changed(const QString&)
{
    QString lat_text = latitude_edit->text();
    QString lon_text = longitude_edit->text();
    // Blanks are removed first, so "46° 30' N" is read as "46°30'N".
    lat_text.remove(QLatin1Char(' '));
    lon_text.remove(QLatin1Char(' '));
    // Only both fields empty make the empty position, which clears the
    // coordinates; one of them empty is half a position, as invalid as a
    // wrong text (a pair pasted into one field, for one).
    if (lat_text.isEmpty() && lon_text.isEmpty()) {
        // The empty pair counts as valid and is sent to the model as an empty position.
        fixed_position_ok = true;
        mark_invalid(latitude_edit, false);
        mark_invalid(longitude_edit, false);
        table_model->gps_set_pos_changed(gps_pos());
        return;
    }
    double latitude = 0;
    double longitude = 0;
    // A single empty field counts as invalid and gets the red border.
    const bool lat_ok = !lat_text.isEmpty() && read_fixed_coordinate(lat_text, true, latitude);
    const bool lon_ok = !lon_text.isEmpty() && read_fixed_coordinate(lon_text, false, longitude);
    mark_invalid(latitude_edit, !lat_ok);
    mark_invalid(longitude_edit, !lon_ok);
    if (!lat_ok || !lon_ok) {
        // No earlier position stays in force behind a field showing
        // something else; the sync refuses while the text is invalid.
        fixed_position_ok = false;
        // The model is told that no fixed position applies, rather than keeping the last valid
        // one.
        table_model->gps_no_fixed_pos();
        return;
    }
    fixed_position_ok = true;
    gps_pos position;
    // The last character of each converted text is split off as the hemisphere reference and the
    // rest kept as the coordinate text.
    const QString lat_dms = coordinate_to_dms(float(latitude), true);
    const QString lon_dms = coordinate_to_dms(float(longitude), false);
    position.lat_text = lat_dms.left(lat_dms.size() - 1);
    position.lat_ref = lat_dms.right(1);
    position.lon_text = lon_dms.left(lon_dms.size() - 1);
    position.lon_ref = lon_dms.right(1);
    // Decimal texts carry six places, e.g. 46.501221.
    position.lat = QString::number(latitude, 'f', 6);
    position.lon = QString::number(longitude, 'f', 6);
    table_model->gps_set_pos_changed(position);
}

void MainWindow::max_time_difference_changed(const QString&)
{
    // Empty, non-numeric, zero or negative text gives -1; larger values are capped at
    // number_validator::max_minutes. Example: "0" and "abc" both give -1, "5" gives 5.
    auto limit = [](const QString& text) {
        bool ok = false;
        const int value = text.toInt(&ok, 10);
        if (!ok || value <= 0)
            return -1;
        return std::min(value, number_validator::max_minutes);
    };
    // Both limits are sent together, whichever field changed.
    table_model->gps_max_time_difference(limit(photo_limit_edit->text()), limit(gpx_limit_edit->text()));
}

void MainWindow::save_settings()
{
    QSettings settings;
    settings.setValue(QStringLiteral("last_image_load_path"), last_image_load_path);
    settings.setValue(QStringLiteral("last_gpx_load_path"), last_gpx_load_path);
    settings.setValue(QStringLiteral("sync_order"), sync_order);
    // Handed to ko::settings_saved with the window after the three values are written.
    ko::settings_saved(settings, this);
}

void MainWindow::restore_settings()
{
    QSettings settings;
    // Without a stored value the image folder starts at the user's pictures folder and the GPX
    // folder at the documents folder.
    last_image_load_path =
        settings
            .value(QStringLiteral("last_image_load_path"),
                   QStandardPaths::writableLocation(QStandardPaths::PicturesLocation))
            .toString();
    last_gpx_load_path =
        settings
            .value(QStringLiteral("last_gpx_load_path"),
                   QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .toString();
    bool ok = false;
    // Mode 2 (closest photo) when nothing is stored.
    const int stored = settings.value(QStringLiteral("sync_order"), 2).toInt(&ok);
    // A stored value that is not a number or lies outside 0 to 4 is logged and replaced by 2, so
    // radio_of_mode below never returns null.
    if (!ok || stored < 0 || stored > 4) {
        qWarning("Stored assignment mode '%s' is unknown, using mode 2.",
                 qUtf8Printable(settings.value(QStringLiteral("sync_order")).toString()));
        sync_order = 2;
    } else {
        sync_order = stored;
    }
    // setChecked emits no `clicked`, so mode_selected does not run; the controls and the model are
    // updated by the next two calls.
    radio_of_mode(sync_order)->setChecked(true);
    update_mode_controls();
    table_model->gps_sync_order_changed(sync_order);
    // The model gets the date and time format of the settings dialog at start as well as after
    // each settings change.
    table_model->gps_datetime_format_changed(settings_dialog->format_selector->datetime_format());
}

// Moves only the header's indicator to the order the model chose; the rows themselves are not
// sorted again here.
void MainWindow::on_sort_order_override(int column, Qt::SortOrder order)
{
    table_view->horizontalHeader()->setSortIndicator(column, order);
}

void MainWindow::on_cache_rebuilt(int assigned, int unassigned, int total)
{
    // Shown only when no row got a position but at least one row lacks one: 0 assigned, 3
    // unassigned of 3 shows it, while an empty table does not.
    warning_icon->setVisible(assigned == 0 && unassigned >= 1 && total != 0);
    warning_icon->setToolTip(tr("There are no images with assigned GPS coordinate.\n\nIf you are sure the GPS source "
                                "belongs to the loaded photos,please consult the manual."));
}

// Shows or hides the warning icon with the given tool tip.
void MainWindow::set_warning(bool visible, const QString& tool_tip)
{
    warning_icon->setVisible(visible);
    warning_icon->setToolTip(tool_tip);
}

void MainWindow::show_settings()
{
    if (busy)
        return;
    // The language is read before the dialog so ko::confirm_language_change can compare it with
    // the language after it.
    const QString language = ko::get_language(QStringLiteral("lang"));
    settings_dialog->exec();
    // The format is passed again whether or not it changed in the dialog.
    table_model->gps_datetime_format_changed(settings_dialog->format_selector->datetime_format());
    ko::confirm_language_change(this, language);
}

void MainWindow::show_help()
{
    ko::open_help(QStringLiteral(":/help/index_%1.html"));
}

void MainWindow::show_about()
{
    // The about dialog is run centered over the window.
    ko::dialog_about dialog(this, true, QStringLiteral("#logobg{ background-image:url(:/images/Head.png);}"), 97, 10);
    dialog.default_3rdparty_libs(true, false);
    ko::exec_centered(&dialog, this);
}
