// The three operations of the main window that change files: writing the
// previewed positions, removing all GPS data, and undoing the last of these.
// Every file is changed in place through ExifTool; before a file is changed
// its current GPS tags are read afresh, group by group, and only files whose
// write succeeded (or may have: a write whose outcome is unknown keeps its
// snapshot) can be undone. An undo writes back exactly what changed, and
// only into a file that the file system tells is the one the change left,
// as it left it.

#include "main_window.h"

#include "exif_cache.h"
#include "gps_values.h"
#include "progress_pacer.h"
#include "table_data_model.h"

#include "ko/button_dark.h"
#include "ko/message_box.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// The EXIF GPS tags, in this order.
const QStringList& exif_gps_names()
{
    static const QStringList names{
        QStringLiteral("GPSAltitude"),         QStringLiteral("GPSAltitudeRef"),
        QStringLiteral("GPSAreaInformation"),  QStringLiteral("GPSDOP"),
        QStringLiteral("GPSDateStamp"),        QStringLiteral("GPSDestBearing"),
        QStringLiteral("GPSDestBearingRef"),   QStringLiteral("GPSDestDistance"),
        QStringLiteral("GPSDestDistanceRef"),  QStringLiteral("GPSDestLatitude"),
        QStringLiteral("GPSDestLatitudeRef"),  QStringLiteral("GPSDestLongitude"),
        QStringLiteral("GPSDestLongitudeRef"), QStringLiteral("GPSDifferential"),
        QStringLiteral("GPSHPositioningError"), QStringLiteral("GPSImgDirection"),
        QStringLiteral("GPSImgDirectionRef"),  QStringLiteral("GPSLatitude"),
        QStringLiteral("GPSLatitudeRef"),      QStringLiteral("GPSLongitude"),
        QStringLiteral("GPSLongitudeRef"),     QStringLiteral("GPSMapDatum"),
        QStringLiteral("GPSMeasureMode"),      QStringLiteral("GPSProcessingMethod"),
        QStringLiteral("GPSSatellites"),       QStringLiteral("GPSSpeed"),
        QStringLiteral("GPSSpeedRef"),         QStringLiteral("GPSStatus"),
        QStringLiteral("GPSTimeStamp"),        QStringLiteral("GPSTrack"),
        QStringLiteral("GPSTrackRef"),         QStringLiteral("GPSVersionID"),
    };
    return names;
}

// The XMP copies of the position that a removal deletes.
const QStringList& xmp_gps_names()
{
    static const QStringList names{
        QStringLiteral("XMP:GPSLatitude"),
        QStringLiteral("XMP:GPSLongitude"),
        QStringLiteral("XMP:GPSAltitude"),
    };
    return names;
}

// What a fixed position removes besides setting the coordinates: every EXIF
// GPS tag but the coordinates and the version.
const QStringList& fixed_position_cleanup_names()
{
    static const QStringList names = [] {
        const QSet<QString> kept{
            QStringLiteral("GPSLatitude"),  QStringLiteral("GPSLatitudeRef"), QStringLiteral("GPSLongitude"),
            QStringLiteral("GPSLongitudeRef"), QStringLiteral("GPSVersionID"),
        };
        QStringList result;
        for (const QString& name : exif_gps_names())
            if (!kept.contains(name))
                result << name;
        return result;
    }();
    return names;
}

bool record_flag(const QString& path, const QString& key)
{
    const auto store = exif_cache::instance();
    const auto record = store->records.find(path);
    if (record == store->records.end())
        return false;
    const auto value = record->second.find(key);
    return value != record->second.end() && value->second == QLatin1String("true");
}

// A coordinate number as this program writes it: fixed notation, no
// exponent, no trailing zeros (47.5, -8.25, 0).
QString coordinate_text(double value)
{
    QString text = QString::number(value, 'f', 9);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

// Reads one decimal coordinate of a position; false unless it is a finite
// number within +-limit.
bool read_coordinate(const QString& text, double limit, double& value)
{
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) && std::fabs(value) <= limit;
}

// The hemisphere letter of a signed coordinate; at exactly 0 the letter the
// position came with, when it is one of the two.
QString hemisphere(double value, const QString& given, const char* positive, const char* negative)
{
    if (value > 0)
        return QString::fromLatin1(positive);
    if (value < 0)
        return QString::fromLatin1(negative);
    if (given == QLatin1String(positive) || given == QLatin1String(negative))
        return given;
    return QString::fromLatin1(positive);
}

// One of the sync's confirmations: Yes (the default) goes on, anything else
// stops.
bool confirm_continue(QWidget* parent, const QString& text, const QString& yes_text, const QString& no_text)
{
    ko::message_box box(QMessageBox::Question, MainWindow::tr("Continue?"), text, QMessageBox::NoButton, parent);
    box.set_buttons(QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    box.button(QMessageBox::Yes)->setText(yes_text);
    box.button(QMessageBox::No)->setText(no_text);
    return box.exec() == QMessageBox::Yes;
}

QString quicktime_text()
{
    return MainWindow::tr("QuickTime GPS coordinates are read only and can't be modified or deleted.\nIf you set GPS "
                          "tags they will be written into EXIF.\nIn most application the EXIF tag is preferred over "
                          "the QuickTime tag.");
}

// One row of a sync: where to write, and what.
struct planned_row {
    QString path;
    bool write = false;          // the row has a position to write (or, fixed and empty, to clear)
    bool clear_position = false; // the empty fixed position: the coordinates are deleted
    gps_pos pos;
};

// The position that GPS tags hold (a latitude, longitude or coordinates in
// some group): none, only such as a video keeps in its QuickTime metadata,
// which no removal takes away, or another.
enum class held_position { none, quicktime, other };

held_position position_in(const exif_tag_map& tags)
{
    held_position held = held_position::none;
    for (const auto& [key, value] : tags) {
        const QString tag = tag_of(key);
        if (value.isEmpty() || (tag != QLatin1String("GPSLatitude") && tag != QLatin1String("GPSLongitude") &&
                                tag != QLatin1String("GPSCoordinates") && tag != QLatin1String("GPSPosition")))
            continue;
        if (!is_quicktime_position(key, value))
            return held_position::other;
        held = held_position::quicktime;
    }
    return held;
}

// What a removal writes into a file: the whole EXIF GPS group and the XMP
// position, and the position (latitude, longitude, altitude) of any other
// group that holds one, such as MIE's.
exif_tag_map removal_tags(const exif_tag_map& snapshot)
{
    exif_tag_map tags;
    tags[QStringLiteral("GPS:all")] = QString();
    for (const QString& name : xmp_gps_names())
        tags[name] = QString();
    for (const auto& [key, value] : snapshot) {
        const QString tag = tag_of(key);
        if (key.startsWith(QLatin1String("GPS:")) || key.startsWith(QLatin1String("XMP")) ||
            (tag != QLatin1String("GPSLatitude") && tag != QLatin1String("GPSLongitude")))
            continue;
        const QString group = write_name(key).section(QLatin1Char(':'), 0, 0);
        for (const char* name : {"GPSLatitude", "GPSLongitude", "GPSAltitude"})
            tags[group + QLatin1Char(':') + QLatin1String(name)] = QString();
    }
    return tags;
}

// Where a file of the undo stands since its stamp was taken: the same file
// as it was left, changed (or another file, or no stamp was taken), gone,
// or not known (stat() failed otherwise, so the undo tries again later).
enum class since_change { same, changed, gone, unknown };

since_change file_since_change(const QString& path, const QByteArray& name, const std::optional<file_stamp>& stamp)
{
    int error = 0;
    const std::optional<file_stamp> now = stamp_of(name, error);
    if (now)
        return stamp && *stamp == *now ? since_change::same : since_change::changed;
    if (no_such_file(error))
        return since_change::gone;
    qWarning("Could not check '%s' before restoring its GPS tags: %s.", qUtf8Printable(path), std::strerror(error));
    return since_change::unknown;
}

// The stamp of a file right after a write into it, which an undo requires
// unchanged. Without one the undo leaves the file alone.
std::optional<file_stamp> stamp_after_write(const QString& path, const QByteArray& name)
{
    int error = 0;
    std::optional<file_stamp> stamp = stamp_of(name, error);
    if (!stamp)
        qWarning("Could not take the state of '%s' after writing it (%s); an undo will not write into it.",
                 qUtf8Printable(path), std::strerror(error));
    return stamp;
}

// The folder that all paths lie in, the deepest one ("/photos" of
// "/photos/100MEDIA/IMG_0001.JPG" and "/photos/101MEDIA/IMG_0001.JPG"); the
// path of a file from there names it among them. Empty when they share only
// a root, where each is named by its whole path.
QString shared_folder(const QStringList& paths)
{
    if (paths.isEmpty())
        return QString();
    const auto parent = [](const QString& path) {
        const int slash = path.lastIndexOf(QLatin1Char('/'));
        return slash > 0 ? path.left(slash) : QString();
    };
    QString folder = parent(paths.first());
    for (const QString& path : paths)
        while (!folder.isEmpty() && !(path.size() > folder.size() && path.at(folder.size()) == QLatin1Char('/') &&
                                      path.startsWith(folder)))
            folder = parent(folder);
    return folder.contains(QLatin1Char('/')) ? folder : QString();
}

} // namespace

// ---------------------------------------------------------------- messages

QString MainWindow::file_list(const QStringList& paths, const QString& folder,
                              const QMap<QString, QStringList>& details)
{
    // How many files a message names before it only counts the rest.
    const int listed = 10;
    QStringList lines;
    for (int i = 0; i < paths.size() && i < listed; ++i) {
        const QString& path = paths.at(i);
        const auto detail = details.find(path);
        lines << QDir::toNativeSeparators(folder.isEmpty() ? path : path.mid(folder.size() + 1)) +
                     (detail == details.end() ? QString() : QStringLiteral(": ") + detail->join(QStringLiteral(", ")));
    }
    if (paths.size() > listed)
        lines << tr("... and %1 more").arg(paths.size() - listed);
    return lines.join(QLatin1Char('\n'));
}

void MainWindow::report_incomplete(const QString& title, const std::vector<file_group>& groups,
                                   const QStringList& files, QMessageBox::Icon icon)
{
    if (std::all_of(groups.cbegin(), groups.cend(), [](const file_group& group) { return group.paths.isEmpty(); }))
        return;
    const int total = files.size();
    const QString folder = shared_folder(files);
    QStringList parts;
    for (const file_group& group : groups) {
        const int count = group.paths.size();
        if (count == 0)
            continue;
        const QString names = file_list(group.paths, folder, group.details);
        parts << (count < total ? tr(group.some, nullptr, count).arg(QString::number(total), names)
                                : tr(group.all, nullptr, count).arg(names));
    }
    ko::message_box::show(this, icon, title, parts.join(QStringLiteral("\n\n")), QMessageBox::Ok,
                          QMessageBox::NoButton);
    if (ko::exiftool::stopped())
        warn_exiftool_missing();
}

// ---------------------------------------------------------------- snapshot

MainWindow::undo_entry MainWindow::entry_after_write(const QString& path, const exif_tag_map& snapshot)
{
    undo_entry entry{snapshot, QFile::encodeName(path), std::nullopt};
    entry.stamp = stamp_after_write(path, entry.name);
    return entry;
}

std::optional<exif_tag_map> MainWindow::gps_tag_map_for_file(const QString& path, gps_read when)
{
    // One read of every tag named GPS... in every group, numerically ("#"),
    // keyed by the group it came from. "FileName" is always there for a file
    // that ExifTool can read, so a failed read is told from a file without
    // GPS data. The values stay escaped, so that text that is not UTF-8 keeps
    // its bytes.
    const exif_tag_map read = ko::exiftool::read_selected_tags(
        path, {QStringLiteral("FileName"), QStringLiteral("GPS*#")}, true, ko::tag_values::escaped);
    if (read.find(QStringLiteral("System:FileName")) == read.end()) {
        const char* moment = "";
        switch (when) {
        case gps_read::before_change: moment = "before changing it"; break;
        case gps_read::after_change: moment = "after changing it"; break;
        case gps_read::before_restore: moment = "before restoring them"; break;
        case gps_read::after_restore: moment = "after restoring them"; break;
        }
        qWarning("Could not read the GPS tags of '%s' %s.", qUtf8Printable(path), moment);
        return std::nullopt;
    }
    exif_tag_map snapshot;
    for (const auto& [key, value] : read) {
        const int colon = key.indexOf(QLatin1Char(':'));
        // Composite tags are ExifTool's own conclusions, not stored in the file.
        if (colon <= 0 || !key.endsWith(QLatin1Char('#')) || key.startsWith(QLatin1String("Composite:")))
            continue;
        // A value ExifTool only describes cannot be written back as it was.
        if (value.startsWith(QLatin1String("(Binary data ")) || value.startsWith(QLatin1String("(large array"))) {
            qWarning("The tag %s of '%s' cannot be saved for undo; the file is left unchanged.", qUtf8Printable(key),
                     qUtf8Printable(path));
            return std::nullopt;
        }
        snapshot[key.chopped(1)] = value;
    }
    return snapshot;
}

// ---------------------------------------------------------------- sync

void MainWindow::sync_gps()
{
    if (busy || table_model->rowCount() == 0)
        return;

    const bool fixed_mode = table_model->is_fixed_position_mode();
    if (fixed_mode && !fixed_position_valid()) {
        ko::message_box::warning(this, tr("Invalid position"),
                                 tr("The fixed position is not a valid pair of coordinates. Please correct the "
                                    "latitude or longitude first."),
                                 QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }

    const int row_count = table_model->rowCount();
    std::vector<planned_row> plan;
    plan.reserve(size_t(row_count));
    QStringList to_write;
    bool clears_positions = false;
    for (int r = 0; r < row_count; ++r) {
        planned_row row;
        row.path = table_model->data(table_model->index(r, 0), Qt::UserRole).toString();
        const QVariant position = table_model->data(table_model->index(r, 2), Qt::UserRole);
        if (position.isValid() && position.canConvert<gps_pos>()) {
            row.pos = position.value<gps_pos>();
            if (!row.pos.is_empty()) {
                row.write = true;
            } else if (fixed_mode) {
                // The empty fixed position clears the coordinates.
                row.write = true;
                row.clear_position = true;
                clears_positions = true;
            }
        }
        if (row.write)
            to_write << row.path;
        plan.push_back(row);
    }

    if (to_write.isEmpty()) {
        ko::message_box::information(this, tr("Nothing to write"),
                                     tr("None of the loaded files got a GPS position in the current assignment "
                                        "mode, so nothing was written. The list and the last undo are kept."),
                                     QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }

    if (clears_positions &&
        ko::message_box::question(this, tr("Confirm"),
                                  tr("The fixed position is empty: this deletes the GPS coordinates of all currently "
                                     "loaded (%1) images. Do you really want to continue?")
                                      .arg(row_count),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    if (!table_model->all_assigned() &&
        !confirm_continue(this, tr("Could not assign a GPS position to all files using the current assignment mode"),
                          tr("Continue anyway"), tr("Select a different assignment mode")))
        return;
    if (table_model->had_gps() &&
        !confirm_continue(this, tr("Some loaded images already had GPS data which would be overwritten"),
                          tr("Continue"), tr("Abort")))
        return;
    if (table_model->has_quicktime_gps() && !confirm_continue(this, quicktime_text(), tr("Continue"), tr("Abort")))
        return;

    operation_scope operation(this);
    if (!operation)
        return;
    undo_button->setEnabled(false);

    syncing_progress->setRange(0, int(plan.size()));
    syncing_progress->setValue(0);
    QCoreApplication::processEvents();
    progress_pacer pacer(syncing_progress);

    QMap<QString, undo_entry> undo;
    QSet<QString> written;
    QStringList failed;
    QStringList uncertain;
    for (size_t r = 0; r < plan.size(); ++r) {
        const planned_row& row = plan[r];
        if (row.write) {
            double lat = 0;
            double lon = 0;
            const bool valid = row.clear_position || (read_coordinate(row.pos.lat, 90.0, lat) &&
                                                      read_coordinate(row.pos.lon, 180.0, lon));
            std::optional<exif_tag_map> snapshot;
            if (!valid)
                qWarning("'%s' has no valid position (%s, %s) and is not written.", qUtf8Printable(row.path),
                         qUtf8Printable(row.pos.lat), qUtf8Printable(row.pos.lon));
            else
                snapshot = gps_tag_map_for_file(row.path);

            if (snapshot) {
                exif_tag_map tags;
                const QString lat_text = row.clear_position ? QString() : coordinate_text(lat);
                const QString lon_text = row.clear_position ? QString() : coordinate_text(lon);
                tags[QStringLiteral("GPSLatitude#")] = lat_text;
                tags[QStringLiteral("GPSLatitudeRef")] =
                    row.clear_position ? QString() : hemisphere(lat, row.pos.lat_ref, "N", "S");
                tags[QStringLiteral("GPSLongitude#")] = lon_text;
                tags[QStringLiteral("GPSLongitudeRef")] =
                    row.clear_position ? QString() : hemisphere(lon, row.pos.lon_ref, "E", "W");
                if (record_flag(row.path, QStringLiteral("has_xmp_gps"))) {
                    tags[QStringLiteral("XMP:GPSLatitude#")] = lat_text;
                    tags[QStringLiteral("XMP:GPSLongitude#")] = lon_text;
                    if (fixed_mode)
                        tags[QStringLiteral("XMP:GPSAltitude")] = QString();
                }
                if (fixed_mode)
                    for (const QString& name : fixed_position_cleanup_names())
                        tags[name] = QString();

                const ko::write_outcome outcome = ko::exiftool::write_tags_outcome(row.path, tags);
                // A write whose fate is unknown keeps its snapshot: restoring
                // it is right whether or not the write landed.
                if (outcome != ko::write_outcome::not_written)
                    undo[row.path] = entry_after_write(row.path, *snapshot);
                if (outcome == ko::write_outcome::written) {
                    written.insert(row.path);
                } else if (outcome == ko::write_outcome::unknown) {
                    uncertain << row.path;
                    qWarning("'%s' may have been written: ExifTool stopped before it confirmed the write.",
                             qUtf8Printable(row.path));
                } else {
                    qWarning("Writing the GPS position of '%s' failed.", qUtf8Printable(row.path));
                }
            }
            if (!written.contains(row.path) && !uncertain.contains(row.path))
                failed << row.path;
        }
        pacer.step(int(r) + 1);
    }
    syncing_progress->reset();
    syncing_progress->hide();

    // Nothing written: the last undo still describes the files as they are.
    if (!undo.isEmpty())
        undo_map = undo;
    undo_button->setEnabled(!undo_map.isEmpty());

    if (failed.isEmpty() && uncertain.isEmpty()) {
        table_model->clear();
    } else {
        // The written rows leave the list; the rest stays, so that a second
        // try matches the failed files as before.
        QSet<QString> keep;
        for (const QString& path : table_model->row_paths())
            if (!written.contains(path))
                keep.insert(path);
        table_model->keep_rows(keep);
    }
    sync_button->setEnabled(table_model->rowCount() > 0);
    operation.release();

    report_incomplete(
        tr("Not all files were written"),
        {{QT_TR_N_NOOP("%n of %1 files could not be written and are still in the list:\n\n%2"),
          QT_TR_N_NOOP("%n files could not be written and are still in the list:\n\n%1"), failed},
         {QT_TR_N_NOOP("%n of %1 files may have been written: ExifTool stopped before it confirmed the write. They "
                       "are still in the list:\n\n%2"),
          QT_TR_N_NOOP("%n files may have been written: ExifTool stopped before it confirmed the write. They are "
                       "still in the list:\n\n%1"),
          uncertain}},
        to_write);
}

// ---------------------------------------------------------------- remove

void MainWindow::remove_gps_data()
{
    if (busy || table_model->rowCount() == 0)
        return;

    const int row_count = table_model->rowCount();
    if (ko::message_box::question(
            this, tr("Confirm"),
            tr("Do you really want to delete all GPS information from all currently loaded (%1) images?")
                .arg(row_count),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton) != QMessageBox::Yes)
        return;
    if (table_model->has_quicktime_gps() &&
        ko::message_box::question_yes_no(this, tr("Confirm"), quicktime_text(), tr("Continue"), tr("Abort"),
                                         QMessageBox::NoButton) != QMessageBox::Yes)
        return;

    QStringList paths;
    for (int r = 0; r < row_count; ++r)
        paths << table_model->data(table_model->index(r, 0), Qt::UserRole).toString();

    operation_scope operation(this);
    if (!operation)
        return;
    undo_button->setEnabled(false);

    syncing_progress->setRange(0, paths.size());
    syncing_progress->setValue(0);
    QCoreApplication::processEvents();
    progress_pacer pacer(syncing_progress);

    QMap<QString, undo_entry> undo;
    QStringList failed;
    QStringList uncertain;
    QStringList unchecked;
    // Done as far as a removal goes: the read-only QuickTime position stays.
    QStringList quicktime_kept;
    for (int r = 0; r < paths.size(); ++r) {
        const QString& path = paths.at(r);
        const std::optional<exif_tag_map> snapshot = gps_tag_map_for_file(path);
        const ko::write_outcome outcome = snapshot ? ko::exiftool::write_tags_outcome(path, removal_tags(*snapshot))
                                                   : ko::write_outcome::not_written;
        if (outcome != ko::write_outcome::not_written)
            undo[path] = entry_after_write(path, *snapshot);
        if (outcome == ko::write_outcome::written) {
            // Done when ExifTool finds no position in the file any more but
            // the read-only QuickTime ones, of which the user was warned (the
            // record tells of those not named GPS..., which the read after
            // cannot see). A file that held none has none now. One that
            // cannot be read now had its position removed by ExifTool's
            // word, but whether one is left is not known: it is named as
            // such, stays in the list and can be undone.
            const std::optional<exif_tag_map> after = position_in(*snapshot) != held_position::none
                                                          ? gps_tag_map_for_file(path, gps_read::after_change)
                                                          : exif_tag_map();
            const held_position left = after ? position_in(*after) : held_position::none;
            if (left == held_position::other) {
                qWarning("A GPS position remains in '%s' after removing its GPS data.", qUtf8Printable(path));
                failed << path;
            } else if (!after) {
                unchecked << path;
            } else if (left == held_position::quicktime || record_flag(path, QStringLiteral("has_quicktime_gps"))) {
                qInfo("The read-only QuickTime GPS position of '%s' stays.", qUtf8Printable(path));
                quicktime_kept << path;
            }
        } else if (outcome == ko::write_outcome::unknown) {
            qWarning("The GPS data of '%s' may have been removed: ExifTool stopped before it confirmed it.",
                     qUtf8Printable(path));
            uncertain << path;
        } else {
            qWarning("Removing the GPS data of '%s' failed.", qUtf8Printable(path));
            failed << path;
        }
        pacer.step(r + 1);
    }
    syncing_progress->reset();
    syncing_progress->hide();

    if (!undo.isEmpty())
        undo_map = undo;
    table_model->keep_rows(QSet<QString>(failed.cbegin(), failed.cend()) +
                           QSet<QString>(uncertain.cbegin(), uncertain.cend()) +
                           QSet<QString>(unchecked.cbegin(), unchecked.cend()));
    undo_button->setEnabled(!undo_map.isEmpty());
    operation.release();

    const bool done = failed.isEmpty() && uncertain.isEmpty() && unchecked.isEmpty();
    report_incomplete(
        done ? tr("GPS data removed") : tr("Not all files were changed"),
        {{QT_TR_N_NOOP("The GPS data of %n of %1 files could not be removed; they are still in the list:\n\n%2"),
          QT_TR_N_NOOP("The GPS data of %n files could not be removed; they are still in the list:\n\n%1"), failed},
         {QT_TR_N_NOOP("The GPS data of %n of %1 files may have been removed: ExifTool stopped before it confirmed "
                       "it. They are still in the list:\n\n%2"),
          QT_TR_N_NOOP("The GPS data of %n files may have been removed: ExifTool stopped before it confirmed it. "
                       "They are still in the list:\n\n%1"),
          uncertain},
         {QT_TR_N_NOOP("ExifTool removed the GPS data of %n of %1 files, but they could not be read afterwards to "
                       "check that no position is left. They are still in the list:\n\n%2"),
          QT_TR_N_NOOP("ExifTool removed the GPS data of %n files, but they could not be read afterwards to check "
                       "that no position is left. They are still in the list:\n\n%1"),
          unchecked},
         {QT_TR_N_NOOP("The QuickTime GPS positions of %n of %1 files stay, as warned: QuickTime positions are read "
                       "only. Any other GPS data was removed from these files:\n\n%2"),
          QT_TR_N_NOOP("The QuickTime GPS positions of %n files stay, as warned: QuickTime positions are read only. "
                       "Any other GPS data was removed from the files:\n\n%1"),
          quicktime_kept}},
        paths, done ? QMessageBox::Information : QMessageBox::Warning);
}

// ---------------------------------------------------------------- undo

MainWindow::written_back MainWindow::write_back(const QString& path, const exif_tag_map& tags)
{
    written_back result{ko::exiftool::write_tags_outcome(path, tags, ko::tag_values::escaped), std::nullopt};
    if (result.outcome != ko::write_outcome::unknown)
        result.after = gps_tag_map_for_file(path, gps_read::after_restore);
    return result;
}

MainWindow::undo_outcome MainWindow::not_restored(const QString& path, const written_back& back, bool wrote)
{
    // Writing the snapshot again is harmless: undo stays available.
    if (back.outcome == ko::write_outcome::unknown) {
        qWarning("The GPS tags of '%s' may have been restored: ExifTool stopped before it confirmed it.",
                 qUtf8Printable(path));
        return {undo_outcome::uncertain, wrote};
    }
    if (back.outcome == ko::write_outcome::written && !back.after) {
        qWarning("The GPS tags of '%s' may have been restored: they could not be read back.", qUtf8Printable(path));
        return {undo_outcome::unchecked, wrote};
    }
    qWarning("Restoring the GPS tags of '%s' failed.", qUtf8Printable(path));
    return {undo_outcome::failed, wrote};
}

MainWindow::undo_outcome MainWindow::restore_file(const QString& path, const undo_entry& entry)
{
    // Only into the very file the change left, as it left it: the file
    // system tells, at no cost to ExifTool. Only what changed since the
    // snapshot is written back, so what the file holds is read again (under
    // -m ExifTool skips a value it cannot convert with a warning and still
    // counts the file as updated); a read changes no stamp, and the stamp is
    // compared once more right before the write.
    std::optional<exif_tag_map> now;
    since_change since = file_since_change(path, entry.name, entry.stamp);
    if (since == since_change::same) {
        now = gps_tag_map_for_file(path, gps_read::before_restore);
        since = file_since_change(path, entry.name, entry.stamp);
    }
    if (since == since_change::gone) {
        qWarning("'%s' is no longer there; its GPS tags are not restored.", qUtf8Printable(path));
        return {undo_outcome::gone};
    }
    if (since == since_change::changed) {
        qWarning("'%s' was changed since the last sync or removal; it is left as it is.", qUtf8Printable(path));
        return {undo_outcome::changed};
    }
    if (since == since_change::unknown || !now)
        return not_restored(path, {ko::write_outcome::not_written, std::nullopt}, false);

    const exif_tag_map& then = entry.tags;
    const exif_tag_map tags = restore_tags(then, *now);
    if (tags.empty())
        return {undo_outcome::restored};
    written_back back = write_back(path, tags);
    if (!back.after)
        return not_restored(path, back, true);
    QStringList differing = differing_tags(then, *back.after);
    if (differing.isEmpty())
        return {undo_outcome::restored, true};
    // ExifTool counts a request of which it refused every value as a failed
    // write (a lone "inf" altitude, say, with no version to delete beside
    // it); the read-back tells it from a write that failed.
    const bool only_refusable = std::all_of(differing.cbegin(), differing.cend(), [&](const QString& key) {
        const auto value = then.find(key);
        return value != then.end() && unwritable_number(key, value->second);
    });
    if (back.outcome != ko::write_outcome::written && !only_refusable)
        return not_restored(path, back, true);

    // What still differs is what ExifTool does not give back. But no tag is
    // left holding another number than before. Of an altitude ExifTool keeps
    // the unsigned number (5 of -5), of "12 m" the 12, of a rational at most
    // 2147483647; where it refuses a value, the file keeps what the change
    // wrote. Such tags are deleted, in one more request, and read once more.
    undo_outcome result{undo_outcome::settled, true};
    exif_tag_map target = *back.after;
    for (const QString& key : qAsConst(differing)) {
        const auto value = target.find(key);
        if (kind_of(key) == value_kind::text || value == target.end() || value->second.isEmpty() ||
            then.find(key) == then.end())
            continue;
        // Changed by the write, it was written as another number; else
        // ExifTool refused it.
        const auto before = now->find(key);
        if (before == now->end() || before->second != value->second)
            result.renumbered_tags << key;
        target.erase(value);
    }
    if (target.size() != back.after->size()) {
        back = write_back(path, restore_tags(target, *back.after));
        const bool settled =
            back.outcome == ko::write_outcome::written && back.after && differing_tags(target, *back.after).isEmpty();
        differing = back.after ? differing_tags(then, *back.after) : QStringList();
        if (back.after && differing.isEmpty())
            return {undo_outcome::restored, true};
        if (!settled)
            return not_restored(path, back, true);
    }

    for (const QString& key : qAsConst(differing))
        if (!result.renumbered_tags.contains(key))
            result.refused_tags << key;
    if (!result.refused_tags.isEmpty())
        qWarning("The GPS tags %s of '%s' do not read as before: ExifTool refused their values.",
                 qUtf8Printable(result.refused_tags.join(QStringLiteral(", "))), qUtf8Printable(path));
    if (!result.renumbered_tags.isEmpty())
        qWarning("The GPS tags %s of '%s' were written back as other numbers, and are deleted.",
                 qUtf8Printable(result.renumbered_tags.join(QStringLiteral(", "))), qUtf8Printable(path));
    return result;
}

void MainWindow::undo_last_edit()
{
    if (busy || undo_map.isEmpty())
        return;
    operation_scope operation(this);
    if (!operation)
        return;
    undo_button->setEnabled(false);

    const QStringList undone = undo_map.keys();
    const int total = undone.size();
    syncing_progress->setRange(0, total);
    syncing_progress->setValue(0);
    QCoreApplication::processEvents();
    progress_pacer pacer(syncing_progress);

    // The files by what became of them, and the tags named with them.
    QMap<undo_outcome::kind, QStringList> files;
    QMap<QString, QStringList> refused_tags;
    QMap<QString, QStringList> renumbered_tags;
    // Restored by this undo after an earlier one left them.
    QStringList restored_now;
    QMap<QString, undo_entry> left;
    int done = 0;
    for (auto it = undo_map.cbegin(); it != undo_map.cend(); ++it) {
        const QString& path = it.key();
        const undo_outcome outcome = restore_file(path, it.value());
        files[outcome.what] << path;
        if (!outcome.refused_tags.isEmpty())
            refused_tags.insert(path, outcome.refused_tags);
        if (!outcome.renumbered_tags.isEmpty())
            renumbered_tags.insert(path, outcome.renumbered_tags);
        if (outcome.what == undo_outcome::restored && it->retried)
            restored_now << path;
        if (outcome.what == undo_outcome::failed || outcome.what == undo_outcome::uncertain ||
            outcome.what == undo_outcome::unchecked) {
            undo_entry entry = it.value();
            entry.retried = true;
            // The next undo expects the file as this one left it.
            if (outcome.wrote)
                entry.stamp = stamp_after_write(path, entry.name);
            left.insert(path, entry);
        }
        pacer.step(++done);
    }
    syncing_progress->reset();
    syncing_progress->hide();
    undo_map = left;

    // Files written back that are in the list again show what they now hold.
    const QStringList& listed = table_model->row_paths();
    bool reread = false;
    for (const QString& path : files.value(undo_outcome::restored) + files.value(undo_outcome::settled)) {
        if (listed.contains(path)) {
            exif_cache::instance()->load(path);
            reread = true;
        }
    }
    if (reread)
        table_model->resort();

    undo_button->setEnabled(!undo_map.isEmpty());
    operation.release();

    // When every file is back as before nothing is said, unless an earlier
    // undo told of some of them that they were not, or might not be: these
    // are named as restored now.
    const bool complete = files.value(undo_outcome::restored).size() == total;
    report_incomplete(
        complete ? tr("Undo done") : tr("Undo incomplete"),
        {{QT_TR_N_NOOP("The GPS data of %n of %1 files could not be restored. Undo stays available for "
                       "them:\n\n%2"),
          QT_TR_N_NOOP("The GPS data of %n files could not be restored. Undo stays available for them:\n\n%1"),
          files.value(undo_outcome::failed)},
         {QT_TR_N_NOOP("The GPS data of %n of %1 files may have been restored: ExifTool stopped before it "
                       "confirmed it. Undo stays available for them:\n\n%2"),
          QT_TR_N_NOOP("The GPS data of %n files may have been restored: ExifTool stopped before it confirmed it. "
                       "Undo stays available for them:\n\n%1"),
          files.value(undo_outcome::uncertain)},
         {QT_TR_N_NOOP("The GPS data of %n of %1 files may have been restored: ExifTool wrote it, but the files "
                       "could not be read back. Undo stays available for them:\n\n%2"),
          QT_TR_N_NOOP("The GPS data of %n files may have been restored: ExifTool wrote it, but the files could not "
                       "be read back. Undo stays available for them:\n\n%1"),
          files.value(undo_outcome::unchecked)},
         {QT_TR_N_NOOP("%n of %1 files were changed since the last sync or removal and were left as they are. "
                       "Undo is no longer offered for them:\n\n%2"),
          QT_TR_N_NOOP("%n files were changed since the last sync or removal and were left as they are. Undo is no "
                       "longer offered for them:\n\n%1"),
          files.value(undo_outcome::changed)},
         {QT_TR_N_NOOP("%n of %1 files are no longer there: they were deleted, moved or renamed since the last "
                       "sync or removal. Undo is no longer offered for them:\n\n%2"),
          QT_TR_N_NOOP("%n files are no longer there: they were deleted, moved or renamed since the last sync or "
                       "removal. Undo is no longer offered for them:\n\n%1"),
          files.value(undo_outcome::gone)},
         {QT_TR_N_NOOP("%n of %1 files do not hold all their GPS tags as before: ExifTool could not write back "
                       "the tags named here. A second undo would fare no better:\n\n%2"),
          QT_TR_N_NOOP("%n files do not hold all their GPS tags as before: ExifTool could not write back the tags "
                       "named here. A second undo would fare no better:\n\n%1"),
          refused_tags.keys(), refused_tags},
         {QT_TR_N_NOOP("In %n of %1 files ExifTool wrote the tags named here back as other numbers than before, "
                       "so they were deleted. A second undo would fare no better:\n\n%2"),
          QT_TR_N_NOOP("In %n files ExifTool wrote the tags named here back as other numbers than before, so they "
                       "were deleted. A second undo would fare no better:\n\n%1"),
          renumbered_tags.keys(), renumbered_tags},
         {QT_TR_N_NOOP("The GPS data of %n of %1 files that the last undo left for another try is now as before "
                       "the last sync or removal:\n\n%2"),
          QT_TR_N_NOOP("The GPS data of %n files that the last undo left for another try is now as before the last "
                       "sync or removal:\n\n%1"),
          restored_now}},
        undone, complete ? QMessageBox::Information : QMessageBox::Warning);
}
